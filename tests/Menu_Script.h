#pragma once
// A player's steps over the menus for table tests: keys pressed and released, and the pointer
// moved onto (or clicked on) something a menu printed, found by its text in the recorded drawing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "Gui_Recorder.h"
#include "Test_Events.h"

struct Menu_Step {
    enum Kind { key, point, click } kind;
    int32_t sym; // key
    std::string text; // point, click: a list option's whole text, else the start of an item's label
};

inline Menu_Step press(int32_t sym) { return {Menu_Step::key, sym, ""}; }
inline Menu_Step point_at(std::string text) { return {Menu_Step::point, 0, std::move(text)}; }
inline Menu_Step click_on(std::string text) { return {Menu_Step::click, 0, std::move(text)}; }

// A few pixels into the last print of exactly `text` (a list option, drawn after its row), else
// into the first print that starts with it (an item's label); false when nothing of it shows.
inline bool point_of(const Recording_Draw& draw, const std::string& text, int& x, int& y)
{
    const Recorded_Print* found = nullptr;
    for (const Recorded_Print& p : draw.prints)
        if (p.text == text)
            found = &p;
    if (!found)
        for (const Recorded_Print& p : draw.prints)
            if (p.text.compare(0, text.size(), text) == 0) {
                found = &p;
                break;
            }
    if (!found)
        return false;
    x = found->x + 4;
    y = found->y + 6;
    return true;
}

// Plays the steps: `send` hands an event to the window as it comes, `frames(n)` runs n frames,
// each with a logic step. The pointer rests a while wherever it goes, long enough for a list to
// open. False (and a test failure) when a step's text is not on screen.
template <class Send, class Frames>
bool play_menu_steps(const std::vector<Menu_Step>& steps, const Recording_Draw& draw, int window_height, Send send,
                     Frames frames)
{
    for (const Menu_Step& step : steps) {
        if (step.kind == Menu_Step::key) {
            send(key_down(step.sym));
            frames(2);
            send(key_up(step.sym));
            frames(3);
            continue;
        }
        int x = 0, y = 0;
        if (!point_of(draw, step.text, x, y)) {
            ADD_FAILURE() << "\"" << step.text << "\" is not on screen";
            return false;
        }
        const uint16_t sx = static_cast<uint16_t>(x), sy = static_cast<uint16_t>(window_height - 1 - y);
        send(mouse_motion(sx, sy));
        frames(20);
        if (step.kind == Menu_Step::click) {
            send(mouse_button(SDL_MOUSEBUTTONDOWN, 1, sx, sy));
            frames(2);
            send(mouse_button(SDL_MOUSEBUTTONUP, 1, sx, sy));
            frames(3);
        }
    }
    return true;
}
