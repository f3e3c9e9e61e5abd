// The whole frame of a running game through the WORLD, under the X server that test.sh starts,
// with the program's own data: a fixed seed's game after a number of logic steps shows its
// landed and falling cubes, the next piece on top of the well and the extra preview at their
// projected places in their colours; the heads-up text, the names of the pieces, the pause text
// and the logo (in its own colours) stand where they belong; the word mode's letter pieces come
// from the letter font that the world loads. Frames are saved as PNGs beside the test.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "app/Main_Loop.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "game/Logic_Step.h"
#include "render/Heads_Up_Text.h"
#include "base/Image.h"
#include "render/Playfield_Drawing.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Test_Files.h"
#include "tests/Window_Test.h"

namespace {

constexpr int window_width = 640;
constexpr int window_height = 480;
constexpr int32_t word_mode = 9; // the game profile whose pieces are letters

// A pixel of a cube face: strongly coloured (the background, the walls and the grid are not).
bool colourful(const uint8_t* p)
{
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 80;
}

bool white(const uint8_t* p)
{
    return std::min({p[0], p[1], p[2]}) > 200;
}

struct Box {
    int x0, y0, x1, y1; // window pixels, y upwards, ends included

    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Where the two frames differ: the changed pixels inside and outside the box.
struct Change {
    int inside = 0;
    int outside = 0;
};

Change change_between(const Frame& a, const Frame& b, const Box& box)
{
    Change c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int d = 0;
            for (int k = 0; k < 3; ++k)
                d += std::abs(int(a.at(x, y)[k]) - int(b.at(x, y)[k]));
            if (d > 24)
                ++(box.contains(x, y) ? c.inside : c.outside);
        }
    return c;
}

// The pixels in which two frames differ.
std::vector<bool> changed_pixels(const Frame& a, const Frame& b)
{
    std::vector<bool> changed(size_t(a.width) * size_t(a.height), false);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int d = 0;
            for (int k = 0; k < 3; ++k)
                d += std::abs(int(a.at(x, y)[k]) - int(b.at(x, y)[k]));
            changed[size_t(y) * size_t(a.width) + size_t(x)] = d > 24;
        }
    return changed;
}

// The box around the changed pixels (x0 > x1 when none changed), and how many changed.
struct Changed_Area {
    Box box{100000, 100000, -1, -1};
    int count = 0;
};

Changed_Area changed_area(const std::vector<bool>& changed, int width)
{
    Changed_Area area;
    for (size_t i = 0; i < changed.size(); ++i) {
        if (!changed[i])
            continue;
        const int x = int(i % size_t(width)), y = int(i / size_t(width));
        area.box = {std::min(area.box.x0, x), std::min(area.box.y0, y), std::max(area.box.x1, x),
                    std::max(area.box.y1, y)};
        ++area.count;
    }
    return area;
}

int changed_in_both(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] && b[i] ? 1 : 0;
    return n;
}

