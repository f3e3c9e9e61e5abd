#pragma once
// The stroke font's glyph table: 96 glyphs (codes 32 to 127) drawn as line strips, sorted by
// code. Glyph units: 1 is the glyph width of Vector_Font; vertex coordinates are signed 16-bit
// numbers scaled by 1/32768.

#include <cstdint>
#include <vector>

#include "gui/Gui_Draw.h"

struct Stroke {
    Gui_Primitive mode;
    std::vector<int16_t> points; // x, y pairs
};

struct Stroke_Glyph {
    float left, bottom, right, top, advance;
    uint16_t code;
    std::vector<Stroke> strokes;
};

struct Stroke_Glyph_Table {
    std::vector<Stroke_Glyph> glyphs; // sorted by code
    // The glyph of the code; null when the table has none.
    const Stroke_Glyph* find(uint16_t code) const;
};

// The program's own stroke glyphs, built on first use.
const Stroke_Glyph_Table& stroke_glyphs();
// A table from outlines written as text: per glyph its code and polylines "x,y x,y|x,y ..." on
// a grid of tenths of the glyph width (tests build small tables with it).
Stroke_Glyph_Table make_stroke_table(const std::vector<std::pair<uint16_t, const char*>>& outlines);
