#pragma once
// The keys every menu shares beyond its bindings: Escape on the raw key press (leaving the menu),
// and the hot item wrapping past either end of a menu's ids.

#include <cstdint>

#include <SDL_events.h>

#include "gui/Gui.h"
#include "input/Binding_Set.h"

namespace imgui {

// Escape is tested on the raw key press, whatever the bindings.
inline bool escape_pressed(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
}

// The pause key: the binding's key (record 27) or the keyboard's Pause key, pressed.
inline bool pause_pressed(const Gui& gui, const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN &&
           (event.key.keysym.sym == SDLK_PAUSE || gui.key_matches(event, SDL_KEYDOWN, bind_pause));
}

// Escape leaves the top menu: the back sound, the event used up, the menu popped. True when it did.
inline bool pop_on_escape(Gui& gui, SDL_Event& event)
{
    if (!escape_pressed(event))
        return false;
    gui.play(sound_menu_back);
    event.type = 0;
    gui.pop();
    return true;
}

// Below 0 the hot item becomes the last of the count ids, at count or above it becomes 0.
inline void wrap_hot_item(int32_t& hot, int count)
{
    if (hot < 0)
        hot = count - 1;
    else if (hot >= count)
        hot = 0;
}

} // namespace imgui
