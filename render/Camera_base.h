#pragma once
// Camera_base: the free camera of the world, steered by the 12 camera bindings.
// Incomplete by design: it places the view where it is set, but does not move yet (no keys,
// no steps).

#include <SDL.h>

#include "app/base/Matrix4x4.h"
#include "app/base/Vec3.h"
#include "input/InputEvent.h"

class Camera_base {
public:
    virtual ~Camera_base() = default;

    // Position in world units, angles in degrees, and the motion parameters.
    virtual void set(float x, float y, float z, float angle1, float angle2, float angle3, float max_speed, float rate,
                     float damping)
    {
        position = Vec3(x, y, z);
        angles = Vec3(angle1, angle2, angle3);
        this->max_speed = max_speed;
        this->rate = rate;
        this->damping = damping;
        view = view_rotation(angles);
    }
    // Once per logic step.
    virtual void update() {}
    // The view transform, once per frame: the inverse of the view's rotation, then the eye's
    // position moved to the origin.
    virtual void apply();
    virtual void handle_event(const SDL_Event& event, int window_width, int window_height)
    {
        (void)event; (void)window_width; (void)window_height;
    }
    // Drawn in the 2D pass.
    virtual void draw_overlay(int window_width, int window_height) { (void)window_width; (void)window_height; }

    // The rotation of angles given in degrees: Rx(angle 1) Ry(angle 2) Rz(angle 3).
    static Matrix4x4 view_rotation(const Vec3& degrees);

    Vec3 position;
    Vec3 angles; // degrees as given to set
    Matrix4x4 view = Matrix4x4::identity(); // row-major; the rotation of the view
    InputEvent bindings[12] = {};
    float max_speed = 0.0f;
    float rate = 0.0f;
    float damping = 0.0f;
};
