// The immediate-mode menu items: button, list entry, selector, panel and scroll bar.
#include "gui/Menu_Items.h"

#include <algorithm>

#include "settings/Profiles_And_Settings.h"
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
    const float tip_x = static_cast<float>(x) - 6.0f, rh = static_cast<float>(row_height);
    gfx.texturing(false);
    gfx.color(1.0f, 1.0f, 1.0f, alpha);
    gfx.begin(Gui_Primitive::triangles);
    gfx.vertex(tip_x, static_cast<float>(y) + 0.4f * rh);
    gfx.vertex(tip_x - 0.6f * rh, static_cast<float>(y) + 0.1f * rh);
    gfx.vertex(tip_x - 0.6f * rh, static_cast<float>(y) + 0.7f * rh);
    gfx.end();
}

bool is_pointer_event(const SDL_Event& event)
{
    return event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN;
}

// The left button: a press's button, or a motion's button mask (the same byte of the event),
// so a motion with the left button held presses too.
bool left_button(const SDL_Event& event) { return event.button.button == 1; }

bool chosen_by_release(Gui& gui, const SDL_Event& event, Menu_Widget_State& state)
{
    const bool release = (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) ||
                         gui.key_matches(event, SDL_KEYUP, bind_ui_enter);
    if (!(state.pressed && release))
        return false;
    state.pressed = 0;
    gui.play(sound_menu_enter);
    return true;
}

// Hover and press of a box-shaped item (the button's steps 2 to 5).
void hover_and_press(Gui& gui, bool inside, const std::string& tooltip, const SDL_Event& event, int id, int& hot,
                     Menu_Widget_State& state)
{
    int ex = 0, ey = 0;
    event_position(event, ex, ey);
    if (is_pointer_event(event) && inside) {
        state.hot = 1;
        gui.set_tooltip(tooltip, ex, ey);
        if (hot != id)
            gui.play(sound_menu_choose);
        hot = id;
        if (left_button(event))
            state.pressed = 1;
    }
    if (!state.hot && hot == id) {
        state.hot = 1;
        gui.set_tooltip(tooltip);
    }
    if (state.hot && gui.key_matches(event, SDL_KEYDOWN, bind_ui_enter))
        state.pressed = 1;
    if (hot != id) {
        state.hot = 0;
        state.pressed = 0;
    }
}

void animate(Menu_Widget_State& state)
{
    const float rate = 8.0f * frame_time;
    const float goal_offset = state.hot ? 5.0f : 0.0f, goal_brightness = state.hot ? 1.0f : 0.7f;
    state.offset += (goal_offset - state.offset) * rate;
    state.brightness += (goal_brightness - state.brightness) * rate;
}

// The tab of a button-like item with its shadow, outline and label.
void draw_tab(Gui& gui, int x, int y, int column_width, int row_height, const std::string& label,
              const Menu_Widget_State& state)
{
    Gui_Draw& gfx = gui.gfx();
    const float a = gui.alpha();
    const int off = static_cast<int>(state.offset);
    const int shift = state.pressed ? 4 : 0;
    const int x0 = x - off + shift, x1 = x + column_width + off + shift;
    const int y0 = y - off, y1 = y + row_height + off;
    const int r = static_cast<int>(0.4f * static_cast<float>(row_height));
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
    gfx.print(gui.font(), x + shift + r, y + (row_height - gui.font().line_height()) / 2, label);
}

bool in_box(const SDL_Event& event, int x0, int y0, int x1, int y1)
{
    int ex = 0, ey = 0;
    return event_position(event, ex, ey) && ex >= x0 && ex < x1 && ey >= y0 && ey < y1;
}

} // namespace

