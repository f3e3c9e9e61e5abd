#pragma once
// Camera_base: the free camera of the world, steered by the 12 camera bindings.
// Incomplete by design: it keeps what it is given but does not move or transform the view yet.

#include <SDL.h>

#include "app/Vec3.h"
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
    }
    // Once per logic step.
    virtual void update() {}
    // The view transform, once per frame.
    virtual void apply() {}
    virtual void handle_event(const SDL_Event& event, int window_width, int window_height)
    {
        (void)event; (void)window_width; (void)window_height;
    }
    // Drawn in the 2D pass.
    virtual void draw_overlay(int window_width, int window_height) { (void)window_width; (void)window_height; }

    Vec3 position;
    Vec3 angles; // degrees as given to set
    InputEvent bindings[12] = {};
    float max_speed = 0.0f;
    float rate = 0.0f;
    float damping = 0.0f;
};
