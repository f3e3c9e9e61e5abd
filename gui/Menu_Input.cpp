// The menus' input path and the binding set of their keys.
#include "gui/Menu_Input.h"

#include <algorithm>

#include "settings/Player_Profile.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Gui.h"

void forward_event_to_menus(SDL_Event& event, int32_t window_height, Glm_Menu_System* boxes, imgui::Gui* gui)
{
    with_upward_mouse_y(event, window_height, [boxes, gui](SDL_Event& upward) {
        if (boxes)
            boxes->handle_event(upward);
        if (gui && gui->is_visible())
            gui->queue_event(upward);
    });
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

Binding_Set& menu_binding_set(Player_Profile& profile)
{
    return profile.binding_sets[std::clamp(profile.current_binding_set_index, 0, binding_set_count - 1)];
}
