#pragma once
// The keys every menu shares beyond its bindings: Escape on the raw key press and the pause key.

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

} // namespace imgui
