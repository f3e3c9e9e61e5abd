#pragma once
// Vector_Font: the state of the stroke (vector-line) font with which the intro writes its
// caption. Glyph coordinates are signed 16-bit numbers scaled by 1/32768; a vertex is drawn at
// pen + size x scale x glyph coordinate, and after a glyph the pen moves along the writing
// direction.

#include <cstdint>

struct Vector_Font {
    float scale = 1.0f / 32768.0f;
    float width = 20.0f;  // glyph width
    float height = 20.0f; // glyph height
    float pen_x = 0.0f;
    float pen_y = 0.0f;
    float direction_sin = 0.0f; // left to right
    float direction_cos = 1.0f;
    const int16_t* glyphs = nullptr; // the glyph table; none until the intro points it at its own
};
