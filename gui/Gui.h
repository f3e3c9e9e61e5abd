#pragma once
// imgui::Gui: the immediate-mode menu system drawn over the game. It keeps a stack of menus
// (the last is the top one); every drawn frame each menu runs once, drawing its panel and items,
// and only the top menu sees the frame's event, one queued SDL event per frame, oldest first.
// The Gui fades in and out as a whole, slides its menus in from the lower left while fading in,
// and shows a tooltip for the hovered item.

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "gui/Gui_Draw.h"
#include "gui/Gui_Tooltip.h"
#include "gui/Menu_Sounds.h"

struct Binding_Set;
struct Globals;
class glFont;

namespace imgui {

class Gui;

// The root of every menu. Menus are members of the objects that push them (the Menu_Flow and
// the like), live as long as the Gui and are never deleted through this base.
class Menu_base {
public:
    // Once per logic step: fades towards visible while active.
    virtual void update();
    // Once per frame: draws the menu at the anchor (x, y) and reacts to the event (type 0: none).
    virtual void run(Gui* gui, float alpha, int x, int y, SDL_Event* event);

    // Up/down move hot by 1, left/right by 6 within a grid of 12 items.
    void navigate_grid(Gui& gui, SDL_Event& event);

    uint8_t active = 0; // the top menu while the Gui is shown
    int32_t content_width = 5;
    int32_t item_height = 5;
    int32_t panel_width = 5;
    int32_t panel_height = 5;
    float alpha = 0.0f;
    int32_t hot = 0; // the id of the highlighted item

protected:
    ~Menu_base() = default;
};

class Menu_vertical_base : public Menu_base {
public:
    // Up/down releases move hot by one (not clamped: the menu wraps it).
    void navigate(Gui& gui, SDL_Event& event);

protected:
    ~Menu_vertical_base() = default;
};

// The drag state of the one scroll bar on screen.
struct Scroll_Drag {
    uint8_t hovered = 0;
    uint8_t dragging = 0;
    float horizontal = 0.0f;
    float vertical = 0.0f;
};

class Gui {
public:
    // Starts shown but transparent, with key repeat on and an empty stack.
    explicit Gui(Globals& globals);
    virtual ~Gui() = default;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Once per drawn frame, in 2D mode.
    virtual void run();
    // Once per logic step.
    virtual void update();
    bool is_visible() const { return visible != 0; }

    void draw_pointer();
    void push(Menu_base* menu) { stack.push_back(menu); }
    void pop()
    {
        if (!stack.empty())
            stack.pop_back();
    }
    // The current profile's current binding set (the menu keys are records 22 to 26).
    Binding_Set& bindings() const;
    // Whether the key event is a press (or release) matching that binding record.
    bool key_matches(const SDL_Event& event, uint8_t type, int record) const;
    void play(int entry) { sounds->play(entry); }

    float alpha = 0.0f;
    uint8_t dragging = 0;
    std::vector<SDL_Event> queue; // newest first
    uint8_t visible = 1;
    glFont* font = nullptr;
    Globals* shared = nullptr;
    std::vector<Menu_base*> stack;
    SDL_Event current{};
    Gui_Tooltip tooltip;
    Scroll_Drag scroll;
    // The window's size, read from the window at every frame (tests set it).
    int32_t width = 640, height = 480;
    Gui_Draw* gfx = &gl_gui_draw();
    Menu_Sounds* sounds = nullptr;

private:
    std::unique_ptr<Menu_Sounds> own_sounds;
};

// Hands an SDL event to the menus (while they are shown): mouse y turned upwards, queued as the
// newest. A mouse motion right after a queued one with the same buttons replaces it, so a burst
// of motion never leaves the menus reacting late.
void forward_event_to_gui(Gui& gui, const SDL_Event& event);

} // namespace imgui
