// Makes the game's font sheets with their BMFont XML descriptors:
//   - the big font: DejaVu Sans Bold, Latin-1 codes 32 to 255, white with a dark outline, on a
//     512 x 512 RGBA sheet (32-bit TGA);
//   - the letter font: our own 5 x 5 pixel letters for codes 32 to 126 on a 64 x 64 grey sheet
//     (8-bit TGA), each set pixel later becoming one cube of a letter piece.
//
//   qm_make_fonts <dejavu folder> <data folder>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/Font_Face.h"
#include "tools/Picture_Files.h"
#include "tools/Tool_Files.h"

namespace {

const int sheet_size = 512;
const int outline = 2;  // pixels of dark outline around every big glyph
const int padding = 1;  // free pixels between packed glyph boxes

struct Char_Entry {
    int id, x, y, width, height, xoffset, yoffset, xadvance;
};

std::string descriptor(const std::string& face, int size, bool bold, int line_height, int base, int scale,
                       const std::string& page, const std::vector<Char_Entry>& chars)
{
    std::ostringstream x;
    x << "<?xml version=\"1.0\"?>\n<font>\n";
    x << "  <info face=\"" << face << "\" size=\"" << size << "\" bold=\"" << (bold ? 1 : 0)
      << "\" italic=\"0\" charset=\"ISO-8859-1\" unicode=\"0\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
         "padding=\"0,0,0,0\" spacing=\"" << padding << "," << padding << "\" outline=\""
      << (bold ? outline : 0) << "\"/>\n";
    x << "  <common lineHeight=\"" << line_height << "\" base=\"" << base << "\" scaleW=\"" << scale
      << "\" scaleH=\"" << scale << "\" pages=\"1\" packed=\"0\"/>\n";
    x << "  <pages>\n    <page id=\"0\" file=\"" << page << "\"/>\n  </pages>\n";
    x << "  <chars count=\"" << chars.size() << "\">\n";
    for (const Char_Entry& c : chars)
        x << "    <char id=\"" << c.id << "\" x=\"" << c.x << "\" y=\"" << c.y << "\" width=\"" << c.width
          << "\" height=\"" << c.height << "\" xoffset=\"" << c.xoffset << "\" yoffset=\"" << c.yoffset
          << "\" xadvance=\"" << c.xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
    x << "  </chars>\n</font>\n";
    return x.str();
}

// Packs the glyphs row by row; false when they do not fit the sheet at this size.
bool pack_big_font(Font_Face& face, int pixels, Picture& sheet, std::vector<Char_Entry>& chars)
{
    face.set_pixel_size(pixels);
    chars.clear();
    const int ascender = face.ascender();
    const int line_height = ascender + face.descender();
    int x = padding, y = padding, row_height = 0;
    Mask fill_mask(sheet_size, sheet_size);
    std::vector<Glyph_Bitmap> glyphs;
    for (int code = 32; code <= 255; ++code) {
        // The C1 control codes have no picture: their entries stay empty and do not advance.
        if (!face.has_char(static_cast<unsigned char>(code)) || (code >= 127 && code < 160)) {
            chars.push_back({code, 0, 0, 0, 0, 0, 0, 0});
            continue;
        }
        const Glyph_Bitmap g = face.glyph(static_cast<unsigned char>(code));
        const int w = g.width > 0 ? g.width + 2 * outline : 0;
        const int h = g.height > 0 ? g.height + 2 * outline : 0;
        if (x + w + padding > sheet_size) {
            x = padding;
            y += row_height + padding;
            row_height = 0;
        }
        if (y + h + padding > sheet_size)
            return false;
        for (int r = 0; r < g.height; ++r)
            for (int c = 0; c < g.width; ++c)
                fill_mask.at(x + outline + c, y + outline + r) = g.coverage[size_t(r) * size_t(g.width) + size_t(c)];
        chars.push_back({code, x, y, w, h, g.left - (w ? outline : 0), ascender - g.top - (h ? outline : 0),
                         g.advance});
        x += w + padding;
        row_height = std::max(row_height, h);
    }
    // White letters, a touch cooler towards their feet, inside a soft dark outline: readable on
    // the bright sky and on dark walls alike, and still tinted by the colour the game prints with.
    sheet = Picture(sheet_size, sheet_size);
    sheet.fill_mask(fill_mask.dilated(float(outline)), rgb(0.02f, 0.03f, 0.08f, 0.9f));
    for (const Char_Entry& c : chars) {
        for (int r = 0; r < c.height; ++r)
            for (int col = 0; col < c.width; ++col) {
                const float m = fill_mask.at(c.x + col, c.y + r);
                const float t = std::min(1.0f, float(c.yoffset + r) / float(line_height));
                sheet.blend(c.x + col, c.y + r, mix(rgb(1, 1, 1), rgb(0.80f, 0.88f, 1.0f), t), m);
            }
    }
    return true;
}

bool make_big_font(const std::string& dejavu, const std::string& data)
{
    Font_Face face;
    if (!face.load(dejavu + "/DejaVuSans-Bold.ttf"))
        return false;
    Picture sheet(sheet_size, sheet_size);
    std::vector<Char_Entry> chars;
    int pixels = 36; // large heads-up text that still leaves room on a 640 x 480 window
    while (pixels > 8 && !pack_big_font(face, pixels, sheet, chars))
        --pixels;
    face.set_pixel_size(pixels);
    const std::string name = "verdana_50pt_bold_32bit.tga";
    std::cout << "big font: " << pixels << " pixels, line height " << face.line_height() << "\n";
    return write_tga(data + "/font/" + name, sheet, 32, Tga_Rows::top_first) &&
           write_tool_file(data + "/font/" + name + ".xml",
                      descriptor("DejaVu Sans", pixels, true, face.ascender() + face.descender(), face.ascender(),
                                 sheet_size, name, chars));
}

// Our 5 x 5 letters, one entry per code from 32 to 126 ('#' is a set pixel). Lower case repeats
// upper case, as pixel fonts this small do. Narrow signs keep their own width, so that their
// pieces are no wider than they look.
const char* const letter_rows[65][5] = {
    {"...", "...", "...", "...", "..."},                 // space
    {"#", "#", "#", ".", "#"},                           // !
    {"#.#", "#.#", "...", "...", "..."},                 // "
    {".#.#.", "#####", ".#.#.", "#####", ".#.#."},       // #
    {".####", "#.#..", ".###.", "..#.#", "####."},       // $
    {"##..#", "##.#.", "..#..", ".#.##", "#..##"},       // %
    {".##..", "#..#.", ".##.#", "#..#.", ".##.#"},       // &
    {"#", "#", ".", ".", "."},                           // '
    {".#", "#.", "#.", "#.", ".#"},                      // (
    {"#.", ".#", ".#", ".#", "#."},                      // )
    {"#.#.#", ".###.", "#####", ".###.", "#.#.#"},       // *
    {"...", ".#.", "###", ".#.", "..."},                 // +
    {"..", "..", "..", ".#", "#."},                      // ,
    {"...", "...", "###", "...", "..."},                 // -
    {".", ".", ".", ".", "#"},                           // .
    {"....#", "...#.", "..#..", ".#...", "#...."},       // /
    {".###.", "#..##", "#.#.#", "##..#", ".###."},       // 0
    {".#.", "##.", ".#.", ".#.", "###"},                 // 1
    {"####.", "....#", ".###.", "#....", "#####"},       // 2
    {"####.", "....#", ".###.", "....#", "####."},       // 3
    {"#...#", "#...#", "#####", "....#", "....#"},       // 4
    {"#####", "#....", "####.", "....#", "####."},       // 5
    {".###.", "#....", "####.", "#...#", ".###."},       // 6
    {"#####", "....#", "...#.", "..#..", "..#.."},       // 7
    {".###.", "#...#", ".###.", "#...#", ".###."},       // 8
    {".###.", "#...#", ".####", "....#", ".###."},       // 9
    {".", "#", ".", "#", "."},                           // :
    {"..", ".#", "..", ".#", "#."},                      // ;
    {"..#", ".#.", "#..", ".#.", "..#"},                 // <
    {"...", "###", "...", "###", "..."},                 // =
    {"#..", ".#.", "..#", ".#.", "#.."},                 // >
    {"###.", "...#", ".##.", "....", ".#.."},            // ?
    {".###.", "#.#.#", "#.###", "#....", ".###."},       // @
    {".###.", "#...#", "#####", "#...#", "#...#"},       // A
    {"####.", "#...#", "####.", "#...#", "####."},       // B
    {".####", "#....", "#....", "#....", ".####"},       // C
    {"####.", "#...#", "#...#", "#...#", "####."},       // D
    {"#####", "#....", "####.", "#....", "#####"},       // E
    {"#####", "#....", "####.", "#....", "#...."},       // F
    {".####", "#....", "#..##", "#...#", ".####"},       // G
    {"#...#", "#...#", "#####", "#...#", "#...#"},       // H
    {"###", ".#.", ".#.", ".#.", "###"},                 // I
    {"....#", "....#", "....#", "#...#", ".###."},       // J
    {"#...#", "#..#.", "###..", "#..#.", "#...#"},       // K
    {"#....", "#....", "#....", "#....", "#####"},       // L
    {"#...#", "##.##", "#.#.#", "#...#", "#...#"},       // M
    {"#...#", "##..#", "#.#.#", "#..##", "#...#"},       // N
    {".###.", "#...#", "#...#", "#...#", ".###."},       // O
    {"####.", "#...#", "####.", "#....", "#...."},       // P
    {".###.", "#...#", "#.#.#", "#..#.", ".##.#"},       // Q
    {"####.", "#...#", "####.", "#..#.", "#...#"},       // R
    {".####", "#....", ".###.", "....#", "####."},       // S
    {"#####", "..#..", "..#..", "..#..", "..#.."},       // T
    {"#...#", "#...#", "#...#", "#...#", ".###."},       // U
    {"#...#", "#...#", "#...#", ".#.#.", "..#.."},       // V
    {"#...#", "#...#", "#.#.#", "##.##", "#...#"},       // W
    {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"},       // X
    {"#...#", ".#.#.", "..#..", "..#..", "..#.."},       // Y
    {"#####", "...#.", "..#..", ".#...", "#####"},       // Z
    {"##", "#.", "#.", "#.", "##"},                      // [
    {"#....", ".#...", "..#..", "...#.", "....#"},       // backslash
    {"##", ".#", ".#", ".#", "##"},                      // ]
    {".#.", "#.#", "...", "...", "..."},                 // ^
    {".....", ".....", ".....", ".....", "#####"},       // _
    {"#.", ".#", "..", "..", ".."},                      // `
};

bool make_letter_font(const std::string& data)
{
    const int size = 64, cell = 6, per_row = 10;
    Picture sheet(size, size);
    std::vector<Char_Entry> chars;
    for (int code = 32; code <= 126; ++code) {
        int index = code - 32;
        if (code >= 'a' && code <= 'z')
            index = code - 'a' + 'A' - 32;
        const char* const* rows = index < 65 ? letter_rows[index] : nullptr;
        static const char* const tail[4][5] = {
            {".##", ".#.", "##.", ".#.", ".##"},               // {
            {"#", "#", "#", "#", "#"},                         // |
            {"##.", ".#.", ".##", ".#.", "##."},               // }
            {".....", ".##.#", "#.##.", ".....", "....."},     // ~
        };
        if (code >= '{')
            rows = tail[code - '{'];
        const int slot = code - 32;
        const int x0 = (slot % per_row) * cell, y0 = (slot / per_row) * cell;
        const int w = int(std::string(rows[0]).size());
        int set = 0;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < w; ++c)
                if (rows[r][c] == '#') {
                    sheet.at(x0 + c, y0 + r) = rgb(1, 1, 1, 1);
                    ++set;
                }
        if (set > 64) {
            std::cerr << "letter " << code << " has more pixels than a piece has cubes\n";
            return false;
        }
        chars.push_back({code, x0, y0, w, 5, 0, 0, w + 1});
    }
    const std::string name = "silkscreen_5x5pt.tga";
    return write_tga(data + "/font/" + name, sheet, 8, Tga_Rows::top_first) &&
           write_tool_file(data + "/font/" + name + ".xml",
                      descriptor("Quillmarn Letters", 5, false, 6, 5, size, name, chars));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: qm_make_fonts <dejavu font folder> <data folder>\n";
        return 2;
    }
    const bool ok = make_big_font(argv[1], argv[2]) && make_letter_font(argv[2]);
    return ok ? 0 : 1;
}
