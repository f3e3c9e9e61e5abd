#pragma once
// One TrueType face through FreeType, for the asset tools: glyph bitmaps with their metrics,
// and text rendered into coverage masks. Texts are Latin-1 bytes, as the game's texts are.

#include <string>

#include "tools/Picture.h"

struct Glyph_Bitmap {
    int width = 0, height = 0;
    int left = 0;    // pen to the bitmap's left edge
    int top = 0;     // baseline to the bitmap's top row (upwards)
    int advance = 0; // whole pixels
    std::vector<float> coverage; // rows top first
};

class Font_Face {
public:
    Font_Face();
    ~Font_Face();
    Font_Face(const Font_Face&) = delete;
    Font_Face& operator=(const Font_Face&) = delete;

    // False (with a message on stderr) when the file does not load.
    bool load(const std::string& path);
    void set_pixel_size(int pixels);
    int ascender() const;  // pixels above the baseline
    int descender() const; // pixels below the baseline (positive)
    int line_height() const;
    bool has_char(unsigned char code) const;
    Glyph_Bitmap glyph(unsigned char code) const;
    int text_width(const std::string& latin1) const;
    // Adds the text's coverage to the mask with its baseline starting at (x, y).
    void draw(Mask& mask, const std::string& latin1, float x, float y) const;
    // The text at a pixel size centred on (cx, cy) (the middle of its cap height).
    void draw_centred(Mask& mask, const std::string& latin1, int pixels, float cx, float cy);

private:
    struct Impl;
    Impl* impl_;
};
