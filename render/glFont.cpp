// glFont: the display-list fonts, the grid and BMFont kinds, the built-in sheets, font files and
// the 2D mode.
#include "render/glFont.h"

#include <GL/gl.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "render/Builtin_Fonts.h"
#include "base/Image.h"

// ---- glFont -------------------------------------------------------------------------------

glFont::~glFont()
{
    // Calls release() only when there is something to delete, so a font that never built anything
    // makes no OpenGL call here.
    if (texture != 0 || list_base != 0)
        release();
}

void glFont::release()
{
    if (texture != 0) {
        const GLuint t = texture;
        // glIsTexture and glIsList limit the deletion to objects the current context knows.
        if (glIsTexture(t))
            glDeleteTextures(1, &t);
    }
    if (list_base != 0 && glIsList(list_base))
        glDeleteLists(list_base, 256);
    texture = 0;
    list_base = 0;
    ready = 0;
}

void glFont::begin()
{
    // Defaults in case the queries write nothing.
    GLint src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    saved_blend_src = src;
    saved_blend_dst = dst;
    // end() restores from these saved values, so each begin() must be matched by one end() before
    // the next begin().
    saved_lighting = glIsEnabled(GL_LIGHTING) ? 1 : 0;
    saved_texturing = glIsEnabled(GL_TEXTURE_2D) ? 1 : 0;
    if (!saved_texturing)
        glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A colour sheet under the scene's GL_BLEND texture mode would print in inverse colours.
    GLint env = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    saved_texture_env = env;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    // The normal set here is not restored by end().
    glNormal3f(0, 0, 1);
}

void glFont::end()
{
    // Undoes begin() from the saved values; the bound texture is left as begin() set it.
    if (saved_lighting)
        glEnable(GL_LIGHTING);
    if (!saved_texturing)
        glDisable(GL_TEXTURE_2D);
    glBlendFunc(GLenum(saved_blend_src), GLenum(saved_blend_dst));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, saved_texture_env);
}

void glFont::print(int x, int y, const std::string& text)
{
    // An unbuilt font has no glyphs: it prints nothing.
    if (!ready || text.empty())
        return;
    // The font's own sheet: a picture drawn since begin() leaves its texture bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    lay_out(text, scratch_);
    // Drawn as one vertex array at (x, y) under a pushed matrix, so the modelview is the same
    // afterwards.
    draw_vertices(x, y, scratch_);
}

void glFont::print_lists(const std::string& text)
{
    if (!ready || text.empty())
        return;
    // Each byte is passed to glCallLists as a list number; each glyph list ends with a translation
    // by its advance, so the modelview is left moved along x.
    glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
}

void glFont::print_char(uint8_t ch)
{
    if (!ready)
        return;
    // As print_lists for one byte: the glyph's translation stays on the modelview.
    glCallLists(1, GL_UNSIGNED_BYTE, &ch);
}

std::vector<Wrapped_Char> wrap_text(const glFont& font, const std::string& text, int max_width)
{
    std::vector<Wrapped_Char> out;
    // w counts widths since the last break, pen is the character's x within its line.
    int line = 0, w = 0, pen = 0;
    bool line_empty = true;
    for (char c : text) {
        const uint8_t ch = uint8_t(c);
        w += font.char_width(ch);
        if (w > max_width && !line_empty) {
            ++line;
            pen = 0;
            w = 0;
        }
        out.push_back({ch, line, pen});
        pen += font.char_width(ch);
        line_empty = false;
    }
    return out;
}

namespace {

// How many of the word's first characters fit the width; 1 at least.
size_t fitting_prefix(const glFont& font, const std::string& word, int max_width)
{
    size_t n = 0;
    int w = 0;
    // Greedy by single character widths first, which leave kerning out.
    while (n < word.size() && w + font.char_width(uint8_t(word[n])) <= max_width)
        w += font.char_width(uint8_t(word[n++]));
    // Kerning can make the whole a little wider than its characters.
    while (n > 1 && font.text_width(word.substr(0, n)) > max_width)
        --n;
    // Never 0, so the caller's splitting loop removes at least one character each time.
    return n == 0 ? 1 : n;
}

} // namespace

