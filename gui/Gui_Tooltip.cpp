// The menu tooltip.
#include "gui/Gui_Tooltip.h"

#include <algorithm>

#include "game/Logic_Step.h"
#include "gui/Glm_Widget.h"
#include "render/glFont.h"

// The place changes on every call; an empty text clears only the text, leaving alpha for fade() to
// lower, and the same text again keeps its fade and delay, so setting it every frame restarts
// nothing.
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
    // A new text starts transparent with half a unit of delay before fading in, its width measured
    // anew by draw.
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

// Fades out at 0.8 per unit of frame_time once the text is gone; otherwise waits out the delay,
// then fades in at 1.6, so with frame_time 0.1 alpha reaches 1 on the seventh fading step.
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

// Unlike set with an empty text, drops the tooltip at once with no fade and forgets its owner.
void Gui_Tooltip::clear()
{
    text.clear();
    lines.clear();
    alpha = 0.0f;
    owner = nullptr;
}

long overlap_area(const Screen_Box& a, const Screen_Box& b)
{
    // Touching or disjoint boxes give 0; (0, 0, 10, 10) and (5, 5, 20, 20) overlap in 25.
    const long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {

long covered(const Screen_Box& box, const std::vector<Screen_Box>& clear)
{
    long area = 0;
    for (const Screen_Box& c : clear)
        area += overlap_area(box, c);
    return area;
}

// A box of the given size with its upper left corner at (x, top), moved inside the window (the
// left and top edges win where the window is smaller than the box).
Screen_Box inside_window(int x, int top, int width, int height, int window_width, int window_height)
{
    // Left is clamped to 0 last and top to the window's top last: a 100-wide box at x 600 in a
    // 640-wide window starts at 539.
    const int left = std::max(0, std::min(x, window_width - width - 1));
    const int upper = std::min(std::max(top, height), window_height - 1);
    return {left, upper - height, left + width, upper};
}

// Beside the item: the sides in order, the first that covers nothing; else the least covered
// place of the window, the nearest to the first side among equals.
Screen_Box place_beside(const Tooltip_Place& item, int width, int height, int window_width, int window_height,
                        const std::vector<Screen_Box>& clear)
{
    constexpr int gap = 8;
    const Screen_Box right = inside_window(item.right + gap, item.top, width, height, window_width, window_height);
    const Screen_Box left =
        inside_window(item.left - gap - width, item.top, width, height, window_width, window_height);
    const Screen_Box below = inside_window(item.left, item.bottom - gap, width, height, window_width, window_height);
    const Screen_Box above =
        inside_window(item.left, item.top + gap + height, width, height, window_width, window_height);
    // Right, left, below, above; an item of a row tries above and below first.
    const Screen_Box sides[4] = {item.above ? above : right, item.above ? below : left, item.above ? right : below,
                                 item.above ? left : above};
    for (const Screen_Box& side : sides)
        if (covered(side, clear) == 0)
            return side;
    // best_distance starts at 0, so the grid replaces sides[0] only with a box strictly less
    // covered; after that, among equally covered boxes the one nearest sides[0]'s top left wins. A
    // window smaller than the box keeps sides[0].
    Screen_Box best = sides[0];
    long best_area = covered(best, clear), best_distance = 0;
    constexpr int grid = 8;
    for (int y = height; y <= window_height - 1; y += grid)
        for (int x = 0; x + width <= window_width - 1; x += grid) {
            const Screen_Box box{x, y - height, x + width, y};
            const long area = covered(box, clear);
            if (area > best_area)
                continue;
            const long dx = x - sides[0].left, dy = y - sides[0].top;
            const long distance = dx * dx + dy * dy;
            if (area < best_area || distance < best_distance) {
                best = box;
                best_area = area;
                best_distance = distance;
            }
        }
    return best;
}

} // namespace

void Gui_Tooltip::draw(Gui_Draw& gfx, glFont& font, float gui_alpha, int window_width, int window_height,
                       const std::vector<Screen_Box>& clear)
{
    if (alpha <= 0.0f || text.empty())
        return;
    const float a = gui_alpha * alpha;
    const int lh = font.line_height();
    // Height follows the line count; width only grows from the 0 that a new text sets.
    height = static_cast<int>(lines.size()) * lh;
    for (const std::string& line : lines)
        width = std::max(width, font.text_width(line));
    // Placed again every draw, so it follows the clear boxes and the window size; shown keeps the
    // result.
    shown = beside ? place_beside(item, width, height, window_width, window_height, clear)
                   : inside_window(x, y, width, height, window_width, window_height);
    const int left = shown.left, top = shown.top;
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
