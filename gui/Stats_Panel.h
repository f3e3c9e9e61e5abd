#pragma once
// The statistics panel: a translucent box in the window's upper right corner with the running
// game's time, average piece rate, squares, a graph of the last 200 piece rates, bars of the
// clears by size and the live ranking table. Drawn in the 2D pass, menu font bound.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Game_Stats.h"

#include "gui/Gui_Draw.h"

class glFont;
struct Profile_Colors;

// What the panel draws with: the window size, the two fonts, the profile's colour table (the
// bars leave their alpha in it), the stored results the game is ranked among and the drawing.
struct Stats_Panel_View {
    int32_t width = 0;
    int32_t height = 0;
    glFont* menu_font = nullptr;
    glFont* big_font = nullptr;
    Profile_Colors* colors = nullptr;
    const std::vector<Score_Record>* stored = nullptr;
    Gui_Draw* gfx = &gl_gui_draw();
    float alpha = 1.0f; // of the whole panel: the window fades it out while the menus show over it
};

class Stats_Panel {
public:
    // The panel shows the game's statistics as they are: the game keeps them, the live rank too.
    void draw(const Game_Stats& stats, const Stats_Panel_View& view);
    // The ranking table around the live rank, its top row at (x, y); nothing without stored
    // results. Its value column stands right of the widest name drawn since the game began.
    void draw_live_ranking(const Game_Stats& stats, const Stats_Panel_View& view, int x, int y);
    // A new game: the name column starts from its own names again.
    void new_game() { widest_name_ = 0; }

private:
    int widest_name_ = 0;
};

// The game time as minutes (at least three digits) and seconds: 75 gives "001:15".
std::string stats_time_text(int32_t seconds);
// Pieces per minute over the game, truncated: 60 x level / (time + 0.01).
int32_t stats_pieces_per_minute(int32_t level, int32_t time);
// The first index of the rate graph's segments for a series of n rates: segments j - 1 to j
// for j from this index to n - 1 (the last 200 at most).
size_t stats_graph_first(size_t n);
