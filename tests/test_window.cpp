// The window, its OpenGL state, the WORLD's frames, events and release, and the main loop's
// restart, under the X server that test.sh starts (Mesa's software renderer).
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Main_Loop.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "base/Shared_Helpers.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "render/Camera_BorderPush.h"
#include "render/Camera_FPS.h"
#include "render/Camera_FPS_toggle.h"
#include "render/World_Gl_State.h"
#include "render/World_Textures.h"
#include "tests/Log_Capture.h"
#include "tests/Display_Check.h"
#include "tests/Log_Text.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

// Each test starts from default settings, an executable path inside a fresh temporary directory
// and a cleared restart flag, and then starts the video layer. When display_for_test() reports no
// display, SetUp returns before touching video.
class Display_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        profiles_and_settings().set_defaults();
        // Files named after the executable path, such as the profile file the loop test reads back
        // with ".dat" appended, land in the temporary directory.
        exe_path() = dir_.file("quillmarn");
        // A flag left set by an earlier test would make the restart loop run an extra time.
        restart_flag() = 0;
        // As start-up does before the first window.
        prefer_x11_video();
        // Because this ASSERT is in SetUp, a failed video start ends the test with SDL's error
        // text before the test body runs.
        ASSERT_TRUE(start_sdl_video()) << SDL_GetError();
    }

    Player_Profile& profile() { return profiles_and_settings().current_profile(); }

    Temp_Dir dir_;
};

std::unique_ptr<WORLD> make_world(int32_t width = 320, int32_t height = 240)
{
    // The world is built from the current exe_path, so it uses the fixture's temporary path. The
    // default 320 x 240 matches the lower bound named in the window's size log line.
    return std::make_unique<WORLD>(exe_path(), 0, 0, width, height, false, 0, "");
}

// The background colour of the view: (0.58, 0.62, 0.75) in bytes.
const uint8_t background[3] = {148, 158, 191};

// A tolerance of 2 per channel absorbs rounding from float colour to byte, for example 0.58 * 255
// = 147.9 read back as 148. The bytes are promoted to int, so the difference can be negative
// before std::abs.
bool near_colour(const uint8_t* pixel, const uint8_t* expected)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - expected[i]) > 2)
            return false;
    return true;
}

} // namespace

using Window = Display_Test;
using World = Display_Test;
using Loop = Display_Test;

TEST_F(Window, OpensCentredWithItsShareOfTheDesktop)
{
    Log_Capture log;
    // A size of 0 x 0 asks for the desktop-derived size. The expected size and position come from
    // the same helpers the window uses.
    Sdl_Gl_Window window(0, 0, 0, 0, "caption", false, 0);
    ASSERT_TRUE(window.has_surface());
    int32_t w = 0, h = 0, x = 0, y = 0;
    window_size_for_desktop(0, 0, window.desktop_width, window.desktop_height, w, h);
    centred_window_position(w, h, window.desktop_width, window.desktop_height, x, y);
    EXPECT_EQ(window.width, w);
    EXPECT_EQ(window.height, h);
    EXPECT_EQ(window.surface->w, w);
    EXPECT_EQ(window.surface->h, h);
    EXPECT_EQ(window.position_x, x);
    EXPECT_EQ(window.position_y, y);
    EXPECT_FALSE(window.gl_initialised);
    // in_order requires these lines to appear in this order in the captured output, with other
    // text allowed between them.
    EXPECT_TRUE(in_order(log.out, {"\ncurrent desktop resolution:" + std::to_string(window.desktop_width) + "x" +
                                       std::to_string(window.desktop_height),
                                   "\nWindow successfully created. Resolution: " + std::to_string(w) + "x" +
                                       std::to_string(h)}));
}

TEST_F(Window, AntialiasingThatCannotBeHadOpensTheWindowWithout)
{
    Log_Capture log;
    // 64 samples is more than the software renderer gives. The window must still open, log the
    // failure and end up with no sample buffers.
    Sdl_Gl_Window window(0, 0, 200, 200, "", false, 64);
    ASSERT_TRUE(window.has_surface()) << log.err;
    EXPECT_NE(log.err.find("\n init of fullscreen Antialiasing failed. "), std::string::npos) << log.err;
    GLint buffers = -1;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    EXPECT_EQ(buffers, 0);
}

