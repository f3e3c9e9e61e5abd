// One menu's frame: ids, layout, keys and the items (button, selector with its list, text entry).
#include "gui/Menu_Frame.h"

#include <algorithm>

#include "game/Logic_Step.h"
#include "gui/Glm_Widget.h"
#include "gui/Menu_Keys.h"
#include "input/Binding_Set.h"
#include "render/glFont.h"

namespace imgui {

namespace {

// The white triangle left of a hot item, pointing at it.
void hot_marker(Gui_Draw& gfx, int x, int y, int row_height, float alpha)
{
    // The tip sits 6 pixels left of x at 0.4 of the row height, and the base is 0.6 row heights
    // further left, from 0.1 to 0.7 of the height; with row height 40 the tip is at (x-6, y+16)
    // and the base runs from (x-30, y+4) to (x-30, y+28).
    const float tip_x = static_cast<float>(x) - 6.0f, rh = static_cast<float>(row_height);
    gfx.texturing(false);
    gfx.color(1.0f, 1.0f, 1.0f, alpha);
    gfx.begin(Gui_Primitive::triangles);
    gfx.vertex(tip_x, static_cast<float>(y) + 0.4f * rh);
    gfx.vertex(tip_x - 0.6f * rh, static_cast<float>(y) + 0.1f * rh);
    gfx.vertex(tip_x - 0.6f * rh, static_cast<float>(y) + 0.7f * rh);
    gfx.end();
}

// Releases are left out: they choose an item through chosen_by_release, wherever the pointer is.
bool is_pointer_event(const SDL_Event& event)
{
    return event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN;
}

// The left button: a press's button, or a motion's button mask (the same byte of the event),
// so a motion with the left button held presses too.
bool left_button(const SDL_Event& event) { return event.button.button == 1; }

// Offset and brightness ease toward their goals by 8 × frame_time of the gap each frame; at
// frame_time 1/60 an offset of 0 becoming hot gains about 0.67 of its 5 pixels in the first frame.
void animate(Menu_Widget_State& state)
{
    const float rate = 8.0f * frame_time;
    const float goal_offset = state.hot ? 5.0f : 0.0f, goal_brightness = state.hot ? 1.0f : 0.7f;
    state.offset += (goal_offset - state.offset) * rate;
    state.brightness += (goal_brightness - state.brightness) * rate;
}

// The n-th option after `choice` (n may be negative), round over the count.
int step_choice(int choice, int n, int count) { return ((choice + n) % count + count) % count; }

} // namespace

// open_before_ copies the list the last frame left open, so list_takes_key and Escape judge by
// what was open when this event came.
Menu_Frame::Menu_Frame(Gui& gui_, Menu_base& menu, SDL_Event& event_, float alpha_)
    : gui(gui_), event(event_), alpha(alpha_), line_height(gui_.font().line_height()), menu_(menu),
      open_before_(menu.open_list)
{
    // Each frame starts from the default layout: the menu's item height, and the menu's content
    // width as the width that items widen when the menu calls no layout.
    menu_.item_height = 2 * line_height;
    row_height_ = menu_.item_height;
    width_ = &menu_.content_width;
    // next_state rebuilds the keys in call order, and end() and selector index them by id, so the
    // last frame's keys must go first.
    menu_.item_keys.clear();
    // Escape with a list open closes the list alone; the choice is still the one it opened with.
    if (!open_before_.empty() && escape_pressed(event)) {
        menu_.lists[open_before_].is_open = 0;
        event.type = 0;
        open_before_.clear();
    }
}

Menu_Frame::~Menu_Frame() { end(); }

void Menu_Frame::end()
{
    // A menu may call end() itself before reading its highlight, so the destructor's call must not
    // count and wrap a second time.
    if (ended_)
        return;
    ended_ = true;
    // A frame without items still moves the highlight by the keys.
    if (!up_down_taken_)
        navigate();
    // The count is the number of next_state calls, which move_hot in the next frame wraps over.
    menu_.item_count = next_id_;
    // Only the highlighted item's list stays open.
    const bool hot_drawn = menu_.hot >= 0 && menu_.hot < next_id_;
    // With the highlight on no item of this frame the key is empty, so every list is closed.
    const std::string hot_key = hot_drawn ? menu_.item_keys[static_cast<size_t>(menu_.hot)] : "";
    for (auto& entry : menu_.lists)
        if (entry.first != hot_key)
            entry.second.is_open = 0;
    // A list opened this frame stays open only when its row is still the highlighted one.
    if (open_now_ != hot_key)
        open_now_.clear();
    menu_.open_list = open_now_;
    // The highlight left every item: its tooltip goes.
    if (!hot_seen_ && gui.tooltip().owner == static_cast<const void*>(&menu_))
        gui.set_tooltip("", 0, 0);
    // With no items the highlight is left as it is.
    if (next_id_ == 0)
        return;
    // The highlight moved off either end comes round: with 4 items, -1 becomes 3 and 4 becomes 0.
    if (menu_.hot < 0)
        menu_.hot = next_id_ - 1;
    else if (menu_.hot >= next_id_)
        menu_.hot = 0;
}

void Menu_Frame::panel(int x, int top, int width, int height, const std::string& title)
{
    menu_panel(gui, alpha, x, top, width, height, title, menu_.dragging_panel, event);
}

// width is the caller's, so next_box widens it to the widest item and it keeps that size from
// frame to frame.
void Menu_Frame::column(int x, int y, int step, int row_height, int& width)
{
    place(x, y, width);
    step_ = step;
    row_height_ = row_height;
    horizontal_ = false;
}

// The row points the width at own_width_, which next_box resets for each item, so each item is
// only as wide as its own minimum.
void Menu_Frame::row(int x, int y, int gap, int row_height)
{
    place(x, y, own_width_);
    gap_ = gap;
    row_height_ = row_height;
    horizontal_ = true;
}

void Menu_Frame::place(int x, int y, int& width)
{
    x_ = x;
    y_ = y;
    width_ = &width;
}

Menu_Widget_State& Menu_Frame::next_state(const std::string& label, int& id)
{
    // The default keys act before the first item, so the item the highlight moves to shows
    // highlighted in this frame.
    if (next_id_ == 0 && !up_down_taken_)
        navigate();
    // Ids follow the call order, so the highlight is a position, while the state below is found by
    // key.
    id = next_id_++;
    last_id_ = id;
    if (menu_.hot == id)
        hot_seen_ = true;
    // The second item of the same label in a frame is another item.
    const int seen = labels_seen_[label]++;
    // Two items labelled "Back" get the keys "Back" and "Back\n#1".
    std::string key = label;
    if (seen > 0)
        key += "\n#" + std::to_string(seen);
    menu_.item_keys.push_back(key);
    // The map's operator[] makes a default state the first time a key is seen.
    return menu_.item_states[key];
}

// In a row own_width_ is reset, so the width becomes min_width; in a column it only grows. The
// height is at least one line.
Menu_Frame::Item_Box Menu_Frame::next_box(int min_width)
{
    if (horizontal_)
        own_width_ = 0;
    *width_ = std::max(*width_, min_width);
    return {x_, y_, *width_, std::max(row_height_, line_height)};
}

// y grows upward, so a column moves the next item down by lowering y.
void Menu_Frame::advance(const Item_Box& box)
{
    last_y_ = box.y;
    if (horizontal_)
        x_ += box.width + gap_;
    else
        y_ -= step_;
}

// For the box (100, 200, 80 wide, 40 high) and offset 5 the place is left 95, bottom 190, right
// 190, top 245.
Tooltip_Place Menu_Frame::tooltip_place(const Item_Box& box, int offset) const
{
    // The item as it shows highlighted: slid out by its offset, its shadow 5 pixels right.
    return {box.x - offset, box.y - offset - 5, box.x + box.width + offset + 5, box.y + box.height + offset, horizontal_};
}

// Only a pressed item is chosen, and pressed is cleared so the same release cannot choose it
// twice.
bool Menu_Frame::chosen_by_release(const SDL_Event& released, Menu_Widget_State& state)
{
    const bool release = (released.type == SDL_MOUSEBUTTONUP && released.button.button == SDL_BUTTON_LEFT) ||
                         gui.key_matches(released, SDL_KEYUP, bind_ui_enter);
    if (!(state.pressed && release))
        return false;
    state.pressed = 0;
    gui.play(sound_menu_enter);
    return true;
}

// The hit box grows by the animated offset, so it matches the tab as drawn.
void Menu_Frame::hover_and_press(const Item_Box& box, const std::string& tooltip, int id, Menu_Widget_State& state)
{
    const int off = static_cast<int>(state.offset);
    const bool inside = in_box(event, box.x - off, box.y - off, box.x + box.width + off, box.y + box.height + off);
    int& hot = menu_.hot;
    if (is_pointer_event(event) && inside) {
        if (hot != id) {
            gui.play(sound_menu_choose);
            hot_seen_ = true;
        }
        hot = id;
        if (left_button(event))
            state.pressed = 1;
    }
    // The tooltip is placed anew when the item first becomes hot or when the tooltip belongs to
    // another owner.
    if (hot == id && (!state.hot || gui.tooltip().owner != static_cast<const void*>(&menu_))) {
        // Highlighted now, or its menu back on top: the tooltip goes beside the item.
        state.hot = 1;
        gui.set_tooltip_beside(tooltip, tooltip_place(box, 5));
    } else if (hot == id) {
        // and goes along with it while the menu slides in or is dragged.
        gui.follow_tooltip(tooltip, tooltip_place(box, 5));
    }
    // Return chooses on its release, through chosen_by_release.
    if (state.hot && gui.key_matches(event, SDL_KEYDOWN, bind_ui_enter))
        state.pressed = 1;
    // An item that loses the highlight drops its press, so a release over another item does not
    // choose it.
    if (hot != id) {
        state.hot = 0;
        state.pressed = 0;
    }
}

// The tab of a button-like item with its shadow, outline and label.
void Menu_Frame::draw_tab(const Item_Box& box, const std::string& label, const Menu_Widget_State& state)
{
    Gui_Draw& gfx = gui.gfx();
    const float a = gui.alpha();
    const int x = box.x, y = box.y, row_height = box.height;
    const int off = static_cast<int>(state.offset);
    // A pressed tab and its label sink 4 pixels right.
    const int shift = state.pressed ? 4 : 0;
    const int x0 = x - off + shift, x1 = x + box.width + off + shift;
    const int y0 = y - off, y1 = y + row_height + off;
    // The corner radius is 0.4 of the row height; the label starts one radius in.
    const int r = static_cast<int>(0.4f * static_cast<float>(row_height));
    // The tab and its shadow, 5 pixels right and below, stay clear of the tooltip.
    gui.keep_clear({x0, y0 - 5, x1 + 5, y1});
    if (state.hot)
        hot_marker(gfx, x, y, row_height, a);
    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, state.brightness * 0.5f * a);
    gfx.begin(Gui_Primitive::polygon);
    emit_rounded_tab(gfx, x0 + 5, y0 - 5, x1 + 5, y1 - 5, r);
    gfx.end();
    if (state.pressed)
        gfx.color(1.0f, 0.5f, 0.5f, state.brightness * a);
    else
        gfx.color(1.0f, 1.0f, 1.0f, state.brightness * a);
    gfx.begin(Gui_Primitive::polygon);
    emit_rounded_tab(gfx, x0, y0, x1, y1, r);
    gfx.end();
    gfx.color(0.0f, 0.0f, 0.0f, a);
    gfx.begin(Gui_Primitive::line_loop);
    emit_rounded_tab(gfx, x0, y0, x1, y1, r);
    gfx.end();
    gfx.texturing(true);
    gfx.print(gui.font(), x + shift + r, y + (row_height - line_height) / 2, label);
}

