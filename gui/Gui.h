#pragma once
// imgui::Gui: the immediate-mode menu system drawn over the game. It keeps a stack of menus
// (the last is the top one); every drawn frame each menu runs once, drawing its panel and items,
// and only the top menu sees the frame's event, one queued SDL event per frame, oldest first.
// The Gui fades in and out as a whole, slides its menus in from the lower left while fading in,
// and shows a tooltip for the hovered item. In a window smaller than the layout's size each menu
// is drawn scaled down in a layer of its own, the pointer's events mapped into it. Menus read it through its accessors; from outside
// it changes only through its functions: shown or hidden, what the window hands over each frame
// (its size, the stored menu anchor and the binding set), events, the stack, and the items'
// tooltip and scroll state. Pushing a menu makes the one below it inactive; popping one makes
// it inactive too.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui_Draw.h"
#include "gui/Gui_Tooltip.h"
#include "gui/Menu_Sounds.h"

struct Binding_Set;
class Input_Mode;
class glFont;

// The small animation state of one menu item, kept by its menu from frame to frame.
struct Menu_Widget_State {
    float offset = 0.0f;     // the hover slide, 0 to 5 pixels
    float brightness = 0.5f;
    std::vector<Menu_Widget_State> options; // one per option of a selector
    uint8_t pressed = 0;
    uint8_t hot = 0;
    uint8_t pointer_over = 0; // a list entry under the pointer since its last motion or press
};

// A selector's list: open or not, how far it shows, and the option its own highlight is on
// (the choice changes only when that option is chosen).
struct Menu_List_State {
    uint8_t is_open = 0;
    float open = 0.0f; // the list's opening, 0 to 1
    int32_t highlight = 0;
};

namespace imgui {

class Gui;
class Kept_Clear_Drawing;

// The root of every menu. Menus are members of the objects that push them (the Menu_Flow and
// the like), live as long as the Gui and are never deleted through this base.
class Menu_base {
public:
    // Once per logic step: fades towards visible while active.
    virtual void update();
    // Once per frame: draws the menu at the anchor (x, y) and reacts to the event (type 0: none).
    virtual void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event);

    uint8_t active = 0; // the top menu while the Gui is shown (the Gui's stack sets it)
    int32_t content_width = 5;
    int32_t item_height = 5;
    int32_t panel_width = 5;
    int32_t panel_height = 5;
    float alpha = 0.0f;
    int32_t hot = 0; // the id of the highlighted item
    // The items of the last frame (their ids run from 0 to item_count - 1), the key of each id
    // (its label, so that an item keeps its state when items before it come and go) and the
    // states by key. Menu_Frame keeps them.
    int32_t item_count = 0;
    std::vector<std::string> item_keys;
    std::map<std::string, Menu_Widget_State> item_states;
    std::map<std::string, Menu_List_State> lists; // by the selector's key
    std::string open_list; // the key of the selector whose list is open; empty: none
    bool dragging_panel = false; // the title bar is being dragged

    // The state of item `id` of the last frame.
    Menu_Widget_State& item_state(int id);
    const Menu_List_State* list_of(int id) const;
    // Closes every list (the menu is no longer the top one).
    void close_lists();

protected:
    ~Menu_base() = default;

    // The left edge of a menu that slides in from the right as it fades in (out as it fades out).
    int slid_in_from_right(const Gui& gui, int x) const;
    // The top of a menu that slides in from below as it fades in.
    int slid_in_from_below(const Gui& gui, int y) const;
};

class Menu_vertical_base : public Menu_base {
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

    // What the window hands over before each frame: its size in pixels, the stored menu anchor
    // (the menus' upper left corner, y upwards; -1 where it was never placed) and the binding
    // set whose menu keys the menus follow. The Gui writes the anchor when the player drags it,
    // when it is first placed and when the window's height changes (it keeps its distance from
    // the top, within the window); a window too narrow for it shows the menus at the default x
    // without changing it, so they come back where they were once the window is wide again.
    void set_window(int32_t width, int32_t height, int32_t& anchor_x, int32_t& anchor_y, Binding_Set& bindings);
    // Queues an event for a later frame, its mouse y already upwards (forward_event_to_menus
    // hands every event over this way). A mouse motion right after a queued one with the same
    // buttons replaces it, so a burst of motion never leaves the menus reacting late.
    void queue_event(const SDL_Event& event);

