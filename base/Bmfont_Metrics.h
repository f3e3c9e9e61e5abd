#pragma once
// Bmfont_Metrics: what a BMFont XML descriptor gives (glyph boxes and texture coordinates, line
// height, size, sheet size, kerning), read with no drawing library, so that the fonts of the
// drawing and the game's letter font read their descriptors alike.

#include <cstdint>
#include <vector>

class TiXmlDocument;

struct Font_Glyph {
    int32_t x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    int32_t qx0 = 0, qy0 = 0, qx1 = 0, qy1 = 0;
};
static_assert(sizeof(Font_Glyph) == 64, "a glyph is sixteen words");

struct Bmfont_Metrics {
    std::vector<Font_Glyph> glyphs;   // 256, by character code
    std::vector<int32_t> kerning;     // 256 x 256, [first * 256 + second]; empty without kerning
    int32_t line_height = 0;          // common lineHeight
    int32_t size = 0;                 // info size
    int32_t scale_w = 0, scale_h = 0; // the sheet's size
};

// Reads font/info, font/common, font/chars/char and font/kerning. False when one of the first
// four elements or the first char is missing, or when size, line height or sheet size lies
// outside +-picture_max_side. Ids outside 0..255 and chars with a value outside that range are
// skipped (each with a log line), as are kerning pairs with such codes or amounts.
bool parse_bmfont(const TiXmlDocument& document, Bmfont_Metrics& out);
