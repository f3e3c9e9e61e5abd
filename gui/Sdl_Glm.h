#pragma once
// Sdl_Glm: the game window with its widget menu system. It hands every event, after its own
// handling, to the menus (forward_event_to_menus): the widget boxes, then the immediate-mode Gui
// that its owner connects.

#include <cstdint>
#include <string>

#include <SDL.h>

#include "gui/Glm_Menu_System.h"
#include "render/Sdl_Gl_Window.h"

namespace imgui {
class Gui;
}

class Sdl_Glm : public Sdl_Gl_Window {
public:
    Sdl_Glm(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption, bool fullscreen,
            int32_t multisample_count);

    // The window's own handling, then the menus.
    void handle_event(SDL_Event& event) override;

    Glm_Menu_System menu_system;
    // The immediate-mode menus, fed after the boxes; null until the owner connects them.
    imgui::Gui* menu_gui = nullptr;
};
