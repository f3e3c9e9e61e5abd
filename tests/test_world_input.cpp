// The game's input through the real window: rays through the mouse in the well's own space, and
// events pushed into SDL's own queue that reach a running game through the WORLD's event
// handler (under the X server that test.sh starts).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "game/Playfield_Mouse.h"
#include "render/Well_Mouse.h"
#include "render/World_Gl_State.h"
#include "tests/Display_Check.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"
#include "tests/Window_Test.h"

namespace {

// Column-major 4x4 product a * b, as OpenGL composes matrices.
void multiply(const double a[16], const double b[16], double out[16])
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

// The scene's projection: 60 degrees, the window's aspect, planes at 0.1 and 300.
void perspective(double aspect, double out[16])
{
    const double f = 1.0 / std::tan(30.0 * M_PI / 180.0);
    const double n = 0.1;
    const double fa = 300.0;
    std::memset(out, 0, 16 * sizeof(double));
    out[0] = f / aspect;
    out[5] = f;
    out[10] = (fa + n) / (n - fa);
    out[11] = -1.0;
    out[14] = 2.0 * fa * n / (n - fa);
}

// A camera: turned by yaw about y and pitch about x, standing back by (tx, ty, tz).
void view(double yaw, double pitch, double tx, double ty, double tz, double out[16])
{
    const double cy = std::cos(yaw * M_PI / 180.0), sy = std::sin(yaw * M_PI / 180.0);
    const double cp = std::cos(pitch * M_PI / 180.0), sp = std::sin(pitch * M_PI / 180.0);
    const double translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
    const double turn_y[16] = {cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1};
    const double turn_x[16] = {1, 0, 0, 0, 0, cp, sp, 0, 0, -sp, cp, 0, 0, 0, 0, 1};
    double turned[16];
    multiply(turn_x, turn_y, turned);
    multiply(translate, turned, out);
}

// The window pixel (origin top left) where the middle of a cell of layer 0 is drawn.
void pixel_of_cell(const double v[16], const double p[16], const int32_t vp[4], int32_t w, int32_t h, int32_t d,
                   int32_t column, int32_t row, int32_t& x, int32_t& y)
{
    const GLint viewport[4] = {vp[0], vp[1], vp[2], vp[3]};
    double wx = 0.0, wy = 0.0, wz = 0.0;
    gluProject(column + 0.5 - 0.5 * w, row + 0.5 - 0.5 * h, 0.5 - 0.5 * d, v, p, viewport, &wx, &wy, &wz);
    x = static_cast<int32_t>(std::floor(wx));
    y = static_cast<int32_t>(std::floor(vp[3] - wy));
}

} // namespace

TEST(Well_Mouse, TheRayFindsTheCellDrawnUnderTheMouse)
{
    const int32_t viewport[4] = {0, 0, 800, 600};
    double projection[16];
    perspective(800.0 / 600.0, projection);
    struct Camera {
        const char* name;
        double yaw, pitch, tx, ty, tz;
    };
    // The default view of a 10 x 20 well (f = 1.5), and turned cameras.
    const Camera cameras[] = {
        {"default view", 0, 0, 0, 9, -31.5},
        {"from the right", -25, 0, 0, 0, -32},
        {"from above", 10, 20, 1, -2, -30},
    };
    const int32_t cells[][2] = {{0, 0}, {9, 0}, {4, 10}, {0, 19}, {9, 19}, {6, 3}};
    for (const Camera& c : cameras) {
        SCOPED_TRACE(c.name);
        double v[16];
        view(c.yaw, c.pitch, c.tx, c.ty, c.tz, v);
        const Well_Mouse_Rays rays(v, projection, viewport, 10, 20, 1);
        int misses_in_eye_space = 0;
        for (const auto& cell : cells) {
            SCOPED_TRACE(testing::Message() << "cell " << cell[0] << ", " << cell[1]);
            int32_t x = 0, y = 0;
            pixel_of_cell(v, projection, viewport, 10, 20, 1, cell[0], cell[1], x, y);
            Mouse_Ray ray;
            ASSERT_TRUE(rays.ray_at(x, y, ray));
            int32_t column = -1, row = -1;
            ASSERT_TRUE(mouse_cell(ray, column, row));
            EXPECT_EQ(column, cell[0]);
            EXPECT_EQ(row, cell[1]);

            // The frame's own picking ray is made before the camera, in eye space; taken as the
            // well's centred space it picks other cells.
            const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            const Well_Mouse_Rays eye(identity, projection, viewport, 10, 20, 1);
            int32_t eye_column = -1, eye_row = -1;
            if (!eye.ray_at(x, y, ray) || !mouse_cell(ray, eye_column, eye_row) || eye_column != cell[0] ||
                eye_row != cell[1])
                ++misses_in_eye_space;
        }
        EXPECT_GE(misses_in_eye_space, 4);
    }
}