bool Menu_Frame::button(const std::string& label, const std::string& tooltip)
{
    int id = 0;
    Menu_Widget_State& state = next_state(label, id);
    // The tab is at least the label plus two line heights wide.
    const Item_Box box = next_box(gui.font().text_width(label) + 2 * line_height);
    hover_and_press(box, tooltip, id, state);
    animate(state);
    draw_tab(box, label, state);
    advance(box);
    // Choosing is tested after drawing, so the chosen frame still draws the tab pressed.
    return chosen_by_release(event, state);
}

bool Menu_Frame::list_takes_key() const { return !open_before_.empty(); }

bool Menu_Frame::selector_keys(int count, int& choice, const Menu_Widget_State& state, Menu_List_State& list)
{
    if (!state.hot)
        return false;
    const bool up_release = gui.key_matches(event, SDL_KEYUP, bind_ui_up);
    const bool down_release = gui.key_matches(event, SDL_KEYUP, bind_ui_down);
    // While the list is open its press already moved the list's highlight; using up the release
    // keeps it from moving the row highlight too.
    if (list.is_open && (up_release || down_release)) {
        event.type = 0; // the list's: its press moved the list's highlight
        return false;
    }
    // A release that is still here only sounds; the event stays for the menu's own navigation.
    if (up_release || down_release) {
        gui.play(sound_menu_keypress);
        return false;
    }
    if (event.type != SDL_KEYDOWN)
        return false;
    // The first Return opens the list on the current choice and the second takes the list's
    // highlight; both return true, so the tooltip is placed anew.
    if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_enter)) {
        event.type = 0;
        if (!list.is_open) {
            list.is_open = 1;
            list.highlight = choice;
            return true;
        }
        // The list's highlight is chosen.
        list.is_open = 0;
        gui.play(sound_menu_enter);
        // The clamp keeps the choice within the options.
        choice = std::clamp(list.highlight, 0, count - 1);
        return true;
    }
    int step = 0;
    if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_right) ||
        (list.is_open && gui.key_matches(event, SDL_KEYDOWN, bind_ui_down)))
        step = 1;
    else if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_left) ||
             (list.is_open && gui.key_matches(event, SDL_KEYDOWN, bind_ui_up)))
        step = -1;
    if (step == 0)
        return false;
    // With 3 options, a choice of 0 stepped left becomes ((-1 % 3) + 3) % 3 = 2.
    if (list.is_open)
        list.highlight = step_choice(list.highlight, step, count);
    else
        choice = step_choice(choice, step, count);
    gui.play(sound_menu_keypress);
    return true;
}

