// Mouse play: the cell under the mouse ray, the mouse-only style's turning, dragging and
// dropping, the hold of the player's piece, and the queue that each frame empties.
#include <gtest/gtest.h>

#include "game/Playfield_Mouse.h"
#include "tests/Control_Fixture.h"

namespace {

// The well seen straight from the front, 10 pixels per cell, the window's top row at the top
// of the well; the ray points towards the viewer, as the drawing gives it.
class Front_View : public Mouse_Ray_Source {
public:
    explicit Front_View(int32_t well_height) : height_(well_height) {}
    bool ray_at(int32_t x, int32_t y, Mouse_Ray& ray) const override
    {
        ray.origin = Vec3(static_cast<float>(x) / 10.0f, static_cast<float>(height_) - static_cast<float>(y) / 10.0f, 30.0f);
        ray.direction = Vec3(0.0f, 0.0f, 1.0f);
        return true;
    }
    // The pixel at the middle of a cell.
    int32_t x_of(int32_t column) const { return column * 10 + 5; }
    int32_t y_of(int32_t row) const { return (height_ - row) * 10 - 5; }

private:
    int32_t height_;
};

class Mouse_Fixture : public Control_Fixture {
public:
    Front_View view;
    Mouse_Marker marker;

    explicit Mouse_Fixture(const std::vector<std::string>& rows)
        : Control_Fixture(rows), view(static_cast<int32_t>(rows.size()))
    {
    }
    Mouse_Fixture(int32_t width, int32_t height) : Control_Fixture(width, height), view(height) {}

    void queue(const SDL_Event& e) { field.queue_mouse_event(e); }
    void frame() { field.handle_mouse_drag(view, marker); }
    void press_at(uint8_t button, int32_t column, int32_t row)
    {
        queue(mouse_button(SDL_MOUSEBUTTONDOWN, button, static_cast<uint16_t>(view.x_of(column)),
                           static_cast<uint16_t>(view.y_of(row))));
    }
    void release_at(uint8_t button, int32_t column, int32_t row)
    {
        queue(mouse_button(SDL_MOUSEBUTTONUP, button, static_cast<uint16_t>(view.x_of(column)),
                           static_cast<uint16_t>(view.y_of(row))));
    }
    void move_to(int32_t column, int32_t row, uint8_t buttons = 0)
    {
        queue(mouse_motion(static_cast<uint16_t>(view.x_of(column)), static_cast<uint16_t>(view.y_of(row)), buttons));
    }
};

} // namespace

