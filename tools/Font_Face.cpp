// FreeType glyph rendering for the asset tools.
#include "tools/Font_Face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <iostream>

// Font_Face owns both FreeType handles; the destructor frees the face before the library that made
// it.
struct Font_Face::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Font_Face::Font_Face() : impl_(new Impl)
{
    // The result is ignored: on failure library stays null, and load then fails.
    FT_Init_FreeType(&impl_->library);
}

Font_Face::~Font_Face()
{
    if (impl_->face)
        FT_Done_Face(impl_->face);
    if (impl_->library)
        FT_Done_FreeType(impl_->library);
    delete impl_;
}

// Loads face index 0. Metric and glyph calls read impl_->face without checks, so they need a
// successful load and a size from set_pixel_size first.
bool Font_Face::load(const std::string& path)
{
    if (!impl_->library || FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        std::cerr << "cannot load font " << path << "\n";
        impl_->face = nullptr;
        return false;
    }
    return true;
}

void Font_Face::set_pixel_size(int pixels)
{
    FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixels));
}

int Font_Face::ascender() const
{
    // FreeType metrics are 26.6 fixed point; the shift floors, so 1600 gives 25.
    return int(impl_->face->size->metrics.ascender >> 6);
}

int Font_Face::descender() const
{
    // FreeType's descender is negative; it is floored and then negated, so -320 gives 5.
    return int(-(impl_->face->size->metrics.descender >> 6));
}

int Font_Face::line_height() const
{
    return int(impl_->face->size->metrics.height >> 6);
}

// The byte is used directly as the character code in the face's charmap.
bool Font_Face::has_char(unsigned char code) const
{
    // Latin-1 bytes are the first 256 Unicode code points.
    return FT_Get_Char_Index(impl_->face, code) != 0;
}

Glyph_Bitmap Font_Face::glyph(unsigned char code) const
{
    Glyph_Bitmap g;
    // A glyph that fails to load comes back empty with advance 0, so draw adds nothing and does
    // not move the pen.
    if (FT_Load_Char(impl_->face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return g;
    const FT_GlyphSlot slot = impl_->face->glyph;
    g.width = int(slot->bitmap.width);
    g.height = int(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Rounds the 26.6 advance to the nearest pixel: 1000 becomes (1000 + 32) >> 6 = 16.
    g.advance = int((slot->advance.x + 32) >> 6);
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    // Rows are read with the bitmap's pitch, which may differ from its width. Grey levels 0..255
    // become coverage 0..1.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * size_t(g.width) + size_t(x)] =
                float(slot->bitmap.buffer[y * slot->bitmap.pitch + x]) / 255.0f;
    return g;
}

int Font_Face::text_width(const std::string& latin1) const
{
    int w = 0;
    for (unsigned char c : latin1) {
        // Uses the same rounding as glyph, so the width matches what draw advances.
        if (FT_Load_Char(impl_->face, c, FT_LOAD_DEFAULT) == 0)
            w += int((impl_->face->glyph->advance.x + 32) >> 6);
    }
    return w;
}

void Font_Face::draw(Mask& mask, const std::string& latin1, float x, float y) const
{
    float pen = x;
    for (unsigned char c : latin1) {
        const Glyph_Bitmap g = glyph(c);
        // The pen and the baseline are rounded to pixels, and the glyph's top is subtracted
        // because rows grow downwards.
        const int ox = int(std::lround(pen)) + g.left, oy = int(std::lround(y)) - g.top;
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col) {
                const int mx = ox + col, my = oy + row;
                if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height)
                    continue;
                float& m = mask.at(mx, my);
                // Coverage adds up and is capped at 1, so overlapping glyphs saturate instead of
                // going past full.
                m = std::min(1.0f, m + g.coverage[size_t(row) * size_t(g.width) + size_t(col)]);
            }
        pen += float(g.advance);
    }
}

void Font_Face::draw_centred(Mask& mask, const std::string& latin1, int pixels, float cx, float cy)
{
    // The size stays set on the face after this call.
    set_pixel_size(pixels);
    // Cap height from the face's own "H", so that capitals and digits sit in the middle.
    const Glyph_Bitmap h = glyph('H');
    const float width = float(text_width(latin1));
    // For example, a text 100 pixels wide with an H top of 20, at (200, 50), starts at x 150 with
    // its baseline at y 60. The capitals then span rows 40 to 60.
    draw(mask, latin1, cx - width * 0.5f, cy + float(h.top) * 0.5f);
}
