// Rounded outlines, the pulse and the easing box.
#include "gui/Glm_Widget.h"

#include <cmath>

#include "game/Logic_Step.h"

namespace {

// emit_arc works in degrees, converts them to radians with this, and Glm_Pulse wraps its phase at
// 2 pi.
constexpr float pi = 3.14159265358979f;

// The n - 1 inner points of an arc from a0 to a1 degrees.
void emit_arc(Gui_Draw& draw, float cx, float cy, float r, float a0, float a1, int n)
{
    // k runs from 1 to n - 1, so the arc's two end points are left to the caller, which emits them
    // as the ends of the straight edges. With n = 10, from -90 to 0, this gives 9 points at
    // 9-degree steps (-81 to -9). With n of 1 or less it gives none.
    for (int k = 1; k < n; ++k) {
        const float a = (a0 + static_cast<float>(k) * (a1 - a0) / static_cast<float>(n)) * pi / 180.0f;
        draw.vertex(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// This is a linear step of the fraction rate towards goal. A rate of 0 keeps value, 1 lands on
// goal, and values between interpolate.
float ease(float value, float goal, float rate) { return value + (goal - value) * rate; }

} // namespace

// The outline runs counter-clockwise (y upwards): bottom edge, lower right arc, right edge, upper
// right, top, upper left, left edge, lower left. That is 8 + 4 x (segments - 1) vertices, which is
// 44 for 10 segments.
void emit_rounded_rect(Gui_Draw& draw, int x0, int y0, int x1, int y1, int r, int segments)
{
    const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1), fr = static_cast<float>(r);
    draw.vertex(fx0 + fr, fy0);
    draw.vertex(fx1 - fr, fy0);
    emit_arc(draw, fx1 - fr, fy0 + fr, fr, -90.0f, 0.0f, segments);
    draw.vertex(fx1, fy0 + fr);
    draw.vertex(fx1, fy1 - fr);
    emit_arc(draw, fx1 - fr, fy1 - fr, fr, 0.0f, 90.0f, segments);
    draw.vertex(fx1 - fr, fy1);
    draw.vertex(fx0 + fr, fy1);
    emit_arc(draw, fx0 + fr, fy1 - fr, fr, 90.0f, 180.0f, segments);
    draw.vertex(fx0, fy1 - fr);
    draw.vertex(fx0, fy0 + fr);
    emit_arc(draw, fx0 + fr, fy0 + fr, fr, 180.0f, 270.0f, segments);
}

// The left side has no arcs. The outline starts and ends at (x0, y0), and the two right corners
// always use 10 steps.
void emit_rounded_tab(Gui_Draw& draw, int x0, int y0, int x1, int y1, int r)
{
    const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1), fr = static_cast<float>(r);
    draw.vertex(fx0, fy0);
    draw.vertex(fx1 - fr, fy0);
    emit_arc(draw, fx1 - fr, fy0 + fr, fr, -90.0f, 0.0f, 10);
    draw.vertex(fx1, fy0 + fr);
    draw.vertex(fx1, fy1 - fr);
    emit_arc(draw, fx1 - fr, fy1 - fr, fr, 0.0f, 90.0f, 10);
    draw.vertex(fx1 - fr, fy1);
    draw.vertex(fx0, fy1);
    draw.vertex(fx0, fy1);
    draw.vertex(fx0, fy0);
}

void Glm_Pulse::update()
{
    // A zero rate freezes the pulse, and current keeps its last value (all zero before the first
    // update).
    if (rate == 0.0f)
        return;
    // The default rate of 9.424778 rad/s is 3 pi, which is 1.5 swings per second. Only one wrap is
    // done per step.
    phase += frame_time * rate;
    if (phase > 2.0f * pi)
        phase -= 2.0f * pi;
    // f stays within 0 to 1. With sharpness 3 and sin = 0.5, tanh(1.5) = 0.905 gives f = 0.95, so
    // the colour lingers near each end.
    const float f = sharpness == 1.0f ? 0.5f + 0.5f * std::sin(phase)
                                      : (std::tanh(std::sin(phase) * sharpness) + 1.0f) * 0.5f;
    // Alpha is interpolated too: with from's alpha at 0, the default pulse fades fully out and in.
    current = {ease(from.r, to.r, f), ease(from.g, to.g, f), ease(from.b, to.b, f), ease(from.a, to.a, f)};
}

Glm_Widget_Box::Glm_Widget_Box()
{
    x = y = 0.0f;
    // These override Glm_Widget's 10, 10, 20 x 20 defaults.
    w = h = 15.0f;
}

void Glm_Widget_Box::set_visible(bool on)
{
    // Hiding clears visible at once but fades the colour to all-zero at 5 per second, so the box
    // still draws until its alpha falls.
    if (!on) {
        visible = 0;
        target = {};
        ease_rate = 5.0f;
        return;
    }
    visible = 1;
    // Showing restarts the fade from transparent at 10 per second. It also restarts the growth
    // from a 2-radius square (10 x 10 at radius 5).
    colour = {};
    target = base_colour;
    ease_rate = 10.0f;
    animate_size = 1;
    shown_h = shown_w = 2.0f * radius;
}

void Glm_Widget_Box::update()
{
    if (animate_size) {
        // The shown size closes 10 x frame_time of the gap per step: with a 0.01 s step it goes
        // from 10 to 19 towards 100. It stops once within 0.2 pixels.
        if (std::fabs(shown_h - h) >= 0.2f)
            shown_h += (h - shown_h) * 10.0f * frame_time;
        if (std::fabs(shown_w - w) >= 0.2f)
            shown_w += (w - shown_w) * 10.0f * frame_time;
    } else {
        shown_h = h;
        shown_w = w;
    }
    const float rate = frame_time * ease_rate;
    colour = {ease(colour.r, target.r, rate), ease(colour.g, target.g, rate), ease(colour.b, target.b, rate),
              ease(colour.a, target.a, rate)};
}

// The 2-pixel tolerance is wider than the 0.2 stop, so open is reported slightly before growth
// ends.
bool Glm_Widget_Box::height_open() const { return std::fabs(h - shown_h) < 2.0f; }

bool Glm_Widget_Box::is_open() const { return height_open() && std::fabs(w - shown_w) < 2.0f; }

void Glm_Widget_Box::draw(glFont& font, float alpha)
{
    (void)font;
    // A plain box draws only its frame; the font is unused.
    draw_frame(alpha);
}

void Glm_Widget_Box::draw_frame(float alpha)
{
    gfx->texturing(false);
    gfx->color(colour.r, colour.g, colour.b, colour.a * alpha);
    // The frame is centred on the box's centre with the shown size, so growth spreads out from the
    // middle. Corners are truncated to whole pixels.
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    gfx->begin(Gui_Primitive::polygon);
    emit_rounded_rect(*gfx, static_cast<int>(cx - shown_w / 2.0f), static_cast<int>(cy - shown_h / 2.0f),
                      static_cast<int>(cx + shown_w / 2.0f), static_cast<int>(cy + shown_h / 2.0f),
                      static_cast<int>(radius), segments);
    gfx->end();
}

bool Glm_Widget_Box::owner_resized()
{
    if (!owner)
        return false;
    // The stored size starts at -1, so the first call with an owner reports a change. Without an
    // owner the result is always false.
    const bool changed = owner->w != owner_w_ || owner->h != owner_h_;
    owner_w_ = owner->w;
    owner_h_ = owner->h;
    return changed;
}

bool event_position(const SDL_Event& event, int& x, int& y)
{
    // Only motion and button events carry a position. Keys and every other event return false and
    // leave x and y untouched.
    if (event.type == SDL_MOUSEMOTION) {
        x = event.motion.x;
        y = event.motion.y;
        return true;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        x = event.button.x;
        y = event.button.y;
        return true;
    }
    return false;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        // Each piece excludes its line feed, so "a\nb\n" gives "a", "b" and a final empty line.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}
