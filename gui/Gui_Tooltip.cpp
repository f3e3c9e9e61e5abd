// The menu tooltip.
#include "gui/Gui_Tooltip.h"

#include <algorithm>

#include "game/Logic_Step.h"
#include "gui/Glm_Widget.h"
#include "render/glFont.h"

void Gui_Tooltip::set(const std::string& new_text, int at_x, int at_y)
{
    x = at_x;
    y = at_y;
    beside = false;
    if (new_text.empty()) {
        text.clear();
        return;
    }
    if (new_text == text)
        return;
    text = new_text;
    alpha = 0.0f;
    width = height = 0;
    lines = split_lines(text);
    delay = 0.5f;
}

void Gui_Tooltip::set(const std::string& new_text, const Tooltip_Place& at)
{
    set(new_text, at.right, at.top);
    beside = true;
    item = at;
}

void Gui_Tooltip::fade()
{
    if (text.empty()) {
        alpha = std::max(0.0f, alpha - 0.8f * frame_time);
        return;
    }
    if (delay <= 0.0f)
        alpha = std::min(1.0f, alpha + 1.6f * frame_time);
    delay = std::max(0.0f, delay - frame_time);
}

void Gui_Tooltip::clear()
{
    text.clear();
    lines.clear();
    alpha = 0.0f;
    owner = nullptr;
}

void Gui_Tooltip::draw(Gui_Draw& gfx, glFont& font, float gui_alpha, int window_width, int window_height)
{
    if (alpha <= 0.0f || text.empty())
        return;
    const float a = gui_alpha * alpha;
    const int lh = font.line_height();
    height = static_cast<int>(lines.size()) * lh;
    for (const std::string& line : lines)
        width = std::max(width, font.text_width(line));
    int at_x = x, at_y = y;
    constexpr int gap = 8;
    if (beside && item.above) {
        at_x = item.left;
        at_y = item.top + gap + height;
    } else if (beside) {
        at_x = item.right + gap;
        if (at_x + width > window_width - 1 && item.left - gap - width >= 0)
            at_x = item.left - gap - width;
        at_y = item.top;
    }
    // Inside the window: left of the right edge, and above the bottom edge when it would hang
    // past it (the left and top edges win where the window is smaller than the box).
    const int left = std::max(0, std::min(at_x, window_width - width - 1));
    const int top = std::min(std::max(at_y, height), window_height - 1);
    const float fx = static_cast<float>(left), fy = static_cast<float>(top);
    const float right = fx + static_cast<float>(width), bottom = fy - static_cast<float>(height);
    gfx.texturing(false);
    gfx.color(1.0f, 1.0f, 0.3f, a * 0.85f);
    draw_rect(gfx, Gui_Primitive::quads, fx, bottom, right, fy);
    gfx.color(0.0f, 0.0f, 0.0f, a);
    draw_rect(gfx, Gui_Primitive::line_loop, fx, bottom, right, fy);
    gfx.texturing(true);
    for (size_t k = 0; k < lines.size(); ++k)
        gfx.print(font, left, top - static_cast<int>(k + 1) * lh, lines[k]);
}