bool menu_button(Gui& gui, int x, int y, int& column_width, int& row_height, const std::string& label,
                 const std::string& tooltip, SDL_Event& event, int id, int& hot, Menu_Widget_State& state)
{
    glFont& font = gui.font();
    column_width = std::max(column_width, font.text_width(label) + 2 * font.line_height());
    row_height = std::max(row_height, font.line_height());
    const int off = static_cast<int>(state.offset);
    const bool inside = in_box(event, x - off, y - off, x + column_width + off, y + row_height + off);
    hover_and_press(gui, inside, tooltip, event, id, hot, state);
    animate(state);
    draw_tab(gui, x, y, column_width, row_height, label, state);
    return chosen_by_release(gui, event, state);
}

bool menu_text_item(Gui& gui, glFont& font, float alpha, int x, int y, const std::string& label, SDL_Event& event,
                    bool selected, Menu_Widget_State& state)
{
    Gui_Draw& gfx = gui.gfx();
    const int w = font.text_width(label), h = font.line_height();
    // The marker shows on the selected entry and under the pointer, never on an entry the keys
    // have left (two entries would look chosen).
    if (is_pointer_event(event)) {
        state.pointer_over = in_box(event, x, y, x + w, y + h) ? 1 : 0;
        if (state.pointer_over && left_button(event))
            state.pressed = 1;
        // Only the pointer leaving drops a press: the release that follows may come anywhere.
        if (!state.pointer_over && !selected)
            state.pressed = 0;
    } else if (event.type != 0 && event.type != SDL_MOUSEBUTTONUP) {
        state.pointer_over = 0;
    }
    if (selected && !state.pointer_over && gui.key_matches(event, SDL_KEYDOWN, bind_ui_enter))
        state.pressed = 1;
    state.hot = (selected || state.pointer_over) ? 1 : 0;
    gfx.texturing(true);
    gfx.color(0.0f, 0.0f, 0.0f, alpha * 0.8f);
    gfx.print(font, x + 1, y - 1, label);
    if (state.pressed) {
        gfx.color(1.0f, 0.0f, 0.0f, alpha);
        gfx.print(font, x + 1, y - 1, label);
    } else {
        gfx.color(1.0f, 1.0f, 1.0f, alpha);
        gfx.print(font, x, y, label);
    }
    if (state.hot) {
        hot_marker(gfx, x, y, h, alpha);
        gfx.texturing(true);
    }
    return chosen_by_release(gui, event, state);
}

