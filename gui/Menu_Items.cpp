// The menu panel and the scroll bar.
#include "gui/Menu_Items.h"

#include <algorithm>

#include "gui/Glm_Widget.h"
#include "render/glFont.h"

namespace imgui {

// Counts a hit only for events that event_position gives a position; the box is half-open, so with
// x0 10 and x1 20 an event at x 20 falls outside.
bool in_box(const SDL_Event& event, int x0, int y0, int x1, int y1)
{
    int ex = 0, ey = 0;
    return event_position(event, ex, ey) && ex >= x0 && ex < x1 && ey >= y0 && ey < y1;
}

// Here y counts upwards. The body spans y - height to y + line height, and the title bar lies one
// line above that. With y 400 and a line height of 20, the body reaches up to 420 and the bar runs
// from 420 to 440.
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
    // The title is read as the items are: no tooltip covers it.
    gui.keep_clear({x + 10, y + lh - 1, x + 10 + gui.font().text_width(title) + 1, y + 2 * lh});

    // Once a drag has begun it goes on even after the pointer leaves the bar. The anchor moves by
    // -yrel because SDL's relative motion still counts downwards, while with_upward_mouse_y turns
    // only the absolute y. A drag motion is consumed; the button release is not.
    if (drag || in_box(event, x, y + lh, x + width, y + 2 * lh)) {
        if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK)) {
            gui.move_anchor(event.motion.xrel, -event.motion.yrel);
            drag = true;
            event.type = 0;
        } else if (event.type == SDL_MOUSEBUTTONUP) {
            drag = false;
        }
    }
}

// The track is inset 4 pixels on each side, so a 100-by-200 box has a 92-by-192 track.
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
    // The thumb takes the visible share of the track, but never less than 5 pixels: 10 visible of
    // 40 rows on a 192-pixel track gives 48.
    const float thumb_h = std::max(5.0f, std::min(1.0f, static_cast<float>(visible_rows) / total) * track_h);
    const float left = fx + 4.0f + static_cast<float>(horizontal) * track_w;
    // The thumb's top drops by vertical / total of the track: at row 15 of 40 it sits 72 pixels
    // below the track's top.
    const float thumb_top = fy + static_cast<float>(height) - 4.0f - static_cast<float>(vertical) * track_h / total;
    int ex = 0, ey = 0;
    // Hovering is tested only while no drag runs, so a drag keeps the thumb active as the pointer
    // leaves it. An event without a position clears the hover.
    if (!drag.dragging) {
        const bool positioned = event_position(event, ex, ey);
        drag.hovered = positioned && static_cast<float>(ex) >= left && static_cast<float>(ex) <= left + thumb_w &&
                               static_cast<float>(ey) <= thumb_top && static_cast<float>(ey) >= thumb_top - thumb_h
                           ? 1
                           : 0;
    }
    if (drag.hovered || drag.dragging) {
        if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK)) {
            // The first motion of a drag copies the integer positions into floats, so motions of
            // less than a row add up across events before being truncated.
            if (!drag.dragging) {
                drag.horizontal = static_cast<float>(horizontal);
                drag.vertical = static_cast<float>(vertical);
            }
            drag.dragging = 1;
            drag.horizontal += static_cast<float>(event.motion.xrel) / std::max(track_w, 1.0f);
            // Dragging down (positive yrel) adds rows: on a 192-pixel track with 40 rows, 48
            // pixels move 10 rows.
            drag.vertical += static_cast<float>(event.motion.yrel) * total / std::max(track_h, 1.0f);
            // The thumb fills the track's width, so the horizontal position stays 0.
            drag.horizontal = 0.0f;
            // When all rows fit, the upper bound is 0 and the position stays 0.
            drag.vertical = std::clamp(drag.vertical, 0.0f, static_cast<float>(std::max(0, total_rows - visible_rows)));
            horizontal = static_cast<int>(drag.horizontal);
            vertical = static_cast<int>(drag.vertical);
            event.type = 0;
        } else if (event.type == SDL_MOUSEBUTTONUP) {
            // The release ends the drag, clears the stored floats and consumes the event, but only
            // while the thumb was hovered or dragged.
            drag.dragging = 0;
            drag.horizontal = drag.vertical = 0.0f;
            event.type = 0;
        }
    }
    // The thumb is red while hovered or dragged.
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
