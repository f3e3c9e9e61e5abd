#pragma once
// Text written with the stroke font: drawn at the Vector_Font's pen and size, and measured.

#include "gui/Gui_Draw.h"
#include "gui/Stroke_Glyphs.h"
#include "render/Vector_Font.h"

struct Vector_Text_Box {
    float left = 0.0f, bottom = 0.0f, width = 0.0f, top = 0.0f;
};

// Draws the characters at the font's pen, moving it; characters the table lacks are skipped
// without moving. -1 for a null text, 0 otherwise.
int draw_vector_text(Gui_Draw& draw, Vector_Font& font, const Stroke_Glyph_Table& table, const char* text);
// The text's extent at the font's size; all zero for a null text or one with a character the
// table lacks.
Vector_Text_Box vector_text_box(const Vector_Font& font, const Stroke_Glyph_Table& table, const char* text);