bool menu_selector(Gui& gui, int x, int y, int& column_width, int& row_height, const std::string& label,
                   const std::vector<std::string>& options, int& choice, SDL_Event& event, int id, int& hot,
                   Menu_Widget_State& state, const std::vector<std::string>* option_tooltips)
{
    glFont& font = gui.font();
    const int count = static_cast<int>(options.size());
    if (state.options.size() < options.size())
        state.options.resize(options.size());
    if (count == 0)
        return false;
    const int before = choice;
    choice = std::clamp(choice, 0, count - 1);
    column_width = std::max(column_width,
                            font.text_width(label) + font.text_width(options[static_cast<size_t>(choice)]) +
                                2 * font.line_height());
    row_height = std::max(row_height, font.line_height());
    const int off = static_cast<int>(state.offset);
    const bool inside = in_box(event, x - off, y - off, x + column_width + off, y + row_height + off);
    if (inside && event.type == SDL_MOUSEMOTION)
        state.is_open = 1;
    if (inside && event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT)
        state.is_open = state.is_open ? 0 : 1;
    // The help of the current choice, as the option's own help in the open list.
    auto help = [&](int k) -> std::string {
        if (!option_tooltips || k < 0 || static_cast<size_t>(k) >= option_tooltips->size())
            return "";
        return (*option_tooltips)[static_cast<size_t>(k)];
    };
    hover_and_press(gui, inside, help(choice), event, id, hot, state);
    if (state.hot && event.type == SDL_KEYDOWN) {
        if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_enter)) {
            state.is_open = state.is_open ? 0 : 1;
        } else if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_right)) {
            choice = (choice + 1) % count;
            gui.play(sound_menu_keypress);
        } else if (gui.key_matches(event, SDL_KEYDOWN, bind_ui_left)) {
            choice = choice - 1 < 0 ? count - 1 : choice - 1;
            gui.play(sound_menu_keypress);
        } else {
            close_open_list_on_escape(event, {&state});
        }
        if (choice != before)
            gui.set_tooltip(help(choice));
    }
    if (state.hot && (gui.key_matches(event, SDL_KEYUP, bind_ui_up) || gui.key_matches(event, SDL_KEYUP, bind_ui_down))) {
        gui.play(sound_menu_keypress);
        state.hot = 0;
    }
    const float rate = (state.is_open && state.hot) ? 20.0f * frame_time : 10.0f * frame_time;
    state.open += ((state.is_open && state.hot ? 1.0f : 0.0f) - state.open) * rate;
    animate(state);
    state.pressed = 0; // a selector is never chosen as a whole
    draw_tab(gui, x, y, column_width, row_height, label + "  " + options[static_cast<size_t>(choice)], state);
    if (state.open > 0.02f) {
        Gui_Draw& gfx = gui.gfx();
        const int lh = font.line_height();
        const int list_x = x + column_width + 20;
        const int top = y + row_height;
        int widest = 0;
        for (const std::string& option : options)
            widest = std::max(widest, font.text_width(option));
        gfx.texturing(false);
        gfx.color(0.0f, 0.0f, 0.1f, 0.8f * state.open * gui.alpha());
        draw_rect(gfx, Gui_Primitive::quads, static_cast<float>(list_x - 5), static_cast<float>(top - count * lh - 5),
             static_cast<float>(list_x + widest + 5), static_cast<float>(top + 5));
        SDL_Event none{};
        for (int k = 0; k < count; ++k) {
            SDL_Event& option_event = state.open >= 0.9f ? event : none;
            const int option_y = top - (k + 1) * lh;
            if (menu_text_item(gui, font, state.open * gui.alpha(), list_x, option_y, options[static_cast<size_t>(k)],
                               option_event, k == choice, state.options[static_cast<size_t>(k)])) {
                choice = k;
                state.is_open = 0;
            }
            if (option_tooltips && static_cast<size_t>(k) < option_tooltips->size() && is_pointer_event(option_event) &&
                in_box(option_event, list_x, option_y, list_x + font.text_width(options[static_cast<size_t>(k)]),
                       option_y + lh)) {
                int ex = 0, ey = 0;
                event_position(option_event, ex, ey);
                gui.set_tooltip((*option_tooltips)[static_cast<size_t>(k)], ex, ey);
            }
        }
    }
    return choice != before;
}

bool close_open_list_on_escape(SDL_Event& event, std::initializer_list<Menu_Widget_State*> selectors)
{
    if (!escape_pressed(event))
        return false;
    for (Menu_Widget_State* state : selectors) {
        // The list shows only while its selector is the highlighted item.
        if (state->is_open && state->hot) {
            state->is_open = 0;
            event.type = 0;
            return true;
        }
    }
    return false;
}

void menu_panel(Gui& gui, float alpha, int x, int y, int width, int height, const std::string& title, bool& drag,
                SDL_Event& event)
{
    Gui_Draw& gfx = gui.gfx();
    const int lh = gui.font().line_height();
    const float fx0 = static_cast<float>(x), fx1 = static_cast<float>(x + width);
    const float bottom = static_cast<float>(y - height), top = static_cast<float>(y + lh);
    gfx.texturing(false);
    const float body_bottom[4] = {0.0f, 0.0f, 0.4f, alpha * 0.6f}, body_top[4] = {0.0f, 0.0f, 0.4f, alpha * 0.2f};
    draw_gradient_rect(gfx, fx0, bottom, fx1, top, body_bottom, body_top);
    const float bar_top = top + static_cast<float>(lh);
    const float bar_bottom_colour[4] = {0.2f, 0.3f, 0.8f, alpha * 0.8f}, bar_top_colour[4] = {0.4f, 0.5f, 1.0f, alpha * 0.8f};
    draw_gradient_rect(gfx, fx0, top, fx1, bar_top, bar_bottom_colour, bar_top_colour);
    gfx.color(1.0f, 1.0f, 1.0f, alpha);
    draw_rect(gfx, Gui_Primitive::line_loop, fx0, top, fx1, bar_top);
    gfx.texturing(true);
    gfx.print(gui.font(), x + 10, y + lh, title);

    if (drag || in_box(event, x, y + lh, x + width, y + 2 * lh)) {
        if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK)) {
            Profiles_And_Settings& settings = profiles_and_settings();
            settings.menu_x += event.motion.xrel;
            settings.menu_y -= event.motion.yrel;
            drag = true;
            event.type = 0;
        } else if (event.type == SDL_MOUSEBUTTONUP) {
            drag = false;
        }
    }
}

