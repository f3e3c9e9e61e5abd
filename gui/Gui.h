#pragma once
// imgui::Gui: the menu system of the world with its stack of menus, drawn over the game.
// Incomplete by design: it has no menus yet; it counts as shown, as the menus are at start.

#include <SDL.h>

struct Globals;

namespace imgui {

class Gui {
public:
    explicit Gui(Globals& globals) : globals(globals) {}

    // Once per logic step.
    void update() {}
    // Once per frame: the menus of the stack, drawn with the menu font.
    void run() {}
    bool is_visible() const { return visible; }

    Globals& globals;
    bool visible = true;
};

// Hands an SDL event to the menus while they are shown.
inline void forward_event_to_gui(Gui& gui, const SDL_Event& event)
{
    (void)gui;
    (void)event;
}

} // namespace imgui