// A stored size that no window can have (a line of 20000 four-byte pixels passes the video
// layer's limit) opens within the desktop, with a log line, instead of ending the program; full
// screen stays full screen.
TEST_F(Window, ASizeThatCannotBeHadOpensWithinTheDesktop)
{
    // The windowed case lowers only the width, to the desktop's 1280, and keeps the in-range
    // height of 300. Full screen lowers both to 1280 x 1024.
    const struct {
        const char* name;
        int32_t width, height;
        bool full_screen;
        int32_t opened_width, opened_height; // on the test's desktop of 1280 x 1024
    } cases[] = {{"windowed", 20000, 300, false, 1280, 300}, {"full screen", 20000, 20000, true, 1280, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        Sdl_Gl_Window window(0, 0, c.width, c.height, "", c.full_screen, 0);
        ASSERT_TRUE(window.has_surface()) << log.err;
        ASSERT_EQ(window.desktop_width, 1280);
        ASSERT_EQ(window.desktop_height, 1024);
        EXPECT_EQ(window.surface->w, c.opened_width);
        EXPECT_EQ(window.surface->h, c.opened_height);
        EXPECT_EQ(window.width, c.opened_width);
        EXPECT_EQ(window.height, c.opened_height);
        // size_brought_within records that the requested size was changed to fit.
        EXPECT_TRUE(window.size_brought_within);
        EXPECT_EQ(window.fullscreen, c.full_screen);
        EXPECT_NE(log.err.find("\nthe window size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                               " is not between 320x240 and the desktop's 1280x1024: opening at " +
                               std::to_string(c.opened_width) + "x" + std::to_string(c.opened_height)),
                  std::string::npos)
            << log.err;
        // This line must be absent, showing the window opened rather than failing.
        EXPECT_EQ(log.err.find("\nthe window could not open"), std::string::npos) << log.err;
    }
}

// Mesa's software driver leaks a little in its multisample set-up and is unloaded before the
// leak check runs, so the leak cannot be told apart from ours: not run in the sanitizer build.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(Window, AntialiasingThatCanBeHad)
{
    Log_Capture log;
    // With 4 samples, which the renderer supports, the window logs one sample buffer.
    Sdl_Gl_Window window(0, 0, 200, 200, "", false, 4);
    ASSERT_TRUE(window.has_surface()) << log.err;
    EXPECT_NE(log.out.find("\n Fullscreen Antialiasing enabled. Buffers: 1 Samples: "), std::string::npos)
        << log.out << log.err;
}
#endif

TEST_F(Window, ResizeIsClampedAndAsksForTheSetUpAgain)
{
    Log_Capture log;
    Sdl_Gl_Window window(0, 0, 320, 240, "", false, 0);
    ASSERT_TRUE(window.has_surface());
    // Forcing gl_initialised to true lets the test see the resize clear it, which is what makes
    // the next draw run the OpenGL set-up again.
    window.gl_initialised = true;
    SDL_Event e{};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = 150;
    e.resize.h = 120;
    // The request of 150 x 120 is below the 200 x 200 minimum, so both sides become 200. The new
    // values are written back into the event itself.
    window.handle_event(e);
    EXPECT_EQ(e.resize.w, 200) << "later handlers see the clamped size";
    EXPECT_EQ(e.resize.h, 200);
    EXPECT_EQ(window.width, 200);
    EXPECT_EQ(window.height, 200);
    EXPECT_EQ(window.surface->w, 200);
    EXPECT_FALSE(window.gl_initialised);
    EXPECT_NE(log.out.find("\ntrying to resize to: 200x200"), std::string::npos);
}

TEST_F(Window, CloseRequestEndsPolling)
{
    Sdl_Gl_Window window(0, 0, 200, 200, "", false, 0);
    ASSERT_TRUE(window.has_surface());
    // With nothing queued, poll_events returns true to keep the loop going.
    EXPECT_TRUE(window.poll_events());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Once SDL_QUIT is read, poll_events returns false and sets quit_requested.
    EXPECT_FALSE(window.poll_events());
    EXPECT_TRUE(window.quit_requested);
}

TEST_F(Window, WorldGlStateComesFromTheProfile)
{
    Sdl_Gl_Window window(0, 0, 300, 200, "", false, 0);
    ASSERT_TRUE(window.has_surface());
    Player_Profile& p = profile();
    const float diffuse[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    std::copy(diffuse, diffuse + 4, p.light0_diffuse);
    p.material_shininess = 33.0f;
    p.back_face_culling = 1;
    setup_gl_state(p, 300, 200);

    GLint env_mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env_mode);
    EXPECT_EQ(env_mode, GL_BLEND);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.58f);
    EXPECT_FLOAT_EQ(clear[1], 0.62f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    EXPECT_FLOAT_EQ(clear[3], 0.0f);
    GLfloat light[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(light[i], diffuse[i]);
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, 33.0f);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // gluPerspective(60, 300 / 200, 0.1, 300)
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // For gluPerspective, f = cot(fovy / 2) = cot(30°) ≈ 1.732, and element 0 is f / aspect = f /
    // 1.5. Elements 10 and 14 are (far + near) / (near - far) = -300.1 / 299.9 and 2 * far * near
    // / (near - far) = -60 / 299.9. The matrix is column-major, so element 14 is the third row of
    // the fourth column.
    const double f = 1.0 / std::tan(30.0 * M_PI / 180.0);
    EXPECT_NEAR(projection[0], f / 1.5, 1e-6);
    EXPECT_NEAR(projection[5], f, 1e-6);
    EXPECT_NEAR(projection[10], -300.1 / 299.9, 1e-6);
    EXPECT_NEAR(projection[14], -60.0 / 299.9, 1e-6);

    // Switching culling off in the profile takes effect on the next call.
    p.back_face_culling = 0;
    setup_gl_state(p, 300, 200);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    // A window of height 0 gets its viewport and nothing else.
    glDisable(GL_LIGHTING);
    // Lighting is switched off by hand beforehand, so finding it still off shows the call returned
    // right after setting the viewport.
    setup_gl_state(p, 300, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[3], 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(World, FirstFrameShowsTheBackgroundOfTheView)
{
    Log_Capture log;
    auto world = make_world(321, 240); // an odd width: rows are read back without padding
    ASSERT_TRUE(world->has_surface());
    // The default view (no camera): the well stands in the middle of the upper half, the
    // background all around it.
    world->camera.reset();
    world->draw();
    EXPECT_TRUE(world->gl_initialised);
    std::vector<uint8_t> bgr;
    read_frame_bgr(world->width, world->height, bgr);
    // A row of 321 * 3 = 963 bytes is not a multiple of four. The total of 321 * 240 * 3 bytes
    // only comes out when rows are packed with no padding.
    ASSERT_EQ(bgr.size(), 321u * 240u * 3u);
    struct Spot {
        int x, y; // from the bottom left
        bool background;
    };
    // The corners and a spot on the left edge must show the background. The spot (160, 180), in
    // the middle of the upper half, must be covered by the well.
    for (const Spot& s : {Spot{0, 0, true}, Spot{320, 239, true}, Spot{320, 0, true}, Spot{5, 200, true},
                          Spot{160, 180, false}}) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        // Rows are counted from the bottom, as in the OpenGL read-back, and each pixel is three
        // bytes, so the offset is (y * 321 + x) * 3.
        const uint8_t* p = &bgr[(static_cast<size_t>(s.y) * 321 + s.x) * 3];
        // The read-back is in B, G, R order, so it is reversed to compare against the RGB
        // background.
        const uint8_t rgb[3] = {p[2], p[1], p[0]};
        EXPECT_EQ(near_colour(rgb, background), s.background)
            << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
    }
    EXPECT_TRUE(in_order(log.out, {"\ncurrent desktop resolution:", "\nWindow successfully created. Resolution: 321x240",
                                   "\nworld initialized", "\ninit opengl (loading textures, fonts etc)",
                                   "\nStatus: Using GLEW ", "\nloading fonts:", "\nloading  data/wav/move.wav",
                                   "\nloading  data/wav/menu_keypress.wav"}));
    // The opened window's size is written back into the current profile.
    EXPECT_EQ(profile().screen_width, 321);
    EXPECT_EQ(profile().screen_height, 240);
}

TEST_F(World, TheCameraViewsTheSceneFromWhereItIsSet)
{
    auto world = make_world();
    ASSERT_TRUE(world->has_surface());
    // Where a world point lands in the eye's space (x right, y up, looking along -z).
    auto eye_point = [&](const Vec3& p) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        world->camera->apply();
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        return Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                    m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
    };
    auto near = [](const Vec3& a, const Vec3& b) { return (a - b).length() < 1e-4f; };

    // Unturned: the eye stands at the camera's position and looks along -z.
    world->camera->set(1.0f, 1.8f, 23.0f, 0.0f, 0.0f, 0.0f, 8.0f, 12.0f, 3.0f);
    // The camera's own position must map to the eye's origin.
    EXPECT_TRUE(near(eye_point(Vec3(1.0f, 1.8f, 23.0f)), Vec3()));
    EXPECT_TRUE(near(eye_point(Vec3(1.0f, 1.8f, 0.0f)), Vec3(0.0f, 0.0f, -23.0f))) << "the well's middle ahead";
    EXPECT_TRUE(near(eye_point(Vec3(1.0f, 4.8f, 23.0f)), Vec3(0.0f, 3.0f, 0.0f)));
    // Turned by 90 degrees about y: what lay to the left (-x) is now ahead; the eye stays put.
    world->camera->set(0.0f, 0.0f, 10.0f, 0.0f, 90.0f, 0.0f, 8.0f, 12.0f, 3.0f);
    EXPECT_TRUE(near(eye_point(Vec3(0.0f, 0.0f, 10.0f)), Vec3()));
    EXPECT_TRUE(near(eye_point(Vec3(-5.0f, 0.0f, 10.0f)), Vec3(0.0f, 0.0f, -5.0f)));
    // The point 5 units along -z, which lay straight ahead before the turn, now lies 5 units to
    // the right.
    EXPECT_TRUE(near(eye_point(Vec3(0.0f, 0.0f, 5.0f)), Vec3(5.0f, 0.0f, 0.0f)));
}

TEST_F(World, ResizeSetsUpOpenGlAgainAndKeepsTheSize)
{
    Log_Capture log;
    auto world = make_world();
    ASSERT_TRUE(world->has_surface());
    world->draw();
    SDL_Event e{};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = 1024;
    e.resize.h = 700;
    // Pushing the event onto the queue, rather than calling the handler, sends it through
    // poll_events the way real input arrives.
    SDL_PushEvent(&e);
    world->poll_events();
    world->draw();
    // The set-up line appears once for the first draw and again for the draw after the resize.
    EXPECT_EQ(count_of(log.out, "\ninit opengl (loading textures, fonts etc)"), 2u);
    EXPECT_EQ(profile().screen_width, 1024);
    EXPECT_EQ(profile().screen_height, 700);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 700);
}

