#pragma once
// Sdl_Glm: the game window with its widget menu system, to which it hands every event with the
// mouse y turned to OpenGL's bottom-up convention.

#include <cstdint>
#include <functional>
#include <string>

#include <SDL.h>

#include "gui/Glm_Menu_System.h"
#include "render/Sdl_Gl_Window.h"

class Sdl_Glm : public Sdl_Gl_Window {
public:
    Sdl_Glm(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption, bool fullscreen,
            int32_t multisample_count);

    // The window's own handling, then the widget menus with the mouse y turned upwards.
    void handle_event(SDL_Event& event) override;

    Glm_Menu_System menu_system;
};

// Runs the handler with the event's mouse y replaced by height - 1 - y, then puts the event's own
// y back (a handler that consumes the event sets its type to 0, and that stays). Only mouse
// motion and button events carry a y; others reach the handler unchanged (the same two bytes
// hold other data in them, such as the width of a resize).
void with_upward_mouse_y(SDL_Event& event, int32_t window_height, const std::function<void(SDL_Event&)>& handler);
