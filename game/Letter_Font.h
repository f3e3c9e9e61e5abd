#pragma once
// Letter_Font: the small letter font from which the letter pieces are built, decoded without
// OpenGL: the glyph table of its BMFont XML descriptor and its glyph sheet (a TGA picture).

#include <cstdint>
#include <string>
#include <vector>

#include "base/Tga_Picture.h"

class Data_Archive;

// Where one glyph lies on the sheet, in pixels. A code the descriptor does not list is all 0.
struct Letter_Glyph {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct Letter_Font {
    std::vector<Letter_Glyph> glyphs = std::vector<Letter_Glyph>(256); // by character code
    int32_t scale_w = 0;          // row length of the sheet in pixels
    int32_t scale_h = 0;
    uint32_t bits_per_pixel = 0;  // 8 or 32
    std::vector<uint8_t> pixels;  // rows of scale_w pixels, row 0 = glyph row 0 (the top)
};

// The letter font's sheet in the data archive; its descriptor is the same name with ".xml".
extern const char* const letter_font_file;

// Reads the glyph table and sheet size from a BMFont XML descriptor. False, with a log line,
// when the text does not parse or lacks one of font, info, common, chars and a first char.
bool parse_letter_font_descriptor(const std::string& xml, Letter_Font& font);

// Takes the sheet (decode_tga's picture, 1 or 4 channels) into the font. False, with a log line, for other pictures.
bool set_letter_font_sheet(const Tga_Picture& picture, Letter_Font& font);

// Reads the descriptor and the sheet of `file` (its descriptor is file + ".xml") from the
// archive. False, with a log line, when either is missing or cannot be read; the font is then
// left without glyphs, so every letter piece comes out empty.
bool load_letter_font(Data_Archive& archive, Letter_Font& font, const std::string& file = letter_font_file);
