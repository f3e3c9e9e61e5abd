#pragma once
// Gui_Tooltip: the pale yellow box that explains the hovered menu item. It appears half a second
// after the hovered item changes, fades in, and fades out when no item has a tooltip.

#include <string>
#include <vector>

#include "gui/Gui_Draw.h"

class glFont;

class Gui_Tooltip {
public:
    // Places the tooltip; an empty text clears it, a new text restarts its delay.
    void set(const std::string& text, int x, int y);
    // Once per logic step.
    void fade();
    // Empties the tooltip at once (its menu is gone).
    void clear();
    // Once per frame, hanging below its position, moved as far as needed to lie inside the
    // window of the given size.
    void draw(Gui_Draw& gfx, glFont& font, float alpha, int window_width, int window_height);

    std::vector<std::string> lines; // the text split at line feeds
    std::string text;
    float alpha = 0.0f;
    float delay = 0.5f; // seconds before it fades in
    int width = 10, height = 10;
    int x = 100, y = 100;
    const void* owner = nullptr; // the menu that showed it
};