class Game_View : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        // The fonts, textures and letter font of the built program.
        ASSERT_NO_FATAL_FAILURE(open_program_data());
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
        world_ = std::make_unique<WORLD>(exe_path(), 0, 0, window_width, window_height, false, 0, "");
        ASSERT_TRUE(world_->has_surface());
        world_->clock = [this] { return now_; };
        world_->draw(); // the first frame sets OpenGL up and loads fonts and textures
    }
    void TearDown() override { world_.reset(); }

    Player_Profile& profile() { return profiles_and_settings().current_profile(); }
    Playfield& field() { return world_->game.field; }

    // A player's game of the game profile from the seed, with no input, run step by step (as the
    // main loop's ticks do, the clock 20 ms a step) until `until` holds.
    void play(int32_t game_profile, int32_t seed, const std::function<bool(const Playfield&)>& until)
    {
        profile().current_game_profile_index = game_profile;
        world_->game.next_seed = seed;
        start_game(*world_, false);
        world_->gui.hide();
        for (int step = 0; step < 30000 && !until(field()); ++step) {
            now_ += logic_step_ms;
            physics_tick(*world_);
        }
        ASSERT_TRUE(until(field())) << "the game never got there";
    }

    Frame draw_frame()
    {
        world_->draw();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return read_back_frame(window_width, window_height);
    }

    // The window pixel of a point given in the well's own cells, through the world's camera.
    bool project(const Vec3& p, int& x, int& y)
    {
        const Well_Grid& g = field().grid;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        world_->camera->apply();
        glTranslatef(-0.5f * float(g.width), -0.5f * float(g.height), -0.5f * float(g.depth));
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx, wy, wz;
        if (gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
            return false;
        x = int(std::lround(wx));
        y = int(std::lround(wy));
        return x >= 0 && y >= 0 && x < window_width && y < window_height;
    }

    // Every cube of the object, drawn with its cells counted from `origin`, shows its colour at
    // the middle of its front face. Returns the number of cubes looked at.
    int expect_cubes_at(const Frame& frame, const Piece_Base& object, const Vec3& origin, const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(object.display_angles, Vec3()) << "the object is drawn turned";
        int checked = 0;
        for (uint32_t i = 0; i < object.cube_count; ++i) {
            const Cube& c = object.cubes[i];
            int x = 0, y = 0;
            if (!project(origin + Vec3(c.x + 0.5f, c.y + 0.5f, c.z + 1.0f), x, y)) {
                ADD_FAILURE() << "cube " << i << " lies outside the window";
                continue;
            }
            SCOPED_TRACE("cube " + std::to_string(i) + " at pixel " + std::to_string(x) + "," + std::to_string(y));
            EXPECT_TRUE(colourful(frame.at(x, y)));
            EXPECT_EQ(nearest_piece_color(profile().colors, frame.at(x, y)), int(c.color));
            ++checked;
        }
        return checked;
    }

    Temp_Dir dir_;
    uint32_t now_ = 1000;
    std::unique_ptr<WORLD> world_;
};

// The player's piece has left its entry and stands wholly inside the well, low enough that the
// queue's column is not lifted; `landed` pieces lie in the well.
std::function<bool(const Playfield&)> settled_with(size_t landed)
{
    return [landed](const Playfield& f) {
        if (f.landed_pieces.size() < landed || f.player_pieces.empty())
            return false;
        const Piece& p = f.player_pieces[0];
        return p.cube_count > 0 && p.entry_timer <= 0.0f && p.position.y + p.box_max.y < float(f.grid.height) - 3.0f &&
               p.position.y + p.box_min.y > 1.0f;
    };
}

} // namespace