bool Menu_Frame::selector(const std::string& label, const std::vector<std::string>& options, int& choice,
                          const std::vector<std::string>* option_help)
{
    int id = 0;
    Menu_Widget_State& state = next_state(label, id);
    Menu_List_State& list = menu_.lists[menu_.item_keys.back()];
    glFont& font = gui.font();
    const int count = static_cast<int>(options.size());
    // One state per option keeps each entry's hover and press; the vector only grows.
    if (state.options.size() < options.size())
        state.options.resize(options.size());
    // With no options the item still takes an id but draws nothing, does not advance and leaves
    // the choice as it is.
    if (count == 0)
        return false;
    const int before = choice;
    // before is taken first, so a choice that the clamp moves counts as a change: 5 with 3 options
    // becomes 2 and returns true.
    choice = std::clamp(choice, 0, count - 1);
    const Item_Box box = next_box(font.text_width(label) + font.text_width(options[static_cast<size_t>(choice)]) +
                                  2 * line_height);
    const int off = static_cast<int>(state.offset);
    const bool inside = in_box(event, box.x - off, box.y - off, box.x + box.width + off, box.y + box.height + off);
    const bool was_open = list.is_open != 0;
    // Motion over the item opens its list; a left click flips it open or closed.
    if (inside && event.type == SDL_MOUSEMOTION)
        list.is_open = 1;
    if (inside && event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT)
        list.is_open = list.is_open ? 0 : 1;
    // A list that has just opened starts its highlight on the current choice.
    if (list.is_open && !was_open)
        list.highlight = choice;
    auto help = [&](int k) -> std::string {
        if (!option_help || k < 0 || static_cast<size_t>(k) >= option_help->size())
            return "";
        return (*option_help)[static_cast<size_t>(k)];
    };
    hover_and_press(box, help(choice), id, state);
    // The list belongs to the highlighted row alone.
    if (menu_.hot != id)
        list.is_open = 0;
    // The widest option, measured once a frame and only when the list needs it.
    int widest = -1;
    auto widest_option = [&] {
        if (widest < 0) {
            widest = 0;
            for (const std::string& option : options)
                widest = std::max(widest, font.text_width(option));
        }
        return widest;
    };
    const bool keyed = selector_keys(count, choice, state, list);
    const bool showing = list.is_open && menu_.hot == id;
    // The list opens at 20 × frame_time of the gap and closes at half that rate.
    const float rate = showing ? 20.0f * frame_time : 10.0f * frame_time;
    list.open += ((showing ? 1.0f : 0.0f) - list.open) * rate;
    animate(state);
    state.pressed = 0; // a selector is never chosen as a whole
    // The tab shows the label, two spaces and the current choice.
    draw_tab(box, label + "  " + options[static_cast<size_t>(choice)], state);
    Tooltip_Place list_box{};
    // The list is drawn while its fade is above 0.02, so it fades out after closing.
    if (list.open > 0.02f)
        selector_list(box, options, widest_option(), choice, state, list, list_box);
    // The help of the list's highlight beside the list, or of the choice beside the item.
    const std::string shown_help = list.is_open ? help(list.highlight) : help(choice);
    const Tooltip_Place place = list.is_open && list.open > 0.02f ? list_box : tooltip_place(box, 5);
    // The tooltip is placed anew when a key acted, the list opened or closed, or its text changed;
    // otherwise it follows the moving item.
    if (menu_.hot == id && (keyed || list.is_open != was_open || gui.tooltip().text != shown_help))
        gui.set_tooltip_beside(shown_help, place);
    else if (menu_.hot == id)
        gui.follow_tooltip(shown_help, place);
    // end() keeps this key as the open list only if this row is still highlighted.
    if (showing)
        open_now_ = menu_.item_keys.back();
    advance(box);
    return choice != before;
}

