// The timed popup texts and the one-frame texts of the 2D pass.
#include "render/Gl_Strings.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "base/Log.h"
#include "game/Logic_Step.h"
#include "render/World_Gl_State.h"
#include "render/glFont.h"

// The text stays on one line when it fits the room between the two 10-pixel margins; otherwise
// fit_text_lines breaks it. Example: in a window 300 wide the right limit is 290, so a 120-wide
// line at x 250 (ending at 370) moves to max(10, 290 - 120) = 170.
std::vector<Popup_Line> popup_lines(const glFont& font, int x, int y, const std::string& text, int window_width)
{
    constexpr int margin = 10;
    // The max with 1 keeps the room positive in a window 20 pixels wide or narrower.
    const int room = std::max(1, window_width - 2 * margin);
    const std::vector<std::string> lines =
        font.text_width(text) <= room ? std::vector<std::string>{text} : fit_text_lines(font, text, room);
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, font.text_width(line));
    if (x + widest > window_width - margin)
        x = std::max(margin, window_width - margin - widest);
    std::vector<Popup_Line> out;
    for (const std::string& line : lines) {
        out.push_back({x, y, line});
        y -= font.line_height();
    }
    return out;
}

namespace {

void print_inside(glFont& font, int x, int y, const std::string& text, int window_width)
{
    for (const Popup_Line& line : popup_lines(font, x, y, text, window_width))
        font.print(line.x, line.y, line.text);
}

} // namespace

void Gl_Strings::draw(int window_width)
{
    // A popup whose time has run out is erased in the pass that finds it, before it is drawn;
    // erase returns the next element, so the loop goes on from there.
    for (auto it = timed.begin(); it != timed.end();) {
        if (it->time_left <= 0.0f) {
            it = timed.erase(it);
            continue;
        }
        // A zero duration would divide by zero, so it draws fully opaque. For example, 0.5 s left
        // of 2 s gives alpha 0.25.
        const float alpha = it->fade && it->duration != 0.0f ? it->time_left / it->duration : 1.0f;
        glColor4f(1, 1, 1, alpha);
        if (font != nullptr)
            print_inside(*font, int(it->position.x), int(it->position.y), it->text, window_width);
        // Time and position advance after printing, so a new popup shows first at its start
        // position and at full alpha.
        it->time_left -= frame_time;
        it->position += it->velocity * frame_time;
        ++it;
    }
    // Each text is popped right after printing, so the queue is empty after every draw.
    while (!one_frame.empty()) {
        const Popup_Text& p = one_frame.front();
        glColor4f(1, 1, 1, 1);
        if (font != nullptr) {
            if (p.wrap)
                font->print_wrapped(int(p.position.x), int(p.position.y), p.text, p.wrap_width);
            else
                print_inside(*font, int(p.position.x), int(p.position.y), p.text, window_width);
        }
        one_frame.pop_front();
    }
}

void Gl_Strings::release()
{
    log_info("\nglstrings free'd");
    timed.clear();
    one_frame.clear();
}

void show_popup_text(const Vec3& position, const Vec3& velocity, Gl_Strings& list, const std::string& text,
                     float duration)
{
    Popup_Text p;
    p.position = position;
    p.velocity = velocity;
    p.text = text;
    p.duration = duration;
    p.time_left = duration;
    if (duration != 0.0f)
        list.timed.push_back(p);
    else
        list.one_frame.push_back(p);
}

void show_popup_at(Gl_Strings& list, const Vec3& world_point, const Vec3& velocity, const std::string& text,
                   float duration)
{
    const Gl_View view = current_gl_view();
    const GLint viewport[4] = {view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]};
    GLdouble x = 0, y = 0, z = 0;
    // When gluProject fails, nothing is queued.
    if (gluProject(world_point.x, world_point.y, world_point.z, view.modelview, view.projection, viewport, &x, &y,
                   &z) != GL_TRUE)
        return;
    show_popup_text(Vec3(float(x), float(y), float(z)), velocity, list, text, duration);
}
