#pragma once
// Camera_BorderPush: the camera whose view follows where the mouse stands in the window: a full
// turn across the width, half a turn across the height.

#include "render/Camera_base.h"

class Camera_BorderPush : public Camera_base {
public:
    // At (0, 0, 22); grabs the input through the Input_Mode until its end.
    explicit Camera_BorderPush(Input_Mode& input);

    void handle_event(const SDL_Event& event, int window_width, int window_height) override;

private:
    Input_Grab grab_;
};
