// The cameras without a window: the camera keys move and turn the view at the set speeds, with
// the cap and the damping; mouse look and the border camera turn it; the right button switches
// look mode; the mouse cameras hold the input grab through the Input_Mode while they live.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/Camera_BorderPush.h"
#include "render/Camera_FPS.h"
#include "render/Camera_FPS_toggle.h"
#include "tests/Input_Mode_Recorder.h"

namespace {

// A float constant, so expected angles are rounded the same way as the camera's float angles.
constexpr float pi = 3.14159265358979f;

// Sets both e.type and e.key.type, since SDL_Event is a union whose members all begin with the
// type and the camera may read either.
SDL_Event key(Uint8 type, SDLKey sym)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// Position and deltas are narrowed to SDL's Uint16 and Sint16 motion fields, so values outside
// those ranges would wrap.
SDL_Event motion(int x, int y, int xrel, int yrel)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    e.motion.xrel = static_cast<Sint16>(xrel);
    e.motion.yrel = static_cast<Sint16>(yrel);
    return e;
}

SDL_Event button(Uint8 type, Uint8 which)
{
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = which;
    return e;
}

// The keys a..l bound to the twelve camera bindings, as a game start copies them.
template <class Camera>
void bind_letters(Camera& camera)
{
    // Binding slot i gets the key SDLK_a + i, so key_of can turn a binding back into its key.
    for (int i = 0; i < camera_binding_count; ++i)
        camera.bindings[i] = InputEvent::from_key(SDLK_a + i);
}

SDLKey key_of(int binding)
{
    // camera_index maps a binding constant to its slot in bindings; adding the slot to SDLK_a
    // gives the letter bind_letters put there.
    return static_cast<SDLKey>(SDLK_a + camera_index(binding));
}

// Compares component by component with a tolerance, since float steps do not land exactly.
void expect_near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(Cameras, SetConvertsDegreesAndBuildsTheViewFromTheThreeAngles)
{
    Camera_base camera;
    // Velocity, a binding and a held flag are set first, so the expectations show which of them
    // set clears.
    camera.velocity = Vec3(1, 2, 3);
    camera.bindings[3] = InputEvent::from_key(SDLK_a);
    camera.held.set(3);
    // The angles are given in degrees. 8, 12 and 3 are the same numbers the next test reads as the
    // defaults of max_speed, rate and damping.
    camera.set(1, 2, 3, 90, 45, 30, 8, 12, 3);
    EXPECT_EQ(camera.position, Vec3(1, 2, 3));
    EXPECT_NEAR(camera.angle1, pi / 2, 1e-6);
    EXPECT_NEAR(camera.angle2, pi / 4, 1e-6);
    EXPECT_NEAR(camera.angle3, pi / 6, 1e-6);
    // The view is the product in x, y, z order: angle1 about x, angle2 about y, angle3 about z.
    const Matrix4x4 expected = rotation_matrix_x(pi / 2) * rotation_matrix_y(pi / 4) * rotation_matrix_z(pi / 6);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera.view.m[i], expected.m[i], 1e-6) << i;
    EXPECT_EQ(camera.velocity, Vec3());
    EXPECT_EQ(camera.bindings[3].type, 0) << "set blanks the bindings";
    EXPECT_TRUE(camera.held[3]) << "held flags last until their key-up";
}

TEST(Cameras, EachKindStartsWhereItsConstructorPutsIt)
{
    // Camera_base starts at z 22, the two mouse-look cameras at 20, and the border camera keeps
    // 22.
    EXPECT_EQ(Camera_base().position, Vec3(0, 0, 22));
    Recording_Input_Mode input;
    EXPECT_EQ(Camera_FPS(input).position, Vec3(0, 0, 20));
    EXPECT_EQ(Camera_FPS_toggle(input).position, Vec3(0, 0, 20));
    EXPECT_EQ(Camera_BorderPush(input).position, Vec3(0, 0, 22));
    Camera_base camera;
    EXPECT_EQ(camera.max_speed, 8.0f);
    EXPECT_EQ(camera.rate, 12.0f);
    EXPECT_EQ(camera.damping, 3.0f);
}

