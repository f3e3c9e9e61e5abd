#pragma once
// Camera_base: the free camera of the world, steered by the 12 camera bindings of the binding
// set (keys only). The mouse cameras derive from it.

#include <bitset>

#include <SDL.h>

#include "base/Matrix4x4.h"
#include "base/Vec3.h"
#include "input/Binding_Set.h"
#include "input/InputEvent.h"
#include "input/Input_Mode.h"

// A camera's bindings are the binding set's camera records, in their order.
constexpr int camera_index(int binding) { return binding - binding_camera_first; }
constexpr int camera_binding_count = binding_camera_count;

class Camera_base {
public:
    // Identity view, at rest, no bindings; placed at (0, 0, 22) looking down -z.
    Camera_base();
    virtual ~Camera_base() = default;
    Camera_base(const Camera_base&) = delete;
    Camera_base& operator=(const Camera_base&) = delete;

    // Position in world units, angles in degrees, and the motion parameters. Blanks the
    // bindings and stops the camera; the held flags stay.
    virtual void set(float x, float y, float z, float angle1_degrees, float angle2_degrees, float angle3_degrees,
                     float max_speed, float rate, float damping);
    // Once per logic step: moves and turns by the held bindings.
    virtual void update();
    // The view transform, once per frame: the inverse of the view's rotation, then the eye's
    // position moved to the origin.
    virtual void apply();
    // Key presses and releases of the camera bindings; other events change nothing.
    virtual void handle_event(const SDL_Event& event, int window_width, int window_height);
    // Drawn in the 2D pass.
    virtual void draw_overlay(int window_width, int window_height);

    Vec3 position;
    std::bitset<camera_binding_count> held;
    InputEvent bindings[camera_binding_count] = {};
    Matrix4x4 view = Matrix4x4::identity(); // row-major; the rotation of the view
    Vec3 velocity;                          // world units per second
    float angle1 = 0.0f;                    // radians
    float angle2 = 0.0f;
    float angle3 = 0.0f;
    float max_speed = 0.0f;
    float rate = 0.0f;
    float damping = 0.0f;
};

// The standard motion parameters every camera is given: maximum speed, rate and damping.
constexpr float camera_max_speed = 8.0f;
constexpr float camera_rate = 12.0f;
constexpr float camera_damping = 3.0f;

// Rx(a1) Ry(a2) Rz(a3), angles in radians.
Matrix4x4 camera_rotation_xyz(float angle1, float angle2, float angle3);
// Ry(a1) Rx(a2): the mouse cameras' view without roll.
Matrix4x4 camera_rotation_look(float angle1, float angle2);

// The mouse cameras' hold on the input: grabbed (the pointer hidden) through the Input_Mode
// while it lives, released at its end.
class Input_Grab {
public:
    explicit Input_Grab(Input_Mode& input) : input_(input) { input_.grab_input(true); }
    ~Input_Grab() { input_.grab_input(false); }
    Input_Grab(const Input_Grab&) = delete;
    Input_Grab& operator=(const Input_Grab&) = delete;

private:
    Input_Mode& input_;
};

// Shows or hides the pointer, leaving the grab as it is (the look toggle's pointer).
void camera_show_cursor(bool show);