void Menu_Frame::selector_list(const Item_Box& box, const std::vector<std::string>& options, int widest, int& choice,
                               Menu_Widget_State& state, Menu_List_State& list, Tooltip_Place& list_box)
{
    Gui_Draw& gfx = gui.gfx();
    const int count = static_cast<int>(options.size());
    const int lh = line_height;
    // The list starts 20 pixels right of the item, its top level with the item's top, one line per
    // option going down with a 5-pixel margin: 3 options of 20 at top 240 sit at 220, 200 and 180,
    // and the box bottom is 175.
    const int list_x = box.x + box.width + 20;
    const int top = box.y + box.height;
    list_box = {list_x - 5, top - count * lh - 5, list_x + widest + 5, top + 5, false};
    gui.keep_clear({list_box.left, list_box.bottom, list_box.right, list_box.top});
    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.1f, 0.8f * list.open * gui.alpha());
    draw_rect(gfx, Gui_Primitive::quads, static_cast<float>(list_box.left), static_cast<float>(list_box.bottom),
              static_cast<float>(list_box.right), static_cast<float>(list_box.top));
    SDL_Event none{};
    for (int k = 0; k < count; ++k) {
        // Options get the event only once the list is open and at least 0.9 shown; until then they
        // get an empty event and do not react.
        SDL_Event& option_event = list.open >= 0.9f && list.is_open ? event : none;
        const int option_y = top - (k + 1) * lh;
        const std::string& option = options[static_cast<size_t>(k)];
        Menu_Widget_State& entry = state.options[static_cast<size_t>(k)];
        // While the list is open the mark follows its highlight; while it fades out it stays on
        // the choice.
        const bool marked = list.is_open ? k == list.highlight : k == choice;
        if (list_entry(list_x, option_y, option, marked, list.open * gui.alpha(), option_event, entry)) {
            // A chosen entry becomes the choice and closes the list.
            choice = k;
            list.is_open = 0;
        }
        // The pointer over an option moves the list's highlight there.
        if (entry.pointer_over && is_pointer_event(option_event))
            list.highlight = k;
    }
}

