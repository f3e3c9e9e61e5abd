// The OpenGL immediate-mode Gui_Draw.
#include "gui/Gui_Draw.h"

#include <algorithm>

// Makes glext.h declare the extension prototypes, so glMultiDrawArrays is called directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "render/glFont.h"

namespace {

GLenum gl_mode(Gui_Primitive primitive)
{
    switch (primitive) {
    case Gui_Primitive::polygon: return GL_POLYGON;
    case Gui_Primitive::quads: return GL_QUADS;
    case Gui_Primitive::triangles: return GL_TRIANGLES;
    case Gui_Primitive::lines: return GL_LINES;
    case Gui_Primitive::line_loop: return GL_LINE_LOOP;
    case Gui_Primitive::line_strip: return GL_LINE_STRIP;
    case Gui_Primitive::points: return GL_POINTS;
    }
    return GL_POINTS;
}

class Gl_Gui_Draw : public Gui_Draw {
public:
    void texturing(bool on) override
    {
        if (on)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
    }
    void color(float r, float g, float b, float a) override { glColor4f(r, g, b, a); }
    void begin(Gui_Primitive primitive) override { glBegin(gl_mode(primitive)); }
    void vertex(float x, float y) override { glVertex2f(x, y); }
    void end() override { glEnd(); }
    void primitives(Gui_Primitive primitive, const float* xy, const int* first, const int* count, int n) override
    {
        if (n <= 0)
            return;
        // The same vertices as the blocks would send, so the same pixels; the current colour
        // and texture coordinate stay as they were, as after the blocks.
        glEnableClientState(GL_VERTEX_ARRAY);
        // Stride 0: the x, y pairs lie packed, as the base version reads them (point k at xy[2k],
        // xy[2k + 1]).
        glVertexPointer(2, GL_FLOAT, 0, xy);
        glMultiDrawArrays(gl_mode(primitive), first, count, n);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    void print(glFont& font, int x, int y, const std::string& text) override { font.print(x, y, text); }
    void font_begin(glFont& font) override { font.begin(); }
    void switch_font(glFont& font) override { glBindTexture(GL_TEXTURE_2D, font.texture); }
    void font_end(glFont& font) override { font.end(); }
    // The factors saved when turned on stay in saved_ until turned off; on and off must alternate,
    // as a second on would overwrite them.
    void vector_text_mode(bool on) override
    {
        if (on)
            begin_vector_text(saved_);
        else
            end_vector_text(saved_);
    }

    void textured_quad(uint32_t texture, float x0, float y0, float x1, float y1) override
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        // t = 0 maps to the y0 edge and t = 1 to the y1 edge, so the first uploaded row shows at
        // the bottom; texturing stays on with this texture bound afterwards.
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(x0, y1);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(x1, y1);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(x1, y0);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(x0, y0);
        glEnd();
    }
    void upload_rgb(uint32_t& texture, const uint8_t* rgb, int width, int height) override
    {
        // 0 means no name yet; the new one is written back through the reference, so later uploads
        // into that variable replace this image.
        if (texture == 0) {
            GLuint name = 0;
            glGenTextures(1, &name);
            texture = name;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // Packed RGB rows need not be multiples of 4 bytes (width 5 gives 15), so the alignment is
        // 1 for the upload, then restored.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Only level 0 is uploaded, so the minifying filter must not use mipmaps, or the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    // Translating to (x, y), scaling and translating back keeps (x, y) fixed: scale 0.5 about
    // (100, 200) takes (300, 200) to (200, 200); the matrix mode is left at modelview.
    void push_scale(float x, float y, float scale) override
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(x, y, 0.0f);
        glScalef(scale, scale, 1.0f);
        glTranslatef(-x, -y, 0.0f);
    }
    void pop_scale() override
    {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }

private:
    Saved_Blend saved_;
};

} // namespace

void Gui_Draw::primitives(Gui_Primitive primitive, const float* xy, const int* first, const int* count, int n)
{
    // One begin ... end block per primitive: first {0, 4} with count {4, 3} draws points 0 to 3,
    // then 4 to 6.
    for (int i = 0; i < n; ++i) {
        begin(primitive);
        for (int k = first[i]; k < first[i] + count[i]; ++k)
            vertex(xy[2 * k], xy[2 * k + 1]);
        end();
    }
}

// Ignores the font, so prints keep the glyph sheet the bracket began with.
void Gui_Draw::switch_font(glFont& font) { (void)font; }

void begin_vector_text(Saved_Blend& saved)
{
    // GL_ENABLE_BIT keeps the smoothing and blending switches but not the blend factors, hence the
    // two reads; SRC_ALPHA with ONE adds each stroke onto what is there.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glGetIntegerv(GL_BLEND_SRC, &saved.src);
    glGetIntegerv(GL_BLEND_DST, &saved.dst);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void end_vector_text(const Saved_Blend& saved)
{
    // The factors go back first; popping then restores the enable switches, blending and smoothing
    // included.
    glBlendFunc(static_cast<GLenum>(saved.src), static_cast<GLenum>(saved.dst));
    glPopAttrib();
}

Gui_Draw& gl_gui_draw()
{
    static Gl_Gui_Draw draw;
    return draw;
}

void draw_rect(Gui_Draw& draw, Gui_Primitive primitive, float x0, float y0, float x1, float y1)
{
    draw.begin(primitive);
    draw.vertex(x0, y0);
    draw.vertex(x1, y0);
    draw.vertex(x1, y1);
    draw.vertex(x0, y1);
    draw.end();
}

void draw_gradient_rect(Gui_Draw& draw, float x0, float y0, float x1, float y1, const float bottom[4],
                        const float top[4])
{
    draw.begin(Gui_Primitive::quads);
    // The two y0 corners take the bottom colour and the two y1 corners the top one; the current
    // colour is left at top.
    draw.color(bottom[0], bottom[1], bottom[2], bottom[3]);
    draw.vertex(x0, y0);
    draw.vertex(x1, y0);
    draw.color(top[0], top[1], top[2], top[3]);
    draw.vertex(x1, y1);
    draw.vertex(x0, y1);
    draw.end();
}

void Bounding_Draw::grow(float x, float y)
{
    // The box starts inverted (left 1e9, right -1e9), so the first point sets all four edges and
    // empty() holds until then.
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
}

void Bounding_Draw::vertex(float x, float y)
{
    grow(x, y);
    inner_.vertex(x, y);
}

void Bounding_Draw::primitives(Gui_Primitive primitive, const float* xy, const int* first, const int* count, int n)
{
    for (int i = 0; i < n; ++i)
        for (int k = first[i]; k < first[i] + count[i]; ++k)
            grow(xy[2 * k], xy[2 * k + 1]);
    inner_.primitives(primitive, xy, first, count, n);
}

void Bounding_Draw::print(glFont& font, int x, int y, const std::string& text)
{
    // An empty text adds nothing; otherwise the box runs from (x, y) to the text's width and one
    // line up: at (10, 20), 50 wide with 16-pixel lines, up to (60, 36).
    if (!text.empty()) {
        grow(static_cast<float>(x), static_cast<float>(y));
        grow(static_cast<float>(x + font.text_width(text)), static_cast<float>(y + font.line_height()));
    }
    inner_.print(font, x, y, text);
}

void Bounding_Draw::textured_quad(uint32_t texture, float x0, float y0, float x1, float y1)
{
    grow(x0, y0);
    grow(x1, y1);
    inner_.textured_quad(texture, x0, y0, x1, y1);
}