TEST_F(World, ReleaseLogsInOrder)
{
    auto world = make_world();
    ASSERT_TRUE(world->has_surface());
    world->draw();
    // The capture starts after the first draw, so it holds only the lines written while the world
    // is destroyed.
    Log_Capture log;
    world.reset();
    EXPECT_TRUE(in_order(log.out, {"\nworld free'd", "\nseffects free'd.", "\nblur-texture free'd.",
                                   "\nbillboards free'd.", "\nAudio cleaned.", "\nglstrings free'd"}));
    // The blur texture must be freed once, not once per owner.
    EXPECT_EQ(count_of(log.out, "\nblur-texture free'd."), 1u);
}

TEST_F(World, OpenGlObjectsAreFreedWhileTheContextExists)
{
    auto world = make_world();
    ASSERT_TRUE(world->has_surface());
    world->draw();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A real texture name placed in slot 3 lets the test see the world's release delete it and
    // reset the slot to 0.
    world_texture_names()[3] = texture;

    // The shared data (fonts, blur texture) outlives the window part of the world; its OpenGL
    // objects must be gone before the window and its context are.
    bool context_at_blur_release = false;
    // At the moment the blur-texture line is logged, the listener records whether a video surface
    // still exists, which stands for the context still being alive.
    set_log_listener([&](bool, const std::string& text) {
        if (text == "\nblur-texture free'd.")
            context_at_blur_release = SDL_GetVideoSurface() != nullptr; // the video mode holds the context
    });
    world.reset();
    // The listener is removed before the captured local flag goes out of scope.
    set_log_listener({});
    EXPECT_TRUE(context_at_blur_release);
    EXPECT_EQ(world_texture_names()[3], 0u) << "the world textures are deleted with the world";
}