TEST_F(Game_View, AFixedSeedsGameShowsItsPiecesPreviewsTextAndLogo)
{
    play(0, 4242, settled_with(2));
    Playfield& f = field();
    const int32_t w = f.grid.width, h = f.grid.height;
    Piece_Queue& queue = f.piece_queues.at(0);
    ASSERT_FALSE(queue.queue.empty());

    const Frame frame = draw_frame();
    save_png(frame, "game_view.png");

    // The landed pieces and the falling one, where they are.
    int cubes = 0;
    for (const Piece_Base& piece : f.landed_pieces)
        cubes += expect_cubes_at(frame, piece, piece.display_position, "landed piece " + piece.name);
    const Piece& falling = f.player_pieces.at(0);
    cubes += expect_cubes_at(frame, falling, falling.display_position, "falling piece " + falling.name);
    EXPECT_GE(cubes, 12);
    // The next piece at full size on top of the well, above its middle; the same piece again,
    // large, left of the well.
    const Piece& next = queue.queue.back();
    expect_cubes_at(frame, next, Vec3(float(w / 2 - 1), float(h) - next.box_min.y, 0.0f), "next piece");
    expect_cubes_at(frame, next, Vec3(-1.0f, 0.5f * float(h), 10.0f), "extra preview");

    // The heads-up text: each line's ink in its place, no other white in the corner.
    const std::vector<Heads_Up_Line> lines =
        heads_up_lines(world_->big_font, f.stats.displayed_score, f.stats.record.level, f.stats.record.lines, false,
                       window_width, window_height);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].text, "LEVEL:" + std::to_string(f.stats.record.level));
    const int lh = world_->big_font.line_height();
    std::vector<Box> boxes;
    for (const Heads_Up_Line& line : lines)
        boxes.push_back({line.x - 2, line.y - 4, line.x + world_->big_font.text_width(line.text) + 4, line.y + lh + 8});
    std::vector<int> ink(lines.size(), 0);
    int stray = 0;
    for (int y = window_height - 200; y < window_height; ++y)
        for (int x = 0; x < 200; ++x) {
            if (!white(frame.at(x, y)))
                continue;
            const auto in = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) { return b.contains(x, y); });
            if (in == boxes.end())
                ++stray;
            else
                ++ink[size_t(in - boxes.begin())];
        }
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_GT(ink[i], 40) << lines[i].text;
    EXPECT_EQ(stray, 0);

    // The names of the pieces handed out so far, along the bottom from the left.
    ASSERT_FALSE(queue.name_text.empty());
    const std::string names = queue.name_text;
    queue.name_text.clear();
    const Frame no_names = draw_frame();
    queue.name_text = names;
    const int names_width = world_->big_font.text_width(names);
    const Change name_change = change_between(frame, no_names, {8, 0, 10 + names_width + 4, 5 + lh + 8});
    EXPECT_GT(name_change.inside, 20 * int(names.size()));
    EXPECT_EQ(name_change.outside, 0);
    // A long game's line: its last letters, as many as fit, from the same place, and nothing
    // of it left of there or under the window's right margin.
    queue.name_text = names + std::string(300, 'O') + "ZSL";
    const Frame long_names = draw_frame();
    save_png(long_names, "game_view_long_name_line.png");
    const std::string shown = name_line_text(world_->big_font, queue.name_text, window_width);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "ZSL");
    EXPECT_LE(world_->big_font.text_width(shown), window_width - 20);
    EXPECT_GT(world_->big_font.text_width("O" + shown), window_width - 20) << "as many as fit";
    const Change long_change = change_between(long_names, no_names, {8, 0, window_width - 8, 5 + lh + 8});
    EXPECT_GT(long_change.inside, 20 * int(shown.size()));
    EXPECT_EQ(long_change.outside, 0);
    queue.name_text = names;

    // The pause text near the window's bottom, in lines that keep inside the window.
    world_->game.paused = 1;
    const Frame paused = draw_frame();
    world_->game.paused = 0;
    save_png(paused, "game_view_paused.png");
    const std::vector<Heads_Up_Line> all = heads_up_lines(world_->big_font, 0, 0, 0, true, window_width, window_height);
    ASSERT_GT(all.size(), 5u) << "the pause text is wider than this window: more than one line";
    int left = window_width, right = 0, low = window_height, high = 0;
    for (size_t i = 4; i < all.size(); ++i) {
        const int w = world_->big_font.text_width(all[i].text);
        EXPECT_NEAR(all[i].x + 0.5 * w, 0.5 * window_width, 1.0) << all[i].text;
        left = std::min(left, all[i].x);
        right = std::max(right, all[i].x + w);
        low = std::min(low, all[i].y);
        high = std::max(high, all[i].y + lh);
    }
    EXPECT_GE(left, 10);
    EXPECT_LE(right, window_width - 10);
    EXPECT_EQ(low, lh) << "a line height above the bottom";
    const Change pause_change = change_between(frame, paused, {left - 2, low - 4, right + 4, high + 8});
    EXPECT_GT(pause_change.inside, 1000);
    EXPECT_EQ(pause_change.outside, 0);

    // The logo in the lower left corner, only when the performance preset is not the slowest.
    profile().performance_preset = 0;
    queue.name_text.clear();
    const Frame no_logo = draw_frame();
    profile().performance_preset = 1;
    const Frame logo = draw_frame();
    const Change logo_change = change_between(logo, no_logo, {10, 10, 110, 60});
    EXPECT_GT(logo_change.inside, 500);
    // The statistics panel comes with the same preset, on the right: nothing else changes.
    const Change panel_change =
        change_between(logo, no_logo, {window_width - 235, 0, window_width - 1, window_height - 1});
    EXPECT_GT(panel_change.inside, 1000);
    EXPECT_EQ(panel_change.outside, logo_change.inside);

    // The logo shows the colours of its picture (not the inverse that the scene's texture mode
    // would make of them): where the picture is opaque and even, the pixel is the picture's.
    Image picture;
    ASSERT_TRUE(load_image_from_archive(executable_archive(), picture, "data/textures/opengl_small.tga"));
    ASSERT_EQ(picture.bytes_per_pixel, 4);
    auto even_opaque = [&](int tx, int ty) {
        const uint8_t* c = picture.pixel_at(tx, ty);
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const uint8_t* n = picture.pixel_at(tx + i, ty + j);
                if (n == nullptr || n[3] != 255)
                    return false;
                for (int k = 0; k < 3; ++k)
                    if (std::abs(int(n[k]) - int(c[k])) > 6)
                        return false;
            }
        return true;
    };
    int compared = 0, matching = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 110; ++x) {
            const int tx = int((x + 0.5 - 10.0) / 100.0 * picture.width);
            const int ty = int((y + 0.5 - 10.0) / 50.0 * picture.height);
            if (!even_opaque(tx, ty))
                continue;
            const uint8_t* expected = picture.pixel_at(tx, ty);
            int d = 0;
            for (int k = 0; k < 3; ++k)
                d = std::max(d, std::abs(int(logo.at(x, y)[k]) - int(expected[k])));
            ++compared;
            matching += d <= 20;
        }
    EXPECT_GE(compared, 40);
    EXPECT_GE(matching * 10, compared * 9) << matching << " of " << compared;
}