bool Menu_Frame::list_entry(int x, int y, const std::string& label, bool selected, float entry_alpha,
                            SDL_Event& entry_event, Menu_Widget_State& state)
{
    Gui_Draw& gfx = gui.gfx();
    glFont& font = gui.font();
    const int w = font.text_width(label), h = line_height;
    // The marker shows on the selected entry and under the pointer, never on an entry the keys
    // have left (two entries would look chosen).
    if (is_pointer_event(entry_event)) {
        // The hit box is the label's width by one line.
        state.pointer_over = in_box(entry_event, x, y, x + w, y + h) ? 1 : 0;
        if (state.pointer_over && left_button(entry_event))
            state.pressed = 1;
        // Only the pointer leaving drops a press: the release that follows may come anywhere.
        if (!state.pointer_over && !selected)
            state.pressed = 0;
    } else if (entry_event.type != 0 && entry_event.type != SDL_MOUSEBUTTONUP) {
        state.pointer_over = 0;
    }
    // Return presses the selected entry only when the pointer is not over an entry.
    if (selected && !state.pointer_over && gui.key_matches(entry_event, SDL_KEYDOWN, bind_ui_enter))
        state.pressed = 1;
    state.hot = (selected || state.pointer_over) ? 1 : 0;
    gfx.texturing(true);
    // The shadow prints 1 pixel right and down; a pressed label prints red in the shadow's place,
    // so it looks sunk.
    gfx.color(0.0f, 0.0f, 0.0f, entry_alpha * 0.8f);
    gfx.print(font, x + 1, y - 1, label);
    if (state.pressed) {
        gfx.color(1.0f, 0.0f, 0.0f, entry_alpha);
        gfx.print(font, x + 1, y - 1, label);
    } else {
        gfx.color(1.0f, 1.0f, 1.0f, entry_alpha);
        gfx.print(font, x, y, label);
    }
    // hot_marker turns texturing off, so it is turned back on for the text that follows.
    if (state.hot) {
        hot_marker(gfx, x, y, h, entry_alpha);
        gfx.texturing(true);
    }
    return chosen_by_release(entry_event, state);
}

