#pragma once
// The parts of the immediate-mode menus that carry no item id: the panel behind a menu, the
// scroll bar and the text of the settings' fixed-size fields. The items themselves are calls of
// a Menu_Frame.

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"

// The text of a fixed-size text field of the settings, read up to its first zero byte and never
// past the field's end (a damaged file may leave it unterminated).
template <size_t N>
std::string field_text(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}
template <size_t N>
std::string field_text(const uint8_t (&field)[N])
{
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, N));
}

namespace imgui {

// Whether a pointer event lies in the box (x0 and y0 inside, x1 and y1 outside).
bool in_box(const SDL_Event& event, int x0, int y0, int x1, int y1);

// The panel behind a menu; its title bar drags the menu anchor.
void menu_panel(Gui& gui, float alpha, int x, int y, int width, int height, const std::string& title, bool& drag,
                SDL_Event& event);

// A vertical scroll bar over a box (lower left corner x, y) with a draggable thumb; the positions
// are written back within 0 .. 1 (horizontal) and 0 .. total - visible (vertical).
void scroll_box(Gui& gui, int height, int width, SDL_Event& event, float alpha, int x, int y, int& horizontal,
                int& vertical, int visible_rows, int total_rows);

} // namespace imgui