TEST_F(Game_View, TheWordModesLettersComeFromTheLetterFont)
{
    // The world reads the letter font once and every game it starts builds its letters from it.
    EXPECT_EQ(field().letter_font, &world_->letter_font);
    ASSERT_GT(world_->letter_font.glyphs['A'].width, 0);

    play(word_mode, 17, settled_with(1));
    const Piece& letter = field().player_pieces.at(0);
    ASSERT_EQ(letter.name.size(), 1u);
    EXPECT_NE(letter.name[0], ' ');
    // One cube for every pixel of the letter's glyph.
    const Letter_Font& font = world_->letter_font;
    const Letter_Glyph& glyph = font.glyphs[uint8_t(letter.name[0])];
    const size_t bytes_per_pixel = font.bits_per_pixel / 8;
    uint32_t set_pixels = 0;
    for (int32_t y = glyph.y; y < glyph.y + glyph.height; ++y)
        for (int32_t x = glyph.x; x < glyph.x + glyph.width; ++x)
            set_pixels += font.pixels.at((size_t(y) * size_t(font.scale_w) + size_t(x)) * bytes_per_pixel) != 0;
    EXPECT_GT(set_pixels, 0u);
    EXPECT_EQ(letter.cube_count, set_pixels) << "letter " << letter.name;
    const Frame frame = draw_frame();
    save_png(frame, "game_view_letters.png");
    EXPECT_EQ(expect_cubes_at(frame, letter, letter.display_position, "letter " + letter.name),
              int(letter.cube_count));
    for (const Piece_Base& piece : field().landed_pieces)
        expect_cubes_at(frame, piece, piece.display_position, "landed letter " + piece.name);
}

