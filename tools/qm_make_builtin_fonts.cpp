// Makes the two fonts built into the program as C++ source: 1-bit glyph sheets (bit 0 of a byte
// first, rows top to bottom) drawn with FreeType's monochrome hinting from the DejaVu fonts.
//   - the fixed font of the console: DejaVu Sans Mono in 6 x 8 cells, 16 cells a row (96 of the
//     sheet's 128 columns), on a 128 x 128 sheet: 2,048 bytes;
//   - the menu font: DejaVu Sans, proportional, each glyph centred in its 16 x 16 cell of a
//     256 x 256 sheet (8,192 bytes), with a table of 256 advance widths.
//
//   qm_make_builtin_fonts <dejavu font folder> <output .cpp>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/Tool_Files.h"

namespace {

struct Sheet {
    int width, height;
    std::vector<uint8_t> bits; // width * height / 8

    Sheet(int w, int h) : width(w), height(h), bits(size_t(w) * size_t(h) / 8, 0) {}
    void set(int x, int y)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        bits[i / 8] = uint8_t(bits[i / 8] | (1u << (i % 8)));
    }
};

class Face {
public:
    bool load(FT_Library library, const std::string& path, int pixels)
    {
        if (FT_New_Face(library, path.c_str(), 0, &face_) != 0) {
            std::cerr << "cannot load " << path << "\n";
            return false;
        }
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels));
        return true;
    }
    ~Face()
    {
        if (face_)
            FT_Done_Face(face_);
    }
    // Renders the Latin-1 code as a 1-bit bitmap; false when the font has no glyph for it.
    bool render(int code)
    {
        const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(code));
        if (index == 0)
            return false;
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            return false;
        return face_->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    }
    // Draws the last rendered glyph with its pen at (x, baseline).
    void draw(Sheet& sheet, int x, int baseline, int clip_x0, int clip_y0, int clip_x1, int clip_y1) const
    {
        const FT_GlyphSlot g = face_->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned c = 0; c < g->bitmap.width; ++c) {
                const uint8_t byte = g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + c / 8];
                if (!(byte & (0x80 >> (c % 8))))
                    continue;
                const int px = x + g->bitmap_left + int(c);
                const int py = baseline - g->bitmap_top + int(r);
                if (px >= clip_x0 && px < clip_x1 && py >= clip_y0 && py < clip_y1)
                    sheet.set(px, py);
            }
    }
    int advance() const { return int(face_->glyph->advance.x >> 6); }
    int ink_left() const { return face_->glyph->bitmap_left; }
    int ink_width() const { return int(face_->glyph->bitmap.width); }

private:
    FT_Face face_ = nullptr;
};

bool printable(int code)
{
    return (code >= 33 && code <= 126) || code >= 161;
}

// Console font: 6 x 8 cells, baseline on the cell's row 6.
bool make_fixed(FT_Library library, const std::string& dejavu, Sheet& sheet)
{
    Face face;
    if (!face.load(library, dejavu + "/DejaVuSansMono.ttf", 8))
        return false;
    for (int code = 0; code < 256; ++code) {
        if (!printable(code) || !face.render(code))
            continue;
        const int x0 = (code % 16) * 6, y0 = (code / 16) * 8;
        // Centre the ink in the 6 pixels, keeping a free column on the right where it fits.
        const int pen = x0 + std::max(0, (5 - face.ink_width()) / 2) - face.ink_left();
        face.draw(sheet, pen, y0 + 6, x0, y0, x0 + 6, y0 + 8);
    }
    return true;
}

// Menu font: each glyph centred in its 16 x 16 cell, baseline on the cell's row 12.
bool make_menu(FT_Library library, const std::string& dejavu, Sheet& sheet, std::vector<uint8_t>& widths)
{
    Face face;
    if (!face.load(library, dejavu + "/DejaVuSans.ttf", 13))
        return false;
    widths.assign(256, 4);
    for (int code = 0; code < 32; ++code)
        widths[size_t(code)] = 13;
    widths[9] = 56;
    widths[10] = 0;
    widths[13] = 0;
    for (int code = 32; code < 256; ++code) {
        if (!printable(code) || !face.render(code))
            continue;
        // The advance is the glyph's width in the table: 4 to 16, so that the quad drawn for a
        // glyph, centred on its cell, never reaches into the next cell; digits all 9.
        int w = std::clamp(std::max(face.advance(), face.ink_width() + 1), 4, 16);
        if (code >= '0' && code <= '9')
            w = 9;
        widths[size_t(code)] = uint8_t(w);
        const int cx = (code % 16) * 16, cy = (code / 16) * 16;
        const int left = cx + 8 - w / 2; // where the drawn quad starts
        const int pen = left + std::max(0, (w - face.ink_width()) / 2) - face.ink_left();
        face.draw(sheet, pen, cy + 12, left, cy, left + w, cy + 16);
    }
    return true;
}

void write_array(std::ostream& out, const char* name, const std::vector<uint8_t>& bytes)
{
    out << "const uint8_t " << name << "[" << bytes.size() << "] = {\n";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0)
            out << "   ";
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02x,", bytes[i]);
        out << hex;
        if (i % 16 == 15 || i + 1 == bytes.size())
            out << "\n";
    }
    out << "};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: qm_make_builtin_fonts <dejavu font folder> <output .cpp>\n";
        return 2;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return 1;
    Sheet fixed(128, 128), menu(256, 256);
    std::vector<uint8_t> widths;
    const bool ok = make_fixed(library, argv[1], fixed) && make_menu(library, argv[1], menu, widths);
    FT_Done_FreeType(library);
    if (!ok)
        return 1;

    std::ostringstream out;
    out << "// The glyph sheets of the two built-in fonts, made by tools/qm_make_builtin_fonts from the\n"
           "// DejaVu fonts. Do not edit: run the tool again.\n"
           "#include \"render/Builtin_Fonts.h\"\n\n";
    write_array(out, "builtin_fixed_font_bits", fixed.bits);
    out << "\n";
    write_array(out, "builtin_menu_font_bits", menu.bits);
    out << "\n";
    write_array(out, "builtin_menu_font_widths", widths);
    return write_tool_file(argv[2], out.str()) ? 0 : 1;
}
