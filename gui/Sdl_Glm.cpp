// The game window with its widget menu system.
#include "gui/Sdl_Glm.h"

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
    with_upward_mouse_y(e, height, [this](SDL_Event& flipped) { menu_system.handle_event(flipped); });
}

void with_upward_mouse_y(SDL_Event& e, int32_t window_height, const std::function<void(SDL_Event&)>& handler)
{
    Uint16* y = nullptr;
    if (e.type == SDL_MOUSEMOTION)
        y = &e.motion.y;
    else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
        y = &e.button.y;
    if (!y) {
        handler(e);
        return;
    }
    const Uint16 saved = *y;
    *y = static_cast<Uint16>(window_height - 1 - saved);
    handler(e);
    // A consumed event has type 0, which no longer names the field: the y goes back by address.
    *y = saved;
}