void scroll_box(Gui& gui, int height, int width, SDL_Event& event, float alpha, int x, int y, int& horizontal,
                int& vertical, int visible_rows, int total_rows)
{
    Gui_Draw& gfx = gui.gfx();
    Scroll_Drag& drag = gui.scroll_drag();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, alpha * 0.4f);
    draw_rect(gfx, Gui_Primitive::quads, fx, fy, fx + static_cast<float>(width), fy + static_cast<float>(height));
    gfx.color(1.0f, 1.0f, 1.0f, alpha);
    draw_rect(gfx, Gui_Primitive::line_loop, fx, fy, fx + static_cast<float>(width), fy + static_cast<float>(height));

    const float track_w = static_cast<float>(width - 8), track_h = static_cast<float>(height - 8);
    // An empty list (no rows) shows a full thumb: nothing to scroll, nothing divided by zero.
    const float total = static_cast<float>(std::max(total_rows, 1));
    const float thumb_w = std::max(5.0f, track_w);
    const float thumb_h = std::max(5.0f, std::min(1.0f, static_cast<float>(visible_rows) / total) * track_h);
    const float left = fx + 4.0f + static_cast<float>(horizontal) * track_w;
    const float thumb_top = fy + static_cast<float>(height) - 4.0f - static_cast<float>(vertical) * track_h / total;
    int ex = 0, ey = 0;
    if (!drag.dragging) {
        const bool positioned = event_position(event, ex, ey);
        drag.hovered = positioned && static_cast<float>(ex) >= left && static_cast<float>(ex) <= left + thumb_w &&
                               static_cast<float>(ey) <= thumb_top && static_cast<float>(ey) >= thumb_top - thumb_h
                           ? 1
                           : 0;
    }
    if (drag.hovered || drag.dragging) {
        if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK)) {
            if (!drag.dragging) {
                drag.horizontal = static_cast<float>(horizontal);
                drag.vertical = static_cast<float>(vertical);
            }
            drag.dragging = 1;
            drag.horizontal += static_cast<float>(event.motion.xrel) / std::max(track_w, 1.0f);
            drag.vertical += static_cast<float>(event.motion.yrel) * total / std::max(track_h, 1.0f);
            // The thumb fills the track's width, so the horizontal position stays 0.
            drag.horizontal = 0.0f;
            drag.vertical = std::clamp(drag.vertical, 0.0f, static_cast<float>(std::max(0, total_rows - visible_rows)));
            horizontal = static_cast<int>(drag.horizontal);
            vertical = static_cast<int>(drag.vertical);
            event.type = 0;
        } else if (event.type == SDL_MOUSEBUTTONUP) {
            drag.dragging = 0;
            drag.horizontal = drag.vertical = 0.0f;
            event.type = 0;
        }
    }
    if (drag.hovered || drag.dragging)
        gfx.color(1.0f, 0.0f, 0.0f, 1.0f);
    else
        gfx.color(0.5f, 0.5f, 1.0f, 0.6f);
    draw_rect(gfx, Gui_Primitive::quads, left, thumb_top - thumb_h, left + thumb_w, thumb_top);
    gfx.color(1.0f, 1.0f, 1.0f, alpha);
    draw_rect(gfx, Gui_Primitive::line_loop, left, thumb_top - thumb_h, left + thumb_w, thumb_top);
    gfx.texturing(true);
}

} // namespace imgui