TEST_F(World, CameraKeysWhileTheMenusAreHidden)
{
    auto world = make_world();
    ASSERT_TRUE(world->has_surface());
    // The world opens with an FPS toggle camera at z = 21 * 1.5 = 31.5.
    ASSERT_TRUE(std::dynamic_pointer_cast<Camera_FPS_toggle>(world->camera)) << "the first camera";
    EXPECT_FLOAT_EQ(world->camera->position.z, 21.0f * 1.5f);

    // Hiding the menus lets function keys reach the camera handling; the next test shows that with
    // the menus shown they stop there.
    world->gui.hide();
    struct Step { SDLKey key; const char* camera; };
    // A second F5 keeps the world with no camera, and F2 afterwards brings an FPS camera back.
    const Step steps[] = {{SDLK_F2, "fps"}, {SDLK_F3, "border"}, {SDLK_F4, "base"}, {SDLK_F5, "none"},
                          {SDLK_F5, "none"}, {SDLK_F2, "fps"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(SDL_GetKeyName(s.key));
        std::shared_ptr<Camera_base> before = world->camera;
        SDL_Event e = key_down(s.key);
        world->handle_event(e);
        // The first cast that succeeds names the kind. Camera_BorderPush is tried before
        // Camera_FPS, and any other camera counts as base.
        const std::string kind = !world->camera                                                ? "none"
                                 : std::dynamic_pointer_cast<Camera_BorderPush>(world->camera) ? "border"
                                 : std::dynamic_pointer_cast<Camera_FPS>(world->camera)        ? "fps"
                                                                                              : "base";
        EXPECT_EQ(kind, s.camera);
        if (world->camera) {
            // Even a key that gives the same kind must build a new camera object, placed back at
            // the starting z.
            EXPECT_NE(world->camera, before) << "a fresh camera every time";
            EXPECT_FLOAT_EQ(world->camera->position.z, 21.0f * 1.5f);
        }
    }
}

TEST_F(World, WhileTheMenusAreShownKeyPressesStopAtTheMenus)
{
    auto world = make_world();
    ASSERT_TRUE(world->has_surface());
    start_game(*world, false);
    world->gui.show(); // the menus over a player's game
    std::shared_ptr<Camera_base> camera = world->camera;
    // Setting the mouse hold lets the test see which events reach the game and clear it.
    world->game.field.mouse_play.hold = 1;

    SDL_Event f5 = key_down(SDLK_F5);
    world->handle_event(f5);
    // With the menus shown, a key press leaves the camera as it was and records nothing in the
    // replay.
    EXPECT_EQ(world->camera, camera);
    EXPECT_TRUE(world->game.field.replay.events.empty()) << "a key press goes no further";
    EXPECT_EQ(world->game.field.mouse_play.hold, 1);

    SDL_Event release = key_up(SDLK_F5);
    world->handle_event(release);
    // The key release is recorded as the replay's only event.
    EXPECT_EQ(world->game.field.replay.events.size(), 1u) << "key releases still reach the game";
    EXPECT_EQ(world->game.field.mouse_play.hold, 0) << "a key event ends a hold of the piece by the mouse";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit request is honoured while the menus are shown.
    world->handle_event(quit);
    EXPECT_TRUE(world->quit_requested);
}

TEST_F(World, StartGameSetsTheCameraFromTheGameProfile)
{
    auto world = make_world();
    ASSERT_TRUE(world->has_surface());
    Game_Profile& rules = profile().current_game_profile();
    rules.camera_position[0] = 1.0f;
    rules.camera_position[1] = 2.0f;
    rules.camera_position[2] = 30.0f;
    rules.camera_angles[1] = 15.0f;
    start_game(*world, true);
    EXPECT_EQ(world->demo, 1);
    EXPECT_EQ(world->camera->position, Vec3(1.0f, 2.0f, 30.0f));
    // The profile's angle of 15 degrees is stored in radians: 15 * π / 180 ≈ 0.2618.
    EXPECT_FLOAT_EQ(world->camera->angle2, 15.0f * 3.14159265f / 180.0f);
    EXPECT_EQ(world->intro.ending, 0);
    const InputEvent& first_camera_key = profile().current_binding_set().bindings[bind_camera_up];
    // The camera's first binding must match the profile's camera-up binding byte for byte.
    EXPECT_EQ(std::memcmp(&world->camera->bindings[0], &first_camera_key, sizeof first_camera_key), 0);

    // A start that is not a demo clears demo and sets intro.ending to 1.
    start_game(*world, false);
    EXPECT_EQ(world->demo, 0);
    EXPECT_EQ(world->intro.ending, 1);
}

namespace {

// Toolkit timeouts run inside the loop's event pump, as the setup windows' callbacks do.
int restart_calls = 0;

void ask_for_restart(void*)
{
    // The loop, finding the flag set when the run ends, opens the game a second time. The test
    // later requires the flag to be back at 0.
    ++restart_calls;
    restart_flag() = 1;
}

} // namespace

TEST_F(Loop, RestartFlagRunsTheGameAgainFromTheWindow)
{
    profile().screen_width = 320;
    profile().screen_height = 240;
    restart_calls = 0;
    // The timeout fires 0.3 s into the first run, from inside the loop's event pump.
    Fl::add_timeout(0.3, ask_for_restart);
    // The second run's window is closed as soon as its loop starts.
    std::string log;
    set_log_listener([&log](bool, const std::string& text) {
        log += text;
        // Only the second entry line pushes a quit, so the first run is ended by the restart and
        // the second by the window closing.
        if (text == "\n entering vantomel..." && count_of(log, text) == 2) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const bool windows_opened = run_restart_loop();
    set_log_listener({});
    EXPECT_TRUE(windows_opened);
    EXPECT_EQ(restart_calls, 1);
    // The restart loop leaves the flag cleared after the second run.
    EXPECT_EQ(restart_flag(), 0);
    const std::vector<std::string> one_run = {
        "\ntrying to initialize SDL and opengl..", "\nWindow successfully created. Resolution: 320x240",
        "\nworld initialized", "\ninit opengl (loading textures, fonts etc)", "\nstarting computer player...",
        "\n entering vantomel...", "\nprofiles saved to " + exe_path() + ".dat", "\nworld free'd",
        "\nglstrings free'd"};
    // The full sequence of one run must appear twice, in order, with the second run's lines after
    // all of the first run's.
    std::vector<std::string> two_runs = one_run;
    two_runs.insert(two_runs.end(), one_run.begin(), one_run.end());
    EXPECT_TRUE(in_order(log, two_runs));
    EXPECT_EQ(count_of(log, "\ntrying to initialize SDL and opengl.."), 2u);
    // The saved profile file sits beside the temporary executable path, and its size is checked
    // against a fixed byte count.
    EXPECT_EQ(read_bytes(exe_path() + ".dat").size(), 383500u);
}

// The music's generator starts from a seed mixed from the start's clock reading: starts a few
// seconds apart open with other songs, and a start at the same reading with the same song.
TEST_F(World, TheMusicOrderFollowsTheClockOfTheStart)
{
    Temp_Dir dir;
    // Changing the working directory sends each world's highscore files into the temporary
    // directory.
    Scoped_Cwd cwd(dir.path()); // the highscore files of the worlds go here
    const std::string music = std::string(QM_SOURCE_DIR) + "/data/music/";
    std::string playlist = "<music>";
    for (const char* song : {"floating.ogg", "cascade.ogg", "starfall.ogg"})
        playlist += "<song fname='" + music + song + "'/>";
    playlist += "</music>";
    write_bytes(dir.file("playlist.xml"), std::vector<uint8_t>(playlist.begin(), playlist.end()));
    Player_Profile& profile = profiles_and_settings().current_profile();
    // The playlist of three songs is written to a file, and the profile is pointed at it.
    set_text_field(profile.playlist, dir.file("playlist.xml").c_str());

    // The songs the music opens, in order, after a start at the clock reading.
    auto songs_after_start = [&](uint64_t clock_reading) {
        Log_Capture log;
        // The last argument is the clock reading the music's seed is mixed from.
        auto world = std::make_unique<WORLD>(exe_path(), 0, 0, 160, 120, false, 0, "", 1, clock_reading);
        world->draw(); // opens the audio device
        world->audio.start_first_music_source(profile, executable_archive(), exe_path());
        for (int i = 0; i < 3; ++i) // the next songs, as the end of each brings them
            world->audio.play_random_song();
        world.reset();
        std::vector<std::string> order;
        for (size_t at = log.out.find("\nmusic: "); at != std::string::npos; at = log.out.find("\nmusic: ", at + 1))
            order.push_back(log.out.substr(at + 8, log.out.find('\n', at + 1) - at - 8));
        return order;
    };
    // Five starts three seconds apart, in nanoseconds.
    const uint64_t first = 1765000000ull * 1000000000ull;
    std::set<std::string> first_songs;
    for (uint64_t i = 0; i < 5; ++i) {
        const std::vector<std::string> order = songs_after_start(first + i * 3000000000ull);
        ASSERT_EQ(order.size(), 4u);
        first_songs.insert(order.front());
    }
    // Five nearby starts must open with at least two different songs.
    EXPECT_GT(first_songs.size(), 1u) << "five starts a few seconds apart opened with the same song";
    // Two starts at the same clock reading must give the same four-song order.
    EXPECT_EQ(songs_after_start(first), songs_after_start(first));
}
