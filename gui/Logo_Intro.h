#pragma once
// Logo_Intro: the caption of the start screen, written with the stroke font, with a smaller line
// under it. It shows at once, holds, shrinks while rising to the top, and fades out once a
// player's game starts.

#include <cstdint>
#include <string>

#include "gui/Gui_Draw.h"

struct Vector_Font;
struct Stroke_Glyph_Table;

class Logo_Intro {
public:
    Logo_Intro();

    // Once per logic step.
    void update();
    // Once per frame, in 2D mode.
    void draw(float window_width, float window_height);

    float t = 0.0f;      // the first ramp, 0 to 1
    float hold = 1.0f;
    float alpha = 1.0f;
    float rise = 0.0f;   // 0 at the screen centre, towards 1 near the top
    float width_fraction = 0.9f; // caption width as a fraction of the window width
    uint8_t ending = 0;  // set when a player's game starts
    Vector_Font* font = nullptr; // the world's stroke font; nothing is drawn without it
    std::string caption;
    std::string sub_caption;
    const Stroke_Glyph_Table* glyphs;
    Gui_Draw* gfx = &gl_gui_draw();
};
