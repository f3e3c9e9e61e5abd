#pragma once
// imgui::Gui: the immediate-mode menu system drawn over the game. It keeps a stack of menus
// (the last is the top one); every drawn frame each menu runs once, drawing its panel and items,
// and only the top menu sees the frame's event, one queued SDL event per frame, oldest first.
// The Gui fades in and out as a whole, slides its menus in from the lower left while fading in,
// and shows a tooltip for the hovered item. Menus read it through its accessors; from outside
// it changes only through its functions: shown or hidden, the window's size and events, the
// stack, and the items' tooltip and scroll state.

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui_Draw.h"
#include "gui/Gui_Tooltip.h"
#include "gui/Menu_Sounds.h"

struct Binding_Set;
class Input_Mode;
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
    virtual void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event);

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

    // The start of a menu's frame: the item height becomes two lines of the menu font. Returns
    // the line height.
    int begin_frame(const Gui& gui);
    // The left edge of a menu that slides in from the right as it fades in (out as it fades out).
    int slid_in_from_right(const Gui& gui, int x) const;
    // The top of a menu that slides in from below as it fades in.
    int slid_in_from_below(const Gui& gui, int y) const;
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
    // Draws with `font` through `gfx`, plays `sounds`, and switches key repeat through `input`.
    // Starts shown (key repeat on) but transparent, with an empty stack.
    Gui(glFont& font, Gui_Draw& gfx, Menu_Sounds& sounds, Input_Mode& input);
    virtual ~Gui() = default;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Once per drawn frame, in 2D mode.
    virtual void run();
    // Once per logic step.
    virtual void update();

    // Shown, the menus fade in and take events, and keys repeat (500 ms, then every 30 ms).
    // Hidden, they fade out, events are dropped, and keys do not repeat (a game's keys).
    void show();
    void hide();
    bool is_visible() const { return visible_ != 0; }

    // The window's size in pixels, handed over by the window before each frame.
    void set_window_size(int32_t width, int32_t height);
    // Queues an event for a later frame, its mouse y already upwards (forward_event_to_menus
    // hands every event over this way). A mouse motion right after a queued one with the same
    // buttons replaces it, so a burst of motion never leaves the menus reacting late.
    void queue_event(const SDL_Event& event);

    void push(Menu_base* menu) { stack_.push_back(menu); }
    void pop()
    {
        if (!stack_.empty())
            stack_.pop_back();
    }
    // Pushes the menu, taking it out of the stack first where it is already.
    void move_to_top(Menu_base* menu);
    // The top menu; null with an empty stack.
    Menu_base* top() const { return stack_.empty() ? nullptr : stack_.back(); }
    // Bottom first.
    const std::vector<Menu_base*>& stack() const { return stack_; }

    // What the menus read in a frame.
    float alpha() const { return alpha_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    glFont& font() const { return *font_; }
    Gui_Draw& gfx() const { return *gfx_; }
    // Events not yet handled, newest first.
    const std::vector<SDL_Event>& queued() const { return queue_; }
    // The anchor marker is being dragged.
    bool dragging_anchor() const { return dragging_ != 0; }
    const Gui_Tooltip& tooltip() const { return tooltip_; }

    // The tooltip of the hovered item at (x, y); an empty text clears it. It belongs to the top
    // menu: the menus under it set none, and it goes when another menu comes on top.
    void set_tooltip(const std::string& text, int x, int y);
    // The same where the tooltip is now.
    void set_tooltip(const std::string& text) { set_tooltip(text, tooltip_.x, tooltip_.y); }
    // The drag state of the scroll bar on screen (scroll_box keeps it here between frames).
    Scroll_Drag& scroll_drag() { return scroll_; }

    // The current profile's current binding set (the menu keys are records 22 to 26).
    Binding_Set& bindings() const;
    // Whether the key event is a press (or release) matching that binding record.
    bool key_matches(const SDL_Event& event, uint8_t type, int record) const;
    void play(int entry) { sounds_->play(entry); }

    // Sets the fade at once (tests start from a Gui shown in full or part-way in).
    void set_fade(float alpha) { alpha_ = alpha; }
    // Draws through another Gui_Draw from the next frame on.
    void use_draw(Gui_Draw& gfx) { gfx_ = &gfx; }

private:
    void draw_pointer();

    float alpha_ = 0.0f;
    uint8_t dragging_ = 0;
    std::vector<SDL_Event> queue_; // newest first
    uint8_t visible_ = 1;
    glFont* font_;
    std::vector<Menu_base*> stack_;
    SDL_Event current_{};
    Gui_Tooltip tooltip_;
    const Menu_base* running_ = nullptr; // the menu whose run is under way
    Scroll_Drag scroll_;
    int32_t width_ = 640, height_ = 480;
    Gui_Draw* gfx_;
    Menu_Sounds* sounds_;
    Input_Mode* input_;
};

} // namespace imgui