// Held keys for a number of steps from rest at (0, 0, 22) with the identity view.
TEST(Cameras, HeldKeysMoveAndTurnAtTheSetSpeeds)
{
    struct Case {
        const char* name;
        int binding;
        int steps;
        Vec3 velocity;  // after the steps
        Vec3 position;
        float angles[3];
    };
    const float a = 0.24f;            // rate x step
    const float r = 0.024f;           // turning per step
    // rx and ry give where the eye at (0, 0, 22) ends up after a tilt or pan, since those turns
    // carry the eye around the origin while a roll leaves it in place.
    auto rx = [](float t) { return rotation_matrix_x(t).transform_point(Vec3(0, 0, 22)); };
    auto ry = [](float t) { return rotation_matrix_y(t).transform_point(Vec3(0, 0, 22)); };
    // The position moves by the velocity of the same step. One forward step moves a times 0.02,
    // and two backward steps move a plus 2a, which is 3a times 0.02. A Vec3() position means it is
    // not checked, as after 100 capped steps. Up and down leave the camera at rest.
    const Case cases[] = {
        {"forward one step", bind_camera_forward, 1, Vec3(0, 0, -a), Vec3(0, 0, 22 - a * 0.02f), {0, 0, 0}},
        {"backward two steps", bind_camera_backward, 2, Vec3(0, 0, 2 * a), Vec3(0, 0, 22 + 3 * a * 0.02f), {0, 0, 0}},
        {"left", bind_camera_left, 1, Vec3(-a, 0, 0), Vec3(-a * 0.02f, 0, 22), {0, 0, 0}},
        {"right", bind_camera_right, 1, Vec3(a, 0, 0), Vec3(a * 0.02f, 0, 22), {0, 0, 0}},
        {"capped at 8 per second", bind_camera_backward, 100, Vec3(0, 0, 8), Vec3(), {0, 0, 0}},
        {"up does nothing", bind_camera_up, 10, Vec3(), Vec3(0, 0, 22), {0, 0, 0}},
        {"down does nothing", bind_camera_down, 10, Vec3(), Vec3(0, 0, 22), {0, 0, 0}},
        {"tilt clockwise", bind_camera_tilt_cw, 1, Vec3(), rx(r), {r, 0, 0}},
        {"tilt anticlockwise", bind_camera_tilt_ccw, 1, Vec3(), rx(-r), {-r, 0, 0}},
        {"pan clockwise", bind_camera_pan_cw, 1, Vec3(), ry(r), {0, r, 0}},
        {"pan anticlockwise", bind_camera_pan_ccw, 2, Vec3(), ry(-2 * r), {0, -2 * r, 0}},
        {"roll about the line of sight", bind_camera_roll_cw, 1, Vec3(), Vec3(0, 0, 22), {0, 0, r}},
        {"roll back", bind_camera_roll_ccw, 1, Vec3(), Vec3(0, 0, 22), {0, 0, -r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera_base camera;
        bind_letters(camera);
        // One key-down marks the binding held; it stays held through every update because no
        // key-up follows.
        camera.handle_event(key(SDL_KEYDOWN, key_of(c.binding)), 640, 480);
        for (int i = 0; i < c.steps; ++i)
            camera.update();
        expect_near(camera.velocity, c.velocity);
        if (c.position != Vec3())
            expect_near(camera.position, c.position);
        EXPECT_NEAR(camera.angle1, c.angles[0], 1e-6);
        EXPECT_NEAR(camera.angle2, c.angles[1], 1e-6);
        EXPECT_NEAR(camera.angle3, c.angles[2], 1e-6);
        // The whole view is compared with camera_rotation_xyz of the expected angles, so the
        // matrix must be rebuilt on each step that turns the camera.
        const Matrix4x4 expected = camera_rotation_xyz(c.angles[0], c.angles[1], c.angles[2]);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(camera.view.m[i], expected.m[i], 1e-5) << i;
    }
}

TEST(Cameras, ReleasedKeysLetTheCameraSlowDownBySixPercentAStep)
{
    Camera_base camera;
    bind_letters(camera);
    camera.handle_event(key(SDL_KEYDOWN, key_of(bind_camera_forward)), 640, 480);
    camera.update();
    camera.handle_event(key(SDL_KEYUP, key_of(bind_camera_forward)), 640, 480);
    // The key-up clears the held flag before the first damped step.
    EXPECT_FALSE(camera.held.any());
    // Damping 3 over a step of 0.02 takes 6 percent off, so each update leaves 0.94 of the speed
    // before it.
    float speed = camera.velocity.length();
    for (int i = 0; i < 5; ++i) {
        camera.update();
        EXPECT_NEAR(camera.velocity.length(), speed * 0.94f, 1e-6);
        speed = camera.velocity.length();
    }
}

TEST(Cameras, ATurnKeepsTheEyeOnItsCircleAndAnHugeAngleStartsAgain)
{
    Camera_base camera;
    bind_letters(camera);
    // set blanks the bindings, so the letters are bound again after it.
    camera.set(3, 4, 12, 0, 0, 0, 8, 12, 3);
    bind_letters(camera);
    camera.handle_event(key(SDL_KEYDOWN, key_of(bind_camera_pan_cw)), 640, 480);
    // Position (3, 4, 12) has length 13, and fifty panning steps must keep the eye on that sphere
    // about the origin.
    for (int i = 0; i < 50; ++i)
        camera.update();
    EXPECT_NEAR(camera.position.length(), 13.0f, 1e-3);

    // An angle far out of range is set back to 0 on the next update rather than wrapped.
    camera.angle1 = 1000.5f;
    camera.update();
    EXPECT_EQ(camera.angle1, 0.0f);
}

TEST(Cameras, OnlyKeyBindingsSteer)
{
    Camera_base camera;
    // Mouse and joystick bindings, even when their own events arrive, mark nothing held, so the
    // camera stays at its start.
    camera.bindings[camera_index(bind_camera_forward)] = InputEvent::from_device(SDL_MOUSEBUTTONDOWN, 1, 0);
    camera.bindings[camera_index(bind_camera_backward)] = InputEvent::from_device(SDL_JOYBUTTONDOWN, 0, 0);
    camera.handle_event(button(SDL_MOUSEBUTTONDOWN, 1), 640, 480);
    SDL_Event joy{};
    joy.type = SDL_JOYBUTTONDOWN;
    joy.jbutton.type = SDL_JOYBUTTONDOWN;
    camera.handle_event(joy, 640, 480);
    camera.update();
    EXPECT_FALSE(camera.held.any());
    EXPECT_EQ(camera.position, Vec3(0, 0, 22));
}

TEST(Cameras, MouseLookTurnsWithoutRollAndPinsThePitch)
{
    Recording_Input_Mode input;
    Camera_FPS camera(input);
    // 100 pixels to the right turn angle1 by -0.5, which is 0.005 radians per pixel with the sign
    // flipped.
    camera.handle_event(motion(0, 0, 100, 0), 640, 480);
    EXPECT_NEAR(camera.angle1, -0.5f, 1e-6);
    EXPECT_EQ(camera.angle2, 0.0f);
    // 1000 pixels down would be -5 radians, but the pitch stops at -pi/2; the 3000 pixels up from
    // there stop at +pi/2.
    camera.handle_event(motion(0, 0, 0, 1000), 640, 480);
    EXPECT_NEAR(camera.angle2, -pi / 2, 1e-6);
    camera.handle_event(motion(0, 0, 0, -3000), 640, 480);
    EXPECT_NEAR(camera.angle2, pi / 2, 1e-6);
    // The view is yaw then pitch with no angle3 term, so mouse look never rolls.
    const Matrix4x4 expected = rotation_matrix_y(camera.angle1) * rotation_matrix_x(camera.angle2);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera.view.m[i], expected.m[i], 1e-6) << i;

    // A huge yaw is reset to 0 by the next motion.
    camera.angle1 = 9999.9f;
    camera.handle_event(motion(0, 0, -100, 0), 640, 480);
    EXPECT_EQ(camera.angle1, 0.0f);
}

TEST(Cameras, TheRightButtonSwitchesLookModeOnItsPress)
{
    Recording_Input_Mode input;
    Camera_FPS_toggle camera(input);
    EXPECT_FALSE(camera.look_mode);
    camera.handle_event(motion(0, 0, 100, 50), 640, 480);
    // Motion before the first right-button press changes nothing.
    EXPECT_EQ(camera.angle1, 0.0f) << "no mouse look while it is off";

    camera.handle_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), 640, 480);
    EXPECT_TRUE(camera.look_mode);
    // Button-ups and other buttons are ignored; only a right-button press flips the mode.
    camera.handle_event(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), 640, 480);
    EXPECT_TRUE(camera.look_mode) << "the release does not switch it back";
    camera.handle_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 640, 480);
    EXPECT_TRUE(camera.look_mode);

    camera.handle_event(motion(0, 0, 100, 50), 640, 480);
    // In look mode the scale matches plain mouse look: 50 pixels down give -0.25.
    EXPECT_NEAR(camera.angle1, -0.5f, 1e-6);
    EXPECT_NEAR(camera.angle2, -0.25f, 1e-6);

    camera.handle_event(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), 640, 480);
    EXPECT_FALSE(camera.look_mode);
}

