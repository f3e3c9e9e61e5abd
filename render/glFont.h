#pragma once
// glFont: the text fonts of the game, each a texture with a sheet of glyphs and 256 display
// lists, one per 8-bit character code. Printing a text draws the same quads as the lists would,
// in the same order, as one vertex array: one draw call per text instead of a list per glyph.
//   glFont_Kesh         cut from a 16 x 16 grid of cells (the two fonts built into the program)
//   glFont_Angelscript  read from a BMFont XML descriptor and a picture (the big font, and the
//                       letter font that the letter pieces are made from)
// Also the 2D mode in which all text and widgets are drawn. Texts are Latin-1 bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Bmfont_Metrics.h"

class TiXmlDocument;
class Data_Archive;

// One glyph as its display list draws it: a quad from (x0, y0) to (x1, y1) in pen coordinates,
// its corners in the order (x0, y0), (x1, y0), (x1, y1), (x0, y1) with the texture coordinates
// (s0, t0), (s1, t0), (s1, t1), (s0, t1); then the pen moves by advance. A glyph without a quad
// (the grid fonts' space) only advances.
struct Glyph_Quad {
    bool drawn = false;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    int32_t advance = 0;
};

// The vertices of a text's quads, four a quad, each x, y, s, t: what one print draws.
struct Glyph_Vertices {
    std::vector<float> xyst;
    void clear() { xyst.clear(); }
    size_t vertex_count() const { return xyst.size() / 4; }
    // Adds the glyph's quad with the pen at (pen_x, pen_y).
    void add(const Glyph_Quad& quad, int pen_x, int pen_y);
};

class glFont {
public:
    glFont() = default;
    // Deletes the texture and lists when the context they were made in is current.
    virtual ~glFont();
    glFont(const glFont&) = delete;
    glFont& operator=(const glFont&) = delete;

    // Prints at window position (x, y), the pen at the first glyph's lower left corner, with the
    // font's own sheet bound (whatever picture was drawn since begin). A font that is not built
    // prints nothing.
    virtual void print(int x, int y, const std::string& text);
    virtual void print_lists(const std::string& text);
    virtual void print_char(uint8_t ch);
    // Prints, moving down a line height before a character that would pass max_width. Wrapping
    // is per character; line breaks in the text are printed like any character.
    virtual void print_wrapped(int x, int y, const std::string& text, int max_width);
    // The quads that print(0, 0, text) draws (print_wrapped: of each character at its place).
    void lay_out(const std::string& text, Glyph_Vertices& out) const;
    void lay_out_wrapped(const std::string& text, int max_width, Glyph_Vertices& out) const;
    virtual int line_height() const = 0;
    virtual int text_width(const std::string& text) const = 0;
    virtual int char_width(uint8_t ch) const = 0;

    // Bracket every printing with these two: texturing on with the font's texture, blending by
    // alpha, lighting off, the texture modulating the print colour; end puts lighting,
    // texturing, the blend factors and the texture mode back.
    void begin();
    void end();
    // Deletes the texture and display lists (needs the OpenGL context they were made in).
    void release();

    // The quad and advance of each character code, as the lists draw them (set when they are built).
    std::array<Glyph_Quad, 256> quads{};

    uint8_t saved_lighting = 0;
    uint8_t saved_texturing = 0;
    int32_t saved_blend_src = 0;
    int32_t saved_blend_dst = 0;
    int32_t saved_texture_env = 0; // the 3D scene blends its textures; glyph sheets modulate
    uint32_t texture = 0;
    uint32_t list_base = 0;
    uint8_t ready = 0;
    uint32_t bits_per_pixel = 0;
    std::string name; // the file the font was loaded from; empty for built-in fonts

protected:
    // The extra advance between two characters; none but in a BMFont font with kerning pairs.
    virtual int kerning_between(uint8_t, uint8_t) const { return 0; }
    // Draws the laid-out quads at (x, y) and leaves OpenGL's current values as the lists would.
    void draw_vertices(int x, int y, const Glyph_Vertices& vertices);
    // Whether the glyphs' lists set the normal (0, 0, 1) (the grid fonts).
    bool lists_set_normal = false;

private:
    Glyph_Vertices scratch_; // reused by every print: no allocation per text
};