    // The menu goes on top, active while the Gui shows; the one below becomes inactive.
    void push(Menu_base* menu);
    // The top menu leaves the stack and becomes inactive.
    void pop();
    // Takes the menu out of the stack wherever it is; it becomes inactive.
    void remove(Menu_base* menu);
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
    // Where the menus are anchored in this frame, before the fade moves them (within the window).
    int32_t anchor_x() const { return shown_x_; }
    int32_t anchor_y() const { return shown_y_; }
    // The window height the stored anchor was last placed in (0: not yet). The anchor counts
    // upwards from the window's bottom; in a window of another height it moves with the top,
    // so that the menus keep their distance from the window's top edge. A new Gui for the next
    // run of the program takes the height over from the last one.
    int32_t anchor_height() const { return placed_height_; }
    void set_anchor_height(int32_t height) { placed_height_ = height; }
    // Moves the menus by (dx, dy) from where they show now, and stores the new place (a menu
    // drawn scaled gives its own pixels: the menus move as far as the pointer did).
    void move_anchor(int dx, int dy);
    // The scale of the menus: in a window narrower or lower than the layout's size every menu
    // is drawn smaller, its anchor where it was, in its own layer, as much as the window is
    // smaller (the pointer's events reach it mapped into the layer); 1 from the layout's size up.
    float menu_scale() const;
    // The window's edges (left, bottom, right, top) in the pixels of the menu being run: what a
    // menu places beside itself stays within them.
    Tooltip_Place window_in_layer() const;
    const Gui_Tooltip& tooltip() const { return tooltip_; }

    // The tooltip of the hovered item at (x, y); an empty text clears it. It belongs to the top
    // menu: the menus under it set none, and it goes when another menu comes on top.
    void set_tooltip(const std::string& text, int x, int y);
    // The tooltip of an item highlighted by the keys, beside the item's box (left, bottom,
    // right, top): right of it, or above it for an item of a row, always inside the window.
    void set_tooltip_beside(const std::string& text, const Tooltip_Place& item);
    // Moves the tooltip shown beside an item with that item (a menu sliding in or dragged); a
    // tooltip of another text, or one at the pointer, stays as it is.
    void follow_tooltip(const std::string& text, const Tooltip_Place& item);
    // Something the top menu drew in this frame that the tooltip must not cover (an item, an
    // open list, a panel's text); from the menus under it, nothing is kept.
    void keep_clear(const Screen_Box& box);
    // The drag state of the scroll bar on screen (scroll_box keeps it here between frames).
    Scroll_Drag& scroll_drag() { return scroll_; }

    // Whether the key event is a press (or release) matching that binding record.
    bool key_matches(const SDL_Event& event, uint8_t type, int record) const;
    void play(int entry) { sounds_->play(entry); }

    // Sets the fade at once (tests start from a Gui shown in full or part-way in).
    void set_fade(float alpha) { alpha_ = alpha; }
    // Draws through another Gui_Draw from the next frame on.
    void use_draw(Gui_Draw& gfx) { gfx_ = &gfx; }

    // The size the menus are laid out for; a smaller window shows them scaled.
    static constexpr int32_t layout_width = 1088, layout_height = 836;
    // Lays the menus out for windows of another size (tests of a menu's layout in a window of
    // their own size give that size: the menus then show at their own scale).
    void set_layout_size(int32_t width, int32_t height)
    {
        layout_width_ = width;
        layout_height_ = height;
    }

private:
    friend class Kept_Clear_Drawing; // draws through its own Gui_Draw for a while
    void draw_pointer();
    // Runs the menu in its layer: drawn scaled with its anchor at (x, y) in the window, its event
    // mapped into the layer.
    void run_menu(Menu_base& menu, int x, int y, SDL_Event& event);
    // From the layer of the menu being run to the window, and back.
    int to_window(int v) const;
    Tooltip_Place to_window(const Tooltip_Place& place) const;
    void to_layer(SDL_Event& event) const;
    // The anchor of this frame from the stored one: placed where it never was, the default place
    // where the window is too small for it.
    void place_anchor();

    float alpha_ = 0.0f;
    uint8_t dragging_ = 0;
    std::vector<SDL_Event> queue_; // newest first
    uint8_t visible_ = 1;
    glFont* font_;
    std::vector<Menu_base*> stack_;
    SDL_Event current_{};
    Gui_Tooltip tooltip_;
    std::vector<Screen_Box> kept_clear_;
    const Menu_base* running_ = nullptr; // the menu whose run is under way
    Scroll_Drag scroll_;
    int32_t width_ = 640, height_ = 480;
    int32_t own_x_ = -1, own_y_ = -1; // the anchor until the window hands one over
    int32_t* anchor_x_ = &own_x_;
    int32_t* anchor_y_ = &own_y_;
    int32_t shown_x_ = 40, shown_y_ = 440;
    int32_t layout_width_ = layout_width, layout_height_ = layout_height;
    int32_t placed_height_ = 0; // the window height the anchor was last placed in; 0 none yet
    // The layer of the menu being run: scaled by layer_scale_ about the window's lower left corner.
    bool in_layer_ = false;
    float layer_scale_ = 1.0f;
    Binding_Set* bindings_ = nullptr;
    Gui_Draw* gfx_;
    Menu_Sounds* sounds_;
    Input_Mode* input_;
};

// While it lives, what a menu draws through the Gui is kept clear of the tooltip as one box (a
// panel's text, a picture).
class Kept_Clear_Drawing {
public:
    explicit Kept_Clear_Drawing(Gui& gui);
    ~Kept_Clear_Drawing();
    Kept_Clear_Drawing(const Kept_Clear_Drawing&) = delete;
    Kept_Clear_Drawing& operator=(const Kept_Clear_Drawing&) = delete;

private:
    Gui& gui_;
    Gui_Draw* outer_;
    Bounding_Draw bounds_;
};

} // namespace imgui
