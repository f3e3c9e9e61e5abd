// Reading BMFont descriptors.
#include "base/Bmfont_Metrics.h"

#include <tinyxml.h>

#include <string>
#include <utility>

#include "base/Log.h"
#include "base/Tga_Picture.h"

namespace {

// An attribute as a decimal integer; 0 when absent or not a number.
int32_t int_attribute(const TiXmlElement* e, const char* name)
{
    // Any result but success, whether the attribute is missing or not an integer, gives 0. A char
    // lacking xoffset therefore gets offset 0 and is kept, not skipped.
    int value = 0;
    if (e->QueryIntAttribute(name, &value) != TIXML_SUCCESS)
        return 0;
    return int32_t(value);
}

// A value of a descriptor lies within the largest sheet a picture may have, either way: then the
// sums the glyph quads and texture coordinates are made of cannot overflow.
bool in_range(int32_t value)
{
    return value >= -picture_max_side && value <= picture_max_side;
}

} // namespace

bool parse_bmfont(const TiXmlDocument& document, Bmfont_Metrics& out)
{
    // Each lookup rests on the one before it. With no font element all four stay null, and the
    // check below returns false with out untouched.
    const TiXmlElement* font = document.FirstChildElement("font");
    const TiXmlElement* info = font ? font->FirstChildElement("info") : nullptr;
    const TiXmlElement* common = font ? font->FirstChildElement("common") : nullptr;
    const TiXmlElement* chars = font ? font->FirstChildElement("chars") : nullptr;
    const TiXmlElement* first = chars ? chars->FirstChildElement("char") : nullptr;
    if (first == nullptr || info == nullptr || common == nullptr)
        return false;
    // The metrics are built in a local and moved into out only at the end, so a failure at any
    // point leaves the caller's metrics as they were.
    Bmfont_Metrics m;
    m.size = int_attribute(info, "size");
    m.line_height = int_attribute(common, "lineHeight");
    m.scale_w = int_attribute(common, "scaleW");
    m.scale_h = int_attribute(common, "scaleH");
    if (!in_range(m.size) || !in_range(m.line_height) || !in_range(m.scale_w) || !in_range(m.scale_h)) {
        log_error("\nfont descriptor: size, line height or sheet size out of range");
        return false;
    }
    // All 256 slots start as zeroed glyphs, so a code the descriptor never names has an empty box
    // and advances by 0.
    m.glyphs.assign(256, Font_Glyph{});
    // A zero or negative sheet size divides by 1 instead of 0, which leaves the texture
    // coordinates in pixels.
    const float sw = m.scale_w > 0 ? float(m.scale_w) : 1.0f;
    const float sh = m.scale_h > 0 ? float(m.scale_h) : 1.0f;
    // A later char with an id already seen overwrites the earlier glyph.
    for (const TiXmlElement* c = first; c != nullptr; c = c->NextSiblingElement("char")) {
        const int32_t id = int_attribute(c, "id");
        if (id < 0 || id > 255) {
            log_error("\nfont descriptor: char id " + std::to_string(id) + " skipped");
            continue;
        }
        Font_Glyph g;
        g.x = int_attribute(c, "x");
        g.y = int_attribute(c, "y");
        g.width = int_attribute(c, "width");
        g.height = int_attribute(c, "height");
        g.xoffset = int_attribute(c, "xoffset");
        g.yoffset = int_attribute(c, "yoffset");
        g.xadvance = int_attribute(c, "xadvance");
        g.page = int_attribute(c, "page");
        if (!in_range(g.x) || !in_range(g.y) || !in_range(g.width) || !in_range(g.height) || !in_range(g.xoffset) ||
            !in_range(g.yoffset) || !in_range(g.xadvance)) {
            log_error("\nfont descriptor: char " + std::to_string(id) + " with values out of range skipped");
            continue;
        }
        // Texture coordinates are the pixel box over the sheet size. For example, x 32 and width
        // 16 on a 256 wide sheet give s0 0.125 and s1 0.1875.
        g.s0 = float(g.x) / sw;
        g.t0 = float(g.y) / sh;
        g.s1 = float(g.x + g.width) / sw;
        g.t1 = float(g.y + g.height) / sh;
        g.qx0 = g.xoffset;
        // Quad y counts upward from the line height. With line height 32, yoffset 4 and height 20,
        // qy0 is 28 and qy1 is 8.
        g.qy0 = m.line_height - g.yoffset;
        g.qx1 = g.xoffset + g.width;
        g.qy1 = m.line_height - g.yoffset - g.height;
        m.glyphs[size_t(id)] = g;
    }
    const TiXmlElement* k = font->FirstChildElement("kerning");
    if (k != nullptr) {
        // The table of 65536 amounts is allocated only when a kerning element exists. Pairs out of
        // range are dropped without a log line, unlike chars.
        m.kerning.assign(256 * 256, 0);
        for (; k != nullptr; k = k->NextSiblingElement("kerning")) {
            const int32_t a = int_attribute(k, "first"), b = int_attribute(k, "second");
            const int32_t amount = int_attribute(k, "amount");
            if (a >= 0 && a <= 255 && b >= 0 && b <= 255 && in_range(amount))
                m.kerning[size_t(a) * 256 + size_t(b)] = amount;
        }
    }
    out = std::move(m);
    return true;
}
