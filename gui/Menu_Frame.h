#pragma once
// imgui::Menu_Frame: one menu's frame. A menu makes one at the start of its run and calls its
// items in order; each item is one call that draws it, reacts to the frame's event and returns
// what happened to it. The frame holds what the items share: the event, the highlighted item
// (the menu's hot id), the open selector list, the layout place of the next item and the
// alpha. Items get their ids from the order of the calls, 0 first; their states are kept by
// their labels, so an item keeps its own when items before it come and go. When the frame ends
// the menu's item count is the number of calls made, and a highlight moved past either end
// wraps round to the other. A button or selector:
//   event (item at id)                      | state
//   motion or press over the box            | hot (sound 39 when hot moves here); left button: pressed
//   hot moved here by the keys              | hot, its tooltip beside it
//   menu-select key press while hot         | pressed
//   hot moves elsewhere                     | hot and pressed cleared
//   left release anywhere / select release  | chosen while pressed (sound 40)
// A selector's list opens under the pointer, by a click or by Return, and closes when its row
// loses the highlight or its menu the top of the stack. The keys:
//   event                       | while a selector's list is open    | otherwise
//   Up, Down (menu keys)        | move the list's own highlight      | move the highlight (the frame's, below)
//   Left, Right (menu keys)     | move the list's own highlight      | change the highlighted selector's choice
//   Return (menu select key)    | chooses the list's highlight       | presses the highlighted item
//   Escape                      | closes the list, the choice as it was | the menu's (escape())
// The frame moves the highlight by Up and Down (navigate()) just before its first item, or at
// its end when it has none, unless the menu took the keys first: navigate() with other keys,
// navigate_grid() or leave_up_down(). A release the menu uses up before then moves nothing.
// The items, the open list and what the menu keeps clear (Kept_Clear_Drawing) are the boxes
// the tooltip is placed against.

#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"
#include "gui/Menu_Items.h"

namespace imgui {

class Menu_Frame {
public:
    // The frame of `menu` with the event the Gui handed it; `alpha` is the menu's alpha times
    // the Gui's. The item height becomes two lines of the menu font.
    Menu_Frame(Gui& gui, Menu_base& menu, SDL_Event& event, float alpha);
    // Calls end() unless the menu did.
    ~Menu_Frame();
    // Counts the items, wraps the highlight over them and keeps the open list for the next frame
    // (a menu that reads its highlight after its items ends the frame itself first).
    void end();
    Menu_Frame(const Menu_Frame&) = delete;
    Menu_Frame& operator=(const Menu_Frame&) = delete;

    // The menu's panel, its title bar dragging the menu anchor.
    void panel(int x, int top, int width, int height, const std::string& title);

    // The layout. column: the next items one under the other from (x, y), each `step` below the
    // one before, as wide as the widest of them (`width`, kept by the caller from frame to
    // frame). row: side by side from (x, y), `gap` apart, each as wide as its label. place: the
    // next item alone at (x, y) with its width in `width`; the layout goes on from there.
    void column(int x, int y, int step, int row_height, int& width);
    void row(int x, int y, int gap, int row_height);
    void place(int x, int y, int& width);
    // Where the next item goes, and the height of the last item drawn.
    int next_x() const { return x_; }
    int next_y() const { return y_; }
    int last_y() const { return last_y_; }

    // A button: true in the frame it is chosen (its press released).
    bool button(const std::string& label, const std::string& tooltip = "");
    // A drop-down choice: `choice` is kept within the options; true when it changed. With
    // `option_help`, the tooltip is the help text of the current choice, or, while the list is
    // open, of the option its highlight (moved by the keys or the pointer) is on, beside the list.
    bool selector(const std::string& label, const std::vector<std::string>& options, int& choice,
                  const std::vector<std::string>* option_help = nullptr);
    // A plain text entry (no box), chosen as a button is.
    bool text_item(const std::string& label);
    // An id in the key order for something the menu draws and handles itself; true while it is
    // the highlighted item.
    bool custom_item();
    // Whether the item made last is the highlighted one, and its id.
    bool last_hot() const { return menu_.hot == last_id_; }
    int last_id() const { return last_id_; }

    // Up and Down releases move the highlight by one, round over the items (an open list takes
    // them). The frame does this itself unless the menu calls one of these first.
    void navigate();
    // The same with other keys of the bindings, in place of Up and Down.
    void navigate(int up_record, int down_record);
    // A grid of `count` items in columns of `rows`: Up and Down move by one, Left and Right by a
    // column, staying within the grid.
    void navigate_grid(int rows, int count);
    // The menu moves its highlight itself, or not at all: the frame leaves Up and Down alone.
    void leave_up_down() { up_down_taken_ = true; }
    // Moves the highlight by `step`, round over the items of the last frame.
    void move_hot(int step);
    // Escape pressed and not used by an open list: the back sound, the event used up. True when so.
    bool escape();
    // escape(), and the menu leaves the stack. True when it left.
    bool pop_on_escape();

    Gui& gui;
    SDL_Event& event;
    const float alpha;
    const int line_height;

private:
    struct Item_Box {
        int x, y, width, height;
    };
    Menu_Widget_State& next_state(const std::string& label, int& id);
    Item_Box next_box(int min_width);
    void advance(const Item_Box& box);
    Tooltip_Place tooltip_place(const Item_Box& box, int offset) const;
    void hover_and_press(const Item_Box& box, const std::string& tooltip, int id, Menu_Widget_State& state);
    bool chosen_by_release(const SDL_Event& released, Menu_Widget_State& state);
    void draw_tab(const Item_Box& box, const std::string& label, const Menu_Widget_State& state);
    // The keys on a highlighted selector: the choice moved, the list opened or closed. True when
    // a key acted (its tooltip goes beside the list or the item anew).
    bool selector_keys(int count, int& choice, const Menu_Widget_State& state, Menu_List_State& list);
    // The open list right of the item; its box in `list_box`.
    void selector_list(const Item_Box& box, const std::vector<std::string>& options, int widest, int& choice,
                       Menu_Widget_State& state, Menu_List_State& list, Tooltip_Place& list_box);
    bool list_entry(int x, int y, const std::string& label, bool selected, float list_alpha, SDL_Event& entry_event,
                    Menu_Widget_State& state);
    bool list_takes_key() const;
    // The move of a navigation key's release, used up here: up -1, down +1, left and right
    // -across and +across (0: left and right are no navigation keys); 0 for another event.
    int navigation_step(int up_record, int down_record, int across);

    Menu_base& menu_;
    int next_id_ = 0;
    int last_id_ = -1;
    std::string open_before_; // the key of the open list of the last frame
    std::string open_now_;
    std::map<std::string, int> labels_seen_; // how often each label came in this frame
    bool hot_seen_ = false; // an item of this frame is the highlighted one
    bool up_down_taken_ = false; // the menu navigated, or leaves Up and Down alone
    int x_ = 0, y_ = 0, step_ = 0, gap_ = 0, row_height_ = 0;
    bool horizontal_ = false;
    int* width_ = nullptr;
    int own_width_ = 0;
    int last_y_ = 0;
    bool ended_ = false;
};

} // namespace imgui