TEST(Cameras, TheBorderCameraFollowsWhereTheMouseStands)
{
    struct Case { const char* name; int x, y, yrel; float angle1, angle2; };
    // The angles follow the absolute mouse position in a 640 x 480 window. The centre looks
    // straight ahead, the left and right edges reach about plus and minus pi of yaw, and the top
    // reaches about pi/2 of pitch. The bottom case adds 10 pixels of downward motion, 0.05 past
    // -pi/2 at 0.005 each.
    const Case cases[] = {
        {"centre", 320, 240, 0, 0.0f, 0.0f},
        {"left edge: half a turn", 0, 240, 0, 3.1415f, 0.0f},
        {"right edge", 640, 240, 0, -3.1415f, 0.0f},
        {"top edge: a quarter turn up", 320, 0, 0, 0.0f, 3.1415f / 2},
        {"bottom edge, moving down", 320, 480, 10, 0.0f, -3.1415f / 2 - 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Input_Mode input;
        Camera_BorderPush camera(input);
        camera.handle_event(motion(c.x, c.y, 0, c.yrel), 640, 480);
        EXPECT_NEAR(camera.angle1, c.angle1, 1e-4);
        EXPECT_NEAR(camera.angle2, c.angle2, 1e-4);
    }
}

// A function-pointer maker lets one table hold the three camera types behind Camera_base.
template <class Camera>
std::unique_ptr<Camera_base> make_camera(Input_Mode& input)
{
    return std::make_unique<Camera>(input);
}

TEST(Cameras, MouseCamerasHoldTheGrabThroughTheInputModeWhileTheyLive)
{
    struct Case { const char* name; std::unique_ptr<Camera_base> (*make)(Input_Mode&); };
    const Case cases[] = {
        {"mouse look", make_camera<Camera_FPS>},
        {"look toggle", make_camera<Camera_FPS_toggle>},
        {"border", make_camera<Camera_BorderPush>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Input_Mode input;
        {
            const std::unique_ptr<Camera_base> camera = c.make(input);
            // Constructing a camera grabs the input once; the recorder keeps one entry per call.
            EXPECT_EQ(input.grabs, std::vector<bool>{true});
            // A right press, a motion and Escape must neither release nor grab again.
            for (const SDL_Event& e : {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), motion(10, 10, 5, 5),
                                       key(SDL_KEYDOWN, SDLK_ESCAPE)})
                camera->handle_event(e, 640, 480);
            EXPECT_EQ(input.grabs, std::vector<bool>{true}) << "looking and its toggle keep the grab";
        }
        // Leaving the inner block destroys the camera, which adds the release; no key-repeat call
        // is made at any point.
        EXPECT_EQ(input.grabs, (std::vector<bool>{true, false})) << "released at the camera's end";
        EXPECT_TRUE(input.repeats.empty());
    }
}