TEST(Mouse_Play, CellWhereTheRayMeetsTheMiddleOfTheFirstLayer)
{
    struct Case {
        const char* name;
        Mouse_Ray ray;
        bool hit;
        int32_t column;
        int32_t row;
    };
    const Case cases[] = {
        {"straight on", {{3.5f, 2.5f, 20.0f}, {0.0f, 0.0f, 1.0f}}, true, 3, 2},
        {"from behind", {{3.5f, 2.5f, -20.0f}, {0.0f, 0.0f, -1.0f}}, true, 3, 2},
        // Oblique: the hit is 10 units back along the ray, at (4.2, 7.9).
        {"oblique", {{5.2f, 5.9f, 10.5f}, {0.1f, -0.2f, 1.0f}}, true, 4, 7},
        {"left of the well", {{-0.5f, 1.5f, 5.0f}, {0.0f, 0.0f, 1.0f}}, true, -1, 1},
        {"parallel to the layer", {{1.0f, 1.0f, 5.0f}, {1.0f, 0.0f, 0.0f}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t column = 0;
        int32_t row = 0;
        EXPECT_EQ(mouse_cell(c.ray, column, row), c.hit);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}

TEST(Mouse_Play, MouseOnlyStyleRightClickTurnsThePieceUnderTheMouse)
{
    Mouse_Fixture f({"........",
                     "........",
                     "AAA.....",
                     "AAA....."});
    f.field.game_profile.overall_style = style_mouse;
    const auto flat = cube_offsets(f.piece('A'));
    f.press_at(SDL_BUTTON_RIGHT, 5, 0); // an empty cell
    f.frame();
    EXPECT_EQ(cube_offsets(f.piece('A')), flat);
    f.press_at(SDL_BUTTON_RIGHT, 2, 1);
    f.frame();
    EXPECT_EQ(cube_offsets(f.piece('A')), offsets_of({{1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0, -1, 0}, {0, 0, 0}, {0, 1, 0}}));
}

TEST(Mouse_Play, MouseOnlyStyleDragsSidewaysAndNeverThroughAPiece)
{
    Mouse_Fixture f({"........",
                     "........",
                     "AAA..B..",
                     "AAA..B.."});
    f.field.game_profile.overall_style = style_mouse;
    f.field.game_profile.push_limit = 0; // no pushing
    Piece_Base& a = f.piece('A');
    const Vec3 a_at = a.position;
    // Press on A, drag to column 6: B stops A after two columns.
    f.press_at(SDL_BUTTON_LEFT, 1, 0);
    f.move_to(2, 0, SDL_BUTTON(SDL_BUTTON_LEFT));
    f.move_to(6, 0, SDL_BUTTON(SDL_BUTTON_LEFT));
    f.frame();
    EXPECT_EQ(f.field.mouse_play.dragged, &a);
    EXPECT_EQ(a.landed, 0);
    EXPECT_EQ(a.position.x, a_at.x + 2.0f);
    EXPECT_EQ(f.piece('B').position.x, 5.0f);
    // Back by one, then let go.
    f.move_to(3, 0, SDL_BUTTON(SDL_BUTTON_LEFT));
    f.release_at(SDL_BUTTON_LEFT, 3, 0);
    f.frame();
    EXPECT_EQ(f.field.mouse_play.dragged, nullptr);
    EXPECT_EQ(a.position, Vec3(a_at.x + 1.0f, a_at.y, a_at.z));

    // With the push limit, the drag pushes B on to the wall.
    f.field.game_profile.push_limit = 2;
    f.press_at(SDL_BUTTON_LEFT, 2, 0);
    f.move_to(3, 0, SDL_BUTTON(SDL_BUTTON_LEFT));
    f.move_to(7, 0, SDL_BUTTON(SDL_BUTTON_LEFT));
    f.frame();
    EXPECT_EQ(f.piece('B').position.x, 7.0f);
    EXPECT_EQ(a.position.x, 5.0f);
}

TEST(Mouse_Play, ClickDropsTheLandedPieceUnderTheMouse)
{
    Mouse_Fixture f(6, 8);
    f.field.game_profile.overall_style = style_mouse;
    Piece_Base& p = f.add_landed({{0, 0, 0}, {1, 0, 0}}, {2, 5, 0}); // resting in the air
    f.press_at(SDL_BUTTON_LEFT, 3, 5);
    f.release_at(SDL_BUTTON_LEFT, 3, 5);
    f.frame();
    EXPECT_EQ(p.position.y, 0.0f);
    // A click on an empty cell does nothing.
    f.press_at(SDL_BUTTON_LEFT, 0, 7);
    f.release_at(SDL_BUTTON_LEFT, 0, 7);
    f.frame();
    EXPECT_EQ(p.position, Vec3(3, 0, 0));
}

TEST(Mouse_Play, HoldingThePlayersPiece)
{
    Mouse_Fixture f(10, 10);
    Piece& p = f.player(l_shape, {5, 6, 0});
    // Over the piece: the label, no hold yet.
    f.move_to(5, 6);
    f.frame();
    EXPECT_EQ(f.marker.click, 1);
    EXPECT_EQ(f.marker.wide, 0);
    EXPECT_EQ(f.marker.inside, 1);
    EXPECT_EQ(f.marker.column, 5);
    EXPECT_EQ(f.marker.row, 6);
    // A left press takes hold; the marker widens and turns red over the piece.
    f.press_at(SDL_BUTTON_LEFT, 5, 6);
    f.frame();
    EXPECT_EQ(f.field.mouse_play.hold, 1);
    EXPECT_EQ(f.marker.wide, 1);
    EXPECT_EQ(f.marker.red, 1);
    EXPECT_EQ(f.marker.click, 0);
    // Held, the piece follows the mouse column.
    f.move_to(2, 9);
    f.frame();
    EXPECT_EQ(p.position.x, 2.0f);
    EXPECT_EQ(p.position.y, 6.0f);
    EXPECT_EQ(f.marker.red, 0);
    // The wheel turns it.
    const auto shape = cube_offsets(p);
    f.press_at(SDL_BUTTON_WHEELUP, 2, 9);
    f.frame();
    EXPECT_NE(cube_offsets(p), shape);
    f.press_at(SDL_BUTTON_WHEELDOWN, 2, 9);
    f.frame();
    EXPECT_EQ(cube_offsets(p), shape);
    // A left press drops it on the mouse column and lets go.
    f.press_at(SDL_BUTTON_LEFT, 7, 9);
    f.frame();
    EXPECT_EQ(p.position.x, 7.0f);
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_EQ(f.field.mouse_play.hold, 0);
}

TEST(Mouse_Play, EveryQueuedEventIsPlayedInOneFrame)
{
    Mouse_Fixture f(10, 10);
    for (int i = 0; i < 500; ++i)
        f.move_to(i % 10, 3);
    f.queue(key_down(SDLK_LEFT)); // only mouse events are kept
    f.move_to(8, 2);
    EXPECT_EQ(f.field.mouse_play.events.size(), 501u);
    f.frame();
    EXPECT_TRUE(f.field.mouse_play.events.empty());
    EXPECT_EQ(f.marker.column, 8);
    EXPECT_EQ(f.marker.row, 2);
}

TEST(Mouse_Play, ClicksFromBeforeTheGameDoNotActInIt)
{
    Mouse_Fixture f(10, 10);
    Piece& p = f.player(l_shape, {5, 6, 0});
    // Clicks made while the menus were up (no game frames ran) ...
    f.press_at(SDL_BUTTON_LEFT, 5, 6);
    f.press_at(SDL_BUTTON_LEFT, 2, 6);
    f.field.mouse_play.hold = 1;
    // ... are gone once the game starts.
    f.field.reset_player_controls();
    f.frame();
    EXPECT_EQ(p.position, Vec3(5, 6, 0));
    EXPECT_EQ(f.field.mouse_play.hold, 0);
}