TEST_F(Game_View, TheDemonstrationShowsTheBlocksOfItsClears)
{
    // The computer player's game behind the menus, played by the logic tick until the blocks of
    // a clear are on show, then a few steps on: the cleared cubes have left the well and the
    // blocks move (the course of the game: its seed and the clock of the steps).
    auto on_show = [this] {
        for (const auto& e : field().effects.effects)
            if (e->start_delay <= 0.0f && !e->blocks.empty())
                return true;
        return false;
    };
    world_->game.next_seed = 9670;
    start_game(*world_, true);
    ASSERT_EQ(world_->game.demonstration, 1);
    for (int step = 0; step < 60000 && !(on_show() && !field().topped_out); ++step) {
        now_ += logic_step_ms;
        physics_tick(*world_);
    }
    ASSERT_TRUE(on_show()) << "no clear";
    EXPECT_GT(field().stats.record.lines, 0);
    for (int i = 0; i < 8; ++i) {
        now_ += logic_step_ms;
        physics_tick(*world_);
    }
    ASSERT_TRUE(on_show());

    // The frame, and the same frame without the block effects: each effect on show is drawn where
    // its first block is (the middle of the block's front face changes). The tumbling blocks turn
    // away from that point; the others stay square to the well.
    const Frame frame = draw_frame();
    save_png(frame, "game_view_demonstration.png");
    std::vector<std::shared_ptr<SPECIAL_EFFECT_BASE>> running;
    running.swap(field().effects.effects);
    const Frame without = draw_frame();
    running.swap(field().effects.effects);
    int seen = 0;
    for (const auto& e : field().effects.effects) {
        if (e->start_delay > 0.0f || e->blocks.empty() || dynamic_cast<const SPECIAL_EFFECT3*>(e.get()))
            continue;
        const BLOCK_Object& b = e->blocks[0];
        int x = 0, y = 0;
        if (!project(b.position + Vec3(0.5f, 0.5f, 1.0f), x, y))
            continue;
        int change = 0;
        for (int k = 0; k < 3; ++k)
            change += std::abs(int(frame.at(x, y)[k]) - int(without.at(x, y)[k]));
        EXPECT_GT(change, 30) << "block of colour " << b.cube.color << " at pixel " << x << "," << y;
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

// Two players' letter games: each player's names of pieces have a line of their own, player 1's
// one line above player 0's, so that neither is drawn over the other.
TEST_F(Game_View, EachPlayersNameLineStandsOnItsOwn)
{
    profile().player_count = 2;
    play(word_mode, 17, settled_with(1));
    ASSERT_EQ(field().piece_queues.size(), 2u);
    Piece_Queue& first = field().piece_queues[0];
    Piece_Queue& second = field().piece_queues[1];
    first.name_text.clear();
    second.name_text.clear();
    const Frame none = draw_frame();
    first.name_text = "OLIZSTJ";
    const Frame first_only = draw_frame();
    first.name_text.clear();
    second.name_text = "JTSZILO";
    const Frame second_only = draw_frame();
    first.name_text = "OLIZSTJ";
    const Frame both = draw_frame();
    save_png(both, "game_view_two_name_lines.png");

    const int lh = world_->big_font.line_height();
    const std::vector<bool> first_ink = changed_pixels(none, first_only);
    const std::vector<bool> second_ink = changed_pixels(none, second_only);
    const Changed_Area a = changed_area(first_ink, window_width);
    const Changed_Area b = changed_area(second_ink, window_width);
    EXPECT_GT(a.count, 100);
    EXPECT_GT(b.count, 100);
    EXPECT_EQ(changed_in_both(first_ink, second_ink), 0) << "the two lines are drawn over each other";
    EXPECT_LE(a.box.y1, 5 + lh + 8) << "player 0's line along the bottom";
    EXPECT_GE(b.box.y0, a.box.y0 + lh - 2) << "player 1's line a line higher";
    // Together, each line as it is alone.
    EXPECT_EQ(changed_area(changed_pixels(none, both), window_width).count, a.count + b.count);
}

// With several players, each player's own profile (the one in the player's slot) shows or hides
// that player's landing preview.
TEST_F(Game_View, EachPlayersOwnProfileShowsTheirLandingPreview)
{
    ASSERT_EQ(profiles_and_settings().current_profile_index, 0);
    profile().player_count = 2;
    Player_Profile& second = profiles_and_settings().profiles[1];
    profile().ghost_piece = 1;
    second.ghost_piece = 1;
    play(0, 4242, [](const Playfield& f) {
        for (const Piece& p : f.player_pieces)
            if (p.cube_count == 0 || p.entry_timer > 0.0f || p.position.y + p.box_min.y < float(f.grid.height) - 8.0f)
                return false;
        return f.player_pieces.size() == 2;
    });
    const Frame both = draw_frame();
    save_png(both, "game_view_two_landing_previews.png");
    second.ghost_piece = 0;
    const Frame first_only = draw_frame();
    second.ghost_piece = 1;
    profile().ghost_piece = 0;
    const Frame second_only = draw_frame();
    profile().ghost_piece = 1;

    const std::vector<bool> second_preview = changed_pixels(both, first_only);
    const std::vector<bool> first_preview = changed_pixels(both, second_only);
    const Changed_Area a = changed_area(first_preview, window_width);
    const Changed_Area b = changed_area(second_preview, window_width);
    EXPECT_GT(a.count, 50) << "player 0's own switch hides player 0's preview";
    EXPECT_GT(b.count, 50) << "player 1's own switch hides player 1's preview";
    EXPECT_EQ(changed_in_both(first_preview, second_preview), 0);
    // Each preview below its own player's piece.
    int x0 = 0, x1 = 0, y = 0;
    ASSERT_TRUE(project(field().player_pieces[0].position, x0, y));
    ASSERT_TRUE(project(field().player_pieces[1].position, x1, y));
    ASSERT_LT(x0, x1);
    EXPECT_LT(a.box.x1, b.box.x0) << "player 0's preview left of player 1's";
}

// A piece flashes over the lock delay its game uses: with the binding set's lock delay of
// 0.2 s, a piece whose lock timer is still full is drawn as it is (no fading), and it is in the
// flash colour only near the end of those 0.2 s.
TEST_F(Game_View, APieceFlashesOverTheLockDelayItsGameUses)
{
    play(0, 4242, settled_with(1));
    Piece& piece = field().player_pieces.at(0);
    ASSERT_FALSE(piece.landed);
    ASSERT_EQ(field().player_lock_delay(0), 0.5f);
    ASSERT_EQ(piece.lock_timer, 0.5f) << "a falling piece's lock timer is full";
    const Frame full = draw_frame();

    profile().current_binding_set().lock_delay = 0.2f;
    ASSERT_EQ(field().player_lock_delay(0), 0.2f);
    piece.lock_timer = 0.2f;
    const Frame short_delay = draw_frame();
    save_png(short_delay, "game_view_short_lock_delay.png");
    const Changed_Area faded = changed_area(changed_pixels(full, short_delay), window_width);
    EXPECT_EQ(faded.count, 0) << "the piece is drawn faded at the start of its lock delay";

    piece.lock_timer = 0.02f; // the last tenth of 0.2 s: the flash colour
    const Frame flash = draw_frame();
    int white_cubes = 0;
    for (uint32_t i = 0; i < piece.cube_count; ++i) {
        const Cube& c = piece.cubes[i];
        int x = 0, y = 0;
        ASSERT_TRUE(project(piece.display_position + Vec3(c.x + 0.5f, c.y + 0.5f, c.z + 1.0f), x, y));
        white_cubes += white(flash.at(x, y)) && !white(full.at(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(white_cubes, int(piece.cube_count));

    // The game gives a falling piece the same 0.2 s.
    now_ += logic_step_ms;
    physics_tick(*world_);
    if (!piece.landed)
        EXPECT_EQ(piece.lock_timer, 0.2f);
}
