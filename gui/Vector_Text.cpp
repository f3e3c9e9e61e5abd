// Stroke text drawing and measuring.
#include "gui/Vector_Text.h"

#include <algorithm>

int draw_vector_text(Gui_Draw& draw, Vector_Font& font, const Stroke_Glyph_Table& table, const char* text)
{
    if (!text)
        return -1;
    for (const char* c = text; *c; ++c) {
        const Stroke_Glyph* glyph = table.find(static_cast<unsigned char>(*c));
        if (!glyph)
            continue;
        for (const Stroke& stroke : glyph->strokes) {
            draw.begin(stroke.mode);
            for (size_t i = 0; i + 1 < stroke.points.size(); i += 2)
                draw.vertex(font.pen_x + font.width * font.scale * static_cast<float>(stroke.points[i]),
                            font.pen_y + font.height * font.scale * static_cast<float>(stroke.points[i + 1]));
            draw.end();
        }
        font.pen_x += glyph->advance * font.width * font.direction_cos;
        font.pen_y += glyph->advance * font.width * font.direction_sin;
    }
    return 0;
}

Vector_Text_Box vector_text_box(const Vector_Font& font, const Stroke_Glyph_Table& table, const char* text)
{
    Vector_Text_Box box;
    if (!text || !*text)
        return box;
    float bottom = 0.0f, top = 0.0f, width = 0.0f;
    for (const char* c = text; *c; ++c) {
        const Stroke_Glyph* glyph = table.find(static_cast<unsigned char>(*c));
        if (!glyph)
            return Vector_Text_Box{};
        if (c == text) {
            box.left = glyph->left;
            bottom = glyph->bottom;
            top = glyph->top;
        }
        bottom = std::min(bottom, glyph->bottom);
        top = std::max(top, glyph->top);
        width += glyph->advance;
    }
    box.left *= font.width;
    box.width = width * font.width;
    box.bottom = bottom * font.height;
    box.top = top * font.height;
    return box;
}