TEST(Well_Mouse, WithTheMouseGrabbedEveryRayGoesThroughTheCentre)
{
    const int32_t viewport[4] = {0, 0, 800, 600};
    double projection[16];
    perspective(800.0 / 600.0, projection);
    double v[16];
    view(0, 0, 0, 9, -31.5, v);
    Well_Mouse_Rays rays(v, projection, viewport, 10, 20, 1);
    rays.aim_at_centre(400, 300);
    Mouse_Ray a;
    Mouse_Ray b;
    ASSERT_TRUE(rays.ray_at(3, 7, a));
    ASSERT_TRUE(rays.ray_at(790, 590, b));
    EXPECT_EQ(a.origin, b.origin);
    EXPECT_EQ(a.direction, b.direction);
}

namespace {

class World_Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
        profile().current_binding_set_index = 1; // expert: the arrows move, Escape pauses
        world_ = std::make_unique<WORLD>(exe_path(), 0, 0, 400, 300, false, 0, "");
        ASSERT_TRUE(world_->has_surface());
        // A player's game with the menus hidden, its first piece past its entry delay.
        start_game(*world_, false);
        world_->gui.hide();
        for (int i = 0; i < 40; ++i)
            world_->game.game_step(world_->clock());
    }
    void TearDown() override
    {
        world_.reset();
    }

    Player_Profile& profile() { return profiles_and_settings().current_profile(); }
    Piece& piece() { return world_->game.field.player_pieces.at(0); }
    // Into SDL's own queue, then through the window's polling as the main loop does it.
    void push(SDL_Event e)
    {
        ASSERT_EQ(SDL_PushEvent(&e), 0) << SDL_GetError();
    }
    void poll() { world_->poll_events(); }

    Temp_Dir dir_;
    std::unique_ptr<WORLD> world_;
};

} // namespace

TEST_F(World_Input, EventsPushedIntoSdlsQueueMoveThePiece)
{
    const float x = piece().position.x;
    push(key_down(SDLK_LEFT));
    push(key_up(SDLK_LEFT));
    poll();
    EXPECT_EQ(piece().position.x, x - 1.0f);
    // Both are in the replay, among whatever the window itself had queued.
    std::vector<uint8_t> keys;
    for (const Replay_Event& r : world_->game.field.replay.events)
        if (r.event[0] == SDL_KEYDOWN || r.event[0] == SDL_KEYUP)
            keys.push_back(r.event[0]);
    EXPECT_EQ(keys, (std::vector<uint8_t>{SDL_KEYDOWN, SDL_KEYUP}));

    // Escape pauses the game and brings the menus back; the arrows then stop at the menus.
    push(key_down(SDLK_ESCAPE));
    poll();
    EXPECT_EQ(world_->game.paused, 1);
    EXPECT_TRUE(world_->gui.is_visible());
    push(key_down(SDLK_RIGHT));
    push(key_up(SDLK_RIGHT));
    poll();
    EXPECT_EQ(piece().position.x, x - 1.0f);

    // Resumed (the menus hidden again), the game takes keys again.
    world_->gui.hide();
    push(key_down(SDLK_ESCAPE));
    push(key_down(SDLK_RIGHT));
    poll();
    EXPECT_EQ(world_->game.paused, 0);
    EXPECT_EQ(piece().position.x, x);
}

TEST_F(World_Input, AClickOnThePieceTakesHoldOfIt)
{
    world_->camera.reset(); // the default view
    world_->draw();         // the first frame sets OpenGL up
    // The piece in the middle of the well, in view.
    Piece& p = piece();
    ASSERT_TRUE(p.try_move_to(Vec3(p.position.x, 10.0f, p.position.z), world_->game.field));
    // The pixel of a cell of the piece, through the view the frame draws the well in.
    const int32_t column = static_cast<int32_t>(std::floor(p.position.x + p.box_min.x));
    const int32_t row = static_cast<int32_t>(std::floor(p.position.y + p.box_min.y));
    const Well_Grid& g = world_->game.field.grid;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    apply_default_view(view_distance_factor(g.width, g.height));
    double v[16];
    double projection[16];
    GLint gl_viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, v);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, gl_viewport);
    const int32_t viewport[4] = {gl_viewport[0], gl_viewport[1], gl_viewport[2], gl_viewport[3]};
    int32_t x = 0, y = 0;
    pixel_of_cell(v, projection, viewport, g.width, g.height, g.depth, column, row, x, y);

    push(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, static_cast<uint16_t>(x), static_cast<uint16_t>(y)));
    poll();
    world_->draw(); // the frame plays the mouse
    EXPECT_EQ(world_->game.field.mouse_play.hold, 1);
    EXPECT_EQ(world_->picking.mouse_x, x);
    EXPECT_EQ(world_->picking.mouse_y, y);

    // A key lets go.
    push(key_down(SDLK_k));
    poll();
    EXPECT_EQ(world_->game.field.mouse_play.hold, 0);
}
