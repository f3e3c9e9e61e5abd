// The game window with its widget menu system.
#include "gui/Sdl_Glm.h"

#include "gui/Menu_Input.h"

Sdl_Glm::Sdl_Glm(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& caption_text, bool full,
                 int32_t multisample_count)
    : Sdl_Gl_Window(x, y, w, h, caption_text, full, multisample_count)
{
    menu_system.set_frame(static_cast<float>(position_x), static_cast<float>(position_y), static_cast<float>(width),
                          static_cast<float>(height), caption);
    SDL_EnableUNICODE(1); // the menus' text inputs take the typed characters
}

void Sdl_Glm::handle_event(SDL_Event& e)
{
    Sdl_Gl_Window::handle_event(e);
    // The boxes centre themselves in the window as it is now.
    if (e.type == SDL_VIDEORESIZE) {
        menu_system.w = static_cast<float>(width);
        menu_system.h = static_cast<float>(height);
    }
    forward_event_to_menus(e, height, &menu_system, menu_gui);
}