bool Menu_Frame::text_item(const std::string& label)
{
    int id = 0;
    Menu_Widget_State& state = next_state(label, id);
    // The box has no width, so in a row the next item starts only the gap to the right.
    const Item_Box box{x_, y_, 0, line_height};
    gui.keep_clear({box.x, box.y - 1, box.x + gui.font().text_width(label) + 1, box.y + line_height});
    const bool chosen = list_entry(box.x, box.y, label, menu_.hot == id, alpha, event, state);
    advance(box);
    return chosen;
}

bool Menu_Frame::custom_item()
{
    int id = 0;
    // The key comes from the item's position, not a label, so its state goes with its place in the
    // order.
    next_state("\n#custom" + std::to_string(next_id_), id);
    // It has no tooltip: the one of an item left for it goes.
    if (menu_.hot == id && !gui.tooltip().text.empty())
        gui.set_tooltip("", 0, 0);
    return menu_.hot == id;
}

void Menu_Frame::navigate() { navigate(bind_ui_up, bind_ui_down); }

int Menu_Frame::navigation_step(int up_record, int down_record, int across)
{
    // Only releases move the highlight, and none while a list was open when the frame began; a
    // step uses up the event.
    if (event.type != SDL_KEYUP || list_takes_key())
        return 0;
    int step = 0;
    if (gui.key_matches(event, SDL_KEYUP, up_record))
        step = -1;
    else if (gui.key_matches(event, SDL_KEYUP, down_record))
        step = 1;
    else if (across != 0 && gui.key_matches(event, SDL_KEYUP, bind_ui_left))
        step = -across;
    else if (across != 0 && gui.key_matches(event, SDL_KEYUP, bind_ui_right))
        step = across;
    if (step != 0) {
        gui.play(sound_menu_keypress);
        event.type = 0;
    }
    return step;
}

void Menu_Frame::navigate(int up_record, int down_record)
{
    up_down_taken_ = true;
    const int step = navigation_step(up_record, down_record, 0);
    if (step != 0)
        move_hot(step);
}

// Left and Right move by a column and clamp to the grid: with 4 rows and 10 items, 8 to the right
// goes to 9 and 1 to the left goes to 0. Up and Down move by one and wrap at end().
void Menu_Frame::navigate_grid(int rows, int count)
{
    up_down_taken_ = true;
    const int step = navigation_step(bind_ui_up, bind_ui_down, rows);
    int& hot = menu_.hot;
    hot += step;
    if (step == -rows)
        hot = std::max(hot, 0);
    if (step == rows)
        hot = std::min(hot, count - 1);
}

// The count is the last frame's; with 5 items, 4 stepped by 1 becomes 0. With no items the step is
// kept and end() does not wrap it.
void Menu_Frame::move_hot(int step)
{
    menu_.hot += step;
    const int count = menu_.item_count;
    if (count > 0)
        menu_.hot = step_choice(menu_.hot, 0, count);
}

bool Menu_Frame::escape()
{
    if (!escape_pressed(event))
        return false;
    gui.play(sound_menu_back);
    // The Escape is used up so no later item or menu sees it.
    event.type = 0;
    return true;
}

bool Menu_Frame::pop_on_escape()
{
    if (!escape())
        return false;
    // The pop comes after the event is used up, so the menu below does not see the same Escape.
    gui.pop();
    return true;
}

} // namespace imgui
