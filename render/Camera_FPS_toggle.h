#pragma once
// Camera_FPS_toggle: the mouse-look camera whose look mode the right mouse button switches on
// and off; the pointer shows while look mode is off.

#include "render/Camera_FPS.h"

class Camera_FPS_toggle : public Camera_FPS {
public:
    // Look mode off, the pointer shown (the input stays grabbed).
    explicit Camera_FPS_toggle(Input_Mode& input);

    void handle_event(const SDL_Event& event, int window_width, int window_height) override;
    // The crosshair while look mode is on.
    void draw_overlay(int window_width, int window_height) override;

    bool look_mode = false;
    InputEvent toggle_binding; // pressing the right mouse button
};