// Where each character of a wrapped text goes: its line (0 first) and its pen x in that line.
struct Wrapped_Char {
    uint8_t ch;
    int line;
    int x;
};
// The layout of print_wrapped. A character is never moved off a line that is still empty, so a
// glyph wider than max_width stays on the first line and each later one starts a new line.
std::vector<Wrapped_Char> wrap_text(const glFont& font, const std::string& text, int max_width);

// The text in lines no wider than max_width, for texts that must stay inside the window: broken
// at its line feeds; a line that fits stays as it is, a wider one is broken between words (its
// runs of blanks becoming one), and a word wider than max_width between its characters (a line
// holds one character at least).
std::vector<std::string> fit_text_lines(const glFont& font, const std::string& text, int max_width);

class glFont_Kesh : public glFont {
public:
    int line_height() const override { return cell_height; }
    int text_width(const std::string& text) const override;
    int char_width(uint8_t ch) const override;

    // Builds texture and lists from an 8-bit alpha sheet of 16 x 16 cells. Monospaced: the
    // fixed advance is *widths_or_fixed (null: width / 16); proportional: 256 widths.
    void build_lists(bool monospaced, const uint8_t* pixels, int width, int height, const uint8_t* widths_or_fixed);
    // The metrics alone, without OpenGL (build_lists sets them too).
    void set_metrics(bool monospaced, int width, int height, const uint8_t* widths_or_fixed);

    int32_t cell_height = 0;
    int32_t fixed_char_width = 0; // the monospaced advance; width / 16 otherwise
    uint8_t monospaced = 0;
    int32_t first_char = 0;
    std::vector<uint8_t> widths;  // proportional only
    int32_t spacing = 0;
};

class glFont_Kesh_Builtin : public glFont_Kesh {
};

// Each source byte gives 8 bytes, bit 0 first: 0x00 for a clear bit, 0xFF for a set one.
std::vector<uint8_t> expand_bitmap_1bpp(const uint8_t* bits, uint32_t n);
// The console's fixed font (monospaced, 6 x 8) and the menu font (proportional, 16 x 16 cells)
// from the sheets built into the program.
void make_builtin_font_texture(glFont_Kesh_Builtin& fixed_font);
void make_builtin_menu_font(glFont_Kesh_Builtin& menu_font);

class glFont_Angelscript : public glFont {
public:
    glFont_Angelscript();

    void print(int x, int y, const std::string& text) override;
    int line_height() const override { return size; }
    int text_width(const std::string& text) const override;
    int char_width(uint8_t ch) const override;

    // Builds texture and lists from the sheet (bits_per_pixel 8 or 32, scale_w x scale_h pixels
    // as the descriptor says). An incomplete descriptor leaves the font empty.
    void load(const uint8_t* pixels, uint32_t bits_per_pixel, const TiXmlDocument& document);
    void emit_glyph(const Font_Glyph& glyph, int kerning_amount) const;

    std::vector<Font_Glyph> glyphs;
    std::vector<int32_t> kerning; // 256 x 256
    uint8_t has_kerning = 0;
    int32_t line_height_value = 0;
    int32_t size = 0;
    int32_t scale_w = 0;
    int32_t scale_h = 0;

protected:
    int kerning_between(uint8_t first, uint8_t second) const override;
};

// The letter font: read like the big font, it gives the letter pieces their shapes.
class glFont_Angelscript_to_Brenix : public glFont_Angelscript {
};

// Reads path + ".xml" and the picture path from the archive and builds the font. False when
// either cannot be read, the picture has neither 1 nor 4 channels, or its size is not the
// descriptor's sheet size.
bool load_font_file(Data_Archive& archive, const std::string& path, glFont_Angelscript& font);

// The big font of the heads-up text, "data/font/verdana_50pt_bold_32bit.tga".
bool load_big_font(Data_Archive& archive, glFont_Angelscript& font);

// Enters the 2D mode: window pixels with y upwards, no lighting, culling or depth test. Leave it
// with end_ortho_2d.
void begin_ortho_2d();
// Pops the attributes, the projection and the modelview matrices that begin_ortho_2d pushed.
void end_ortho_2d();
