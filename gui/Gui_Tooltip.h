#pragma once
// Gui_Tooltip: the pale yellow box that explains the hovered menu item. It appears half a second
// after the hovered item changes, fades in, and fades out when no item has a tooltip.

#include <string>
#include <vector>

#include "gui/Gui_Draw.h"

class glFont;

// The box of the item a tooltip explains (window pixels, y upwards); `above` puts the tooltip
// over the item (an item of a row, whose neighbours are left and right of it) instead of right
// of it.
struct Tooltip_Place {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool above = false;
};

// A rectangle of the window (pixels, y upwards).
struct Screen_Box {
    int left = 0, bottom = 0, right = 0, top = 0;
};
// The area two boxes share (0 when apart).
long overlap_area(const Screen_Box& a, const Screen_Box& b);

class Gui_Tooltip {
public:
    // Places the tooltip at (x, y); an empty text clears it, a new text restarts its delay.
    void set(const std::string& text, int x, int y);
    // The same beside the item's box.
    void set(const std::string& text, const Tooltip_Place& item);
    // Once per logic step.
    void fade();
    // Empties the tooltip at once (its menu is gone).
    void clear();
    // Once per frame, inside the window of the given size. At a position it hangs below it.
    // Beside its item it takes the first side, in a fixed order, where it covers none of the
    // `clear` boxes (right, left, below, above; above, below, right, left for an item of a
    // row), else the place inside the window that covers the least of them.
    void draw(Gui_Draw& gfx, glFont& font, float alpha, int window_width, int window_height,
              const std::vector<Screen_Box>& clear = {});

    std::vector<std::string> lines; // the text split at line feeds
    std::string text;
    float alpha = 0.0f;
    float delay = 0.5f; // seconds before it fades in
    int width = 10, height = 10;
    int x = 100, y = 100;
    bool beside = false; // placed beside `item` rather than at (x, y)
    Tooltip_Place item;
    const void* owner = nullptr; // the menu that showed it
    Screen_Box shown; // where it was drawn last
};
