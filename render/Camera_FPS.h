#pragma once
// Camera_FPS: the camera with mouse look; it grabs the input (the pointer hidden) through the
// given Input_Mode while it lives and draws a crosshair.

#include "render/Camera_base.h"

class Camera_FPS : public Camera_base {
public:
    // At (0, 0, 20); grabs the input until its end.
    explicit Camera_FPS(Input_Mode& input);

    // The camera keys, then mouse motion turns the view (no roll).
    void handle_event(const SDL_Event& event, int window_width, int window_height) override;
    void draw_overlay(int window_width, int window_height) override;

protected:
    void look(const SDL_Event& event);

private:
    Input_Grab grab_;
};

// The crosshair in the middle of a window of the given size, in the 2D pass.
void draw_crosshair(int window_width, int window_height);
