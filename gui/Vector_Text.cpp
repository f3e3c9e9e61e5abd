// Stroke text drawing and measuring.
#include "gui/Vector_Text.h"

#include <algorithm>
#include <vector>

namespace {

// The strokes of a text, gathered so that each run of strokes of one kind goes out in one call.
struct Stroke_Run {
    // The mode of the strokes gathered so far; a stroke of another mode flushes them first.
    Gui_Primitive mode = Gui_Primitive::line_strip;
    std::vector<float> xy;
    // Per stroke, its first vertex and its vertex count within xy, counted in points, not floats.
    std::vector<int> first, count;

    void flush(Gui_Draw& draw)
    {
        // Nothing is drawn for an empty run, but the buffers are cleared either way.
        if (!first.empty())
            draw.primitives(mode, xy.data(), first.data(), count.data(), static_cast<int>(first.size()));
        xy.clear();
        first.clear();
        count.clear();
    }
};

} // namespace

int draw_vector_text(Gui_Draw& draw, Vector_Font& font, const Stroke_Glyph_Table& table, const char* text)
{
    if (!text)
        return -1;
    Stroke_Run run;
    for (const char* c = text; *c; ++c) {
        // Bytes are read unsigned, so codes above 127 look up 128 to 255 rather than negative
        // values.
        const Stroke_Glyph* glyph = table.find(static_cast<unsigned char>(*c));
        if (!glyph)
            continue;
        for (const Stroke& stroke : glyph->strokes) {
            if (stroke.mode != run.mode)
                run.flush(draw);
            run.mode = stroke.mode;
            run.first.push_back(static_cast<int>(run.xy.size() / 2));
            for (size_t i = 0; i + 1 < stroke.points.size(); i += 2) {
                run.xy.push_back(font.pen_x + font.width * font.scale * static_cast<float>(stroke.points[i]));
                run.xy.push_back(font.pen_y + font.height * font.scale * static_cast<float>(stroke.points[i + 1]));
            }
            run.count.push_back(static_cast<int>(run.xy.size() / 2) - run.first.back());
        }
        // The pen moves along the text direction by the glyph's advance times the font width; the
        // height does not enter.
        font.pen_x += glyph->advance * font.width * font.direction_cos;
        font.pen_y += glyph->advance * font.width * font.direction_sin;
    }
    run.flush(draw);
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
        // The first glyph seeds left, bottom and top, so a text lying wholly above the baseline
        // keeps a bottom above 0 rather than 0.
        if (c == text) {
            box.left = glyph->left;
            bottom = glyph->bottom;
            top = glyph->top;
        }
        bottom = std::min(bottom, glyph->bottom);
        top = std::max(top, glyph->top);
        // The width is the sum of advances, not the drawn extent: "ab" is 0.5 + 0.5 = 1.0 glyph
        // units before scaling by the font width.
        width += glyph->advance;
    }
    box.left *= font.width;
    box.width = width * font.width;
    box.bottom = bottom * font.height;
    box.top = top * font.height;
    return box;
}
