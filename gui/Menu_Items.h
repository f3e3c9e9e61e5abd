#pragma once
// The items of the immediate-mode menus. Each is one call per frame that draws the item and
// reacts to the frame's event; it returns true in the frame the item is chosen. Their small
// animation state lives in a Menu_Widget_State that the calling menu keeps per item.
//   event (item at id)                      | state
//   motion or press over the box            | hot (sound 39 when hot moves here); left button: pressed
//   hot moved here by the keys              | hot
//   menu-select key press while hot         | pressed
//   hot moves elsewhere                     | hot and pressed cleared
//   left release anywhere / select release  | chosen while pressed (sound 40)

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"

struct Menu_Widget_State {
    float offset = 0.0f;     // the hover slide, 0 to 5 pixels
    float brightness = 0.5f;
    std::vector<Menu_Widget_State> options; // one per option of a selector
    float open = 0.0f;       // the selector's list opening, 0 to 1
    uint8_t is_open = 0;
    uint8_t pressed = 0;
    uint8_t hot = 0;
    uint8_t pointer_over = 0; // a list entry under the pointer since its last motion or press
};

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

bool menu_button(Gui& gui, int x, int y, int& column_width, int& row_height, const std::string& label,
                 const std::string& tooltip, SDL_Event& event, int id, int& hot, Menu_Widget_State& state);

// A plain text entry of a list; `selected` lets the select key press it.
bool menu_text_item(Gui& gui, glFont& font, float alpha, int x, int y, const std::string& label, SDL_Event& event,
                    bool selected, Menu_Widget_State& state);

// A drop-down choice; choice is kept within the options. True when the choice changed. With
// `option_tooltips`, the item's tooltip is the help text of the current choice, and the pointer
// over an open option shows that option's.
bool menu_selector(Gui& gui, int x, int y, int& column_width, int& row_height, const std::string& label,
                   const std::vector<std::string>& options, int& choice, SDL_Event& event, int id, int& hot,
                   Menu_Widget_State& state, const std::vector<std::string>* option_tooltips = nullptr);

// Escape while one of the selectors' lists is open closes that list only: the event is used up,
// so the menu does not also leave. True when it did. Menus test this before their own Escape.
bool close_open_list_on_escape(SDL_Event& event, std::initializer_list<Menu_Widget_State*> selectors);

// The panel behind a menu; its title bar drags the menu anchor.
void menu_panel(Gui& gui, float alpha, int x, int y, int width, int height, const std::string& title, bool& drag,
                SDL_Event& event);

// A vertical scroll bar over a box (lower left corner x, y) with a draggable thumb; the positions
// are written back within 0 .. 1 (horizontal) and 0 .. total - visible (vertical).
void scroll_box(Gui& gui, int height, int width, SDL_Event& event, float alpha, int x, int y, int& horizontal,
                int& vertical, int visible_rows, int total_rows);

} // namespace imgui