std::vector<std::string> fit_text_lines(const glFont& font, const std::string& text, int max_width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Paragraphs are split at '\n' and each gives at least one line, so "ab\n" yields "ab" and
        // an empty line.
        const size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t at = 0;
        // A paragraph that fits whole is kept as it is, runs of spaces included.
        if (font.text_width(paragraph) <= max_width) {
            line = paragraph;
            at = paragraph.size();
        }
        while (at < paragraph.size()) {
            const size_t word_end = std::min(paragraph.find(' ', at), paragraph.size());
            std::string word = paragraph.substr(at, word_end - at);
            // May step one past the end after the last word, which ends the loop.
            at = word_end + 1;
            // Runs of spaces give empty words, which are dropped, so words in wrapped lines are
            // joined by a single space.
            if (word.empty())
                continue;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (font.text_width(joined) <= max_width) {
                line = joined;
                continue;
            }
            if (!line.empty())
                lines.push_back(line);
            // A word wider than the line on its own is cut into pieces that fit, each its own
            // line; the rest starts the next line. A single character is never cut, however wide.
            while (word.size() > 1 && font.text_width(word) > max_width) {
                const size_t n = fitting_prefix(font, word, max_width);
                lines.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = word;
        }
        lines.push_back(line);
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

void glFont::print_wrapped(int x, int y, const std::string& text, int max_width)
{
    if (!ready || text.empty())
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    lay_out_wrapped(text, max_width, scratch_);
    draw_vertices(x, y, scratch_);
}

// Four vertices of x, y, s, t (16 floats), in the corner order of emit_quad_corners: (x0, y0),
// (x1, y0), (x1, y1), (x0, y1).
void Glyph_Vertices::add(const Glyph_Quad& q, int pen_x, int pen_y)
{
    const float x0 = float(pen_x + q.x0), y0 = float(pen_y + q.y0);
    const float x1 = float(pen_x + q.x1), y1 = float(pen_y + q.y1);
    const float quad[16] = {x0, y0, q.s0, q.t0, x1, y0, q.s1, q.t0, x1, y1, q.s1, q.t1, x0, y1, q.s0, q.t1};
    xyst.insert(xyst.end(), quad, quad + 16);
}

void glFont::lay_out(const std::string& text, Glyph_Vertices& out) const
{
    out.clear();
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t ch = uint8_t(text[i]);
        const Glyph_Quad& q = quads[ch];
        if (q.drawn)
            out.add(q, pen, 0);
        // Undrawn glyphs such as the space still advance the pen; kerning is added between each
        // character and the next, none after the last. Example: an advance of 10 followed by a
        // kerning of -2 puts the second glyph at 8.
        pen += q.advance + (i + 1 < text.size() ? kerning_between(ch, uint8_t(text[i + 1])) : 0);
    }
}

void glFont::lay_out_wrapped(const std::string& text, int max_width, Glyph_Vertices& out) const
{
    // The lines as wrap_text breaks them (by char_width); within a line the pen moves as the
    // glyphs' lists move it (by their advance, without kerning).
    out.clear();
    int line = 0, pen = 0;
    for (const Wrapped_Char& c : wrap_text(*this, text, max_width)) {
        if (c.line != line) {
            line = c.line;
            pen = 0;
        }
        const Glyph_Quad& q = quads[c.ch];
        if (q.drawn)
            out.add(q, pen, -line * line_height());
        pen += q.advance;
    }
}

void glFont::draw_vertices(int x, int y, const Glyph_Vertices& vertices)
{
    const size_t n = vertices.vertex_count();
    if (n == 0)
        return;
    // Each vertex is 4 floats (16 bytes); the texture coordinates start 2 floats in.
    const GLsizei stride = GLsizei(4 * sizeof(float));
    glPushMatrix();
    glTranslated(x, y, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, vertices.xyst.data());
    glTexCoordPointer(2, GL_FLOAT, stride, vertices.xyst.data() + 2);
    // n vertices, four per glyph.
    glDrawArrays(GL_QUADS, 0, GLsizei(n));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    // The lists leave their last vertex's values current, and later drawing without its own
    // texture coordinate uses them: so does this.
    glTexCoord2f(vertices.xyst[4 * n - 2], vertices.xyst[4 * n - 1]);
    // Only the sheet fonts' lists set a normal; the BMFont lists leave it as it was.
    if (lists_set_normal)
        glNormal3f(0, 0, 1);
}

namespace {

void delete_font_objects(glFont& font)
{
    font.release();
    // bits_per_pixel goes back to 0 too; load() and build_lists() set it again.
    font.bits_per_pixel = 0;
}

// Uploads the sheet into the bound texture: 8 bits as alpha, 24 as RGB, 32 as RGBA.
void upload_sheet(const uint8_t* pixels, uint32_t bits, int width, int height)
{
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Any other depth uploads nothing, leaving the texture without an image.
    if (bits == 8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels);
    else if (bits == 24)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    else if (bits == 32)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// The quad's four corners with their texture coordinates, inside glBegin(GL_QUADS).
void emit_quad_corners(const Glyph_Quad& q)
{
    glTexCoord2f(q.s0, q.t0);
    glVertex2i(q.x0, q.y0);
    glTexCoord2f(q.s1, q.t0);
    glVertex2i(q.x1, q.y0);
    glTexCoord2f(q.s1, q.t1);
    glVertex2i(q.x1, q.y1);
    glTexCoord2f(q.s0, q.t1);
    glVertex2i(q.x0, q.y1);
}

GLuint make_sheet_texture(const uint8_t* pixels, uint32_t bits, int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering at the sheet's edge from wrapping round to texels on the
    // opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    upload_sheet(pixels, bits, width, height);
    return texture;
}

} // namespace

// ---- glFont_Kesh ----------------------------------------------------------------------------

int glFont_Kesh::char_width(uint8_t ch) const
{
    if (monospaced)
        return fixed_char_width + spacing;
    // A widths table of any size other than 256 counts as widths of 0.
    return (widths.size() == 256 ? widths[ch] : 0) + spacing;
}

int glFont_Kesh::text_width(const std::string& text) const
{
    if (text.empty())
        return 0;
    // No spacing after the last character: three characters 6 wide with spacing 1 give 3 x 7 - 1 =
    // 20.
    if (monospaced)
        return (fixed_char_width + spacing) * int(text.size()) - spacing;
    float sum = 0.0f;
    for (char c : text)
        sum += float(char_width(uint8_t(c)));
    // The sum of char_width, which adds spacing to each character, less one spacing.
    return int(sum - float(spacing));
}

void glFont_Kesh::set_metrics(bool mono, int width, int height, const uint8_t* widths_or_fixed)
{
    // first_char and spacing always start at 0 here, so each advance is the glyph width alone.
    first_char = 0;
    spacing = 0;
    monospaced = mono ? 1 : 0;
    if (mono) {
        // Monospaced: the fixed width is the byte pointed to, or a sixteenth of the sheet width
        // when no pointer is given.
        fixed_char_width = widths_or_fixed != nullptr ? *widths_or_fixed : width / 16;
        widths.clear();
    } else {
        fixed_char_width = width / 16;
        widths.assign(256, 0);
        if (widths_or_fixed != nullptr)
            widths.assign(widths_or_fixed, widths_or_fixed + 256);
    }
    // 16 rows of cells: a sheet 128 pixels high gives cells 8 high.
    cell_height = height / 16;
}

void glFont_Kesh::build_lists(bool mono, const uint8_t* pixels, int width, int height, const uint8_t* widths_or_fixed)
{
    delete_font_objects(*this);
    bits_per_pixel = 8;
    set_metrics(mono, width, height, widths_or_fixed);
    // Metrics are set before this check, so widths answer even without a sheet; the font then
    // stays not ready.
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;

    // make_sheet_texture binds the new texture; popping GL_TEXTURE_BIT rebinds whatever was bound
    // before.
    glPushAttrib(GL_TEXTURE_BIT);
    texture = make_sheet_texture(pixels, 8, width, height);
    list_base = glGenLists(256);
    lists_set_normal = true;
    const float fw = float(width), fh = float(height);
    for (int i = 0; i < 256; ++i) {
        // Byte i sits in column i % 16 and row i / 16: 65 is column 1, row 4.
        const int column = i % 16, row = i / 16;
        int tx, ty, gw;
        if (mono) {
            gw = fixed_char_width;
            // With a fixed width of 6 and cells 8 high, byte 65 starts at (6, 32) in the sheet.
            tx = column * fixed_char_width;
            ty = row * cell_height;
        } else {
            gw = widths[size_t(i)];
            // The glyph is centred in its cell, width / 32 being half a cell: on a 256-wide sheet
            // a glyph 10 wide in column 1 starts at x = 16 - 5 + 8 = 19.
            tx = (column * width) / 16 - gw / 2 + width / 32;
            ty = (row * width) / 16 - cell_height / 2 + width / 32;
        }
        // The first row of the sheet is the top of the glyph.
        Glyph_Quad& q = quads[size_t(i)];
        // Byte 32, the space, gets no quad but still advances.
        q.drawn = i != 32;
        q.x0 = 0;
        q.y0 = cell_height;
        q.x1 = gw;
        q.y1 = 0;
        q.s0 = float(tx) / fw;
        q.t0 = float(ty) / fh;
        q.s1 = float(tx + gw) / fw;
        q.t1 = float(ty + cell_height) / fh;
        q.advance = gw + spacing;
        glNewList(list_base + GLuint(i), GL_COMPILE);
        if (q.drawn) {
            glBegin(GL_QUADS);
            glNormal3f(0, 0, 1);
            emit_quad_corners(q);
            glEnd();
        }
        // Each list ends by moving the pen, so calling the lists one after another lays out a
        // string.
        glTranslatef(float(q.advance), 0, 0);
        glEndList();
    }
    glPopAttrib();
    ready = 1;
}

std::vector<uint8_t> expand_bitmap_1bpp(const uint8_t* bits, uint32_t n)
{
    // Each input byte becomes 8 bytes, lowest bit first, 0xFF for a set bit: 0x05 becomes FF 00 FF
    // 00 00 00 00 00.
    std::vector<uint8_t> out(size_t(n) * 8, 0);
    for (uint32_t i = 0; i < n; ++i)
        for (int b = 0; b < 8; ++b)
            out[size_t(i) * 8 + size_t(b)] = (bits[i] >> b) & 1 ? 0xFF : 0x00;
    return out;
}

void make_builtin_font_texture(glFont_Kesh_Builtin& fixed_font)
{
    const std::vector<uint8_t> sheet = expand_bitmap_1bpp(builtin_fixed_font_bits, sizeof builtin_fixed_font_bits);
    const uint8_t fixed_width = 6;
    // Monospaced, 6 pixels per character, on a 128 x 128 sheet of one byte per pixel.
    fixed_font.build_lists(true, sheet.data(), 128, 128, &fixed_width);
}

void make_builtin_menu_font(glFont_Kesh_Builtin& menu_font)
{
    const std::vector<uint8_t> sheet = expand_bitmap_1bpp(builtin_menu_font_bits, sizeof builtin_menu_font_bits);
    // Proportional, with 256 widths from the built-in table, on a 256 x 256 sheet.
    menu_font.build_lists(false, sheet.data(), 256, 256, builtin_menu_font_widths);
}

// ---- glFont_Angelscript -----------------------------------------------------------------------

glFont_Angelscript::glFont_Angelscript() : glyphs(256) {}

int glFont_Angelscript::text_width(const std::string& text) const
{
    int sum = 0;
    for (char c : text)
        sum += glyphs[uint8_t(c)].xadvance;
    return sum;
}

int glFont_Angelscript::char_width(uint8_t ch) const
{
    // The glyph's width, not its advance; wrap_text breaks lines by this.
    return glyphs[ch].width;
}

namespace {

Glyph_Quad quad_of(const Font_Glyph& g)
{
    // Drawn always: an all-zero glyph draws an empty quad, as its list does.
    return Glyph_Quad{true, g.qx0, g.qy0, g.qx1, g.qy1, g.s0, g.t0, g.s1, g.t1, g.xadvance};
}

} // namespace

void glFont_Angelscript::emit_glyph(const Font_Glyph& g, int kerning_amount) const
{
    glBegin(GL_QUADS);
    emit_quad_corners(quad_of(g));
    glEnd();
    // The lists are built with kerning 0; print() applies kerning through lay_out instead.
    glTranslatef(float(g.xadvance + kerning_amount), 0, 0);
}

int glFont_Angelscript::kerning_between(uint8_t first, uint8_t second) const
{
    // A 256 x 256 table: 'A' (65) before 'V' (86) reads entry 65 x 256 + 86 = 16726.
    return has_kerning ? kerning[size_t(first) * 256 + second] : 0;
}

void glFont_Angelscript::print(int x, int y, const std::string& text)
{
    // This font's lists set no normal, so print gives one before drawing.
    glNormal3f(0, 0, 1);
    glFont::print(x, y, text);
}

void glFont_Angelscript::load(const uint8_t* pixels, uint32_t bits, const TiXmlDocument& document)
{
    delete_font_objects(*this);
    Bmfont_Metrics m;
    // When the descriptor does not parse, the font stays released and not ready.
    if (!parse_bmfont(document, m))
        return;
    glyphs = m.glyphs;
    has_kerning = m.kerning.empty() ? 0 : 1;
    kerning = std::move(m.kerning);
    line_height_value = m.line_height;
    size = m.size;
    scale_w = m.scale_w;
    scale_h = m.scale_h;
    bits_per_pixel = bits;
    // Metrics are kept even without a sheet, so widths still answer while the font is not ready.
    if (pixels == nullptr || scale_w <= 0 || scale_h <= 0)
        return;

    glPushAttrib(GL_TEXTURE_BIT);
    texture = make_sheet_texture(pixels, bits, scale_w, scale_h);
    list_base = glGenLists(256);
    lists_set_normal = false;
    for (int i = 0; i < 256; ++i) {
        // quads mirror the lists, so print() and print_lists() draw the same glyphs.
        quads[size_t(i)] = quad_of(glyphs[size_t(i)]);
        glNewList(list_base + GLuint(i), GL_COMPILE);
        emit_glyph(glyphs[size_t(i)], 0);
        glEndList();
    }
    glPopAttrib();
    ready = 1;
}

bool load_font_file(Data_Archive& archive, const std::string& path, glFont_Angelscript& font)
{
    TiXmlDocument document;
    // The descriptor's path is the picture's path with ".xml" added.
    if (!load_xml_from_archive(document, archive, path + ".xml"))
        return false;
    Image image;
    if (!load_image_from_archive(archive, image, path))
        return false;
    uint32_t bits = 0;
    // Only 4-byte and 1-byte pictures are taken; a 3-byte RGB picture fails here.
    if (image.bytes_per_pixel == 4)
        bits = 32;
    else if (image.bytes_per_pixel == 1)
        bits = 8;
    else
        return false;
    // The sheet is uploaded at the descriptor's size: a smaller picture would be read past its end.
    Bmfont_Metrics m;
    // Example: a descriptor of 512 x 512 with a picture of 256 x 256 is refused.
    if (!parse_bmfont(document, m) || m.scale_w != image.width || m.scale_h != image.height) {
        log_error("\nfont sheet does not match its descriptor: " + path);
        return false;
    }
    font.load(image.pixels.data(), bits, document);
    font.name = path;
    // True only when load() built the lists.
    return font.ready != 0;
}

bool load_big_font(Data_Archive& archive, glFont_Angelscript& font)
{
    log_info("\nloading bigfont..");
    if (load_font_file(archive, "data/font/verdana_50pt_bold_32bit.tga", font))
        return true;
    log_error("\ncould not load the big font.");
    return false;
}

// ---- 2D mode ----------------------------------------------------------------------------------

void begin_ortho_2d()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Depth range of twice the larger side: a viewport of 800 x 600 gives -1600 to 1600.
    const double m = 2.0 * std::max(viewport[2], viewport[3]);
    // One unit per pixel, with the origin at the viewport's bottom left.
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -m, m);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Pushed after both matrices, so end_ortho_2d pops it first and the matrices after; the two
    // calls must come in pairs.
    glPushAttrib(GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LIST_BIT |
                 GL_TEXTURE_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
}

void end_ortho_2d()
{
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Leaves the modelview as the current matrix mode.
    glPopMatrix();
}
