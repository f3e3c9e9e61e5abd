#pragma once
// Gui_Draw: the few drawing calls the menus and widgets make (colour, texturing, 2D primitives
// and printing with a font). The window draws through OpenGL; tests hand in a recorder, so that
// the menus run without a context.

#include <cstdint>
#include <string>

class glFont;

enum class Gui_Primitive { polygon, quads, triangles, lines, line_loop, line_strip, points };

class Gui_Draw {
public:
    virtual ~Gui_Draw() = default;

    virtual void texturing(bool on) = 0;
    virtual void color(float r, float g, float b, float a) = 0;
    virtual void begin(Gui_Primitive primitive) = 0;
    virtual void vertex(float x, float y) = 0;
    virtual void end() = 0;
    // n primitives of one kind at once, as n begin ... end blocks: primitive i has count[i]
    // points (x, y pairs) from point first[i] of xy. Here through begin, vertex and end; the
    // window sends them in one call.
    virtual void primitives(Gui_Primitive primitive, const float* xy, const int* first, const int* count, int n);
    // Prints at window position (x, y) with the font's own colour handling (the current colour).
    virtual void print(glFont& font, int x, int y, const std::string& text) = 0;
    // Bracket a run of prints (the font's texture and blending).
    virtual void font_begin(glFont& font) = 0;
    // Within a bracket, prints from here on use this font's glyph sheet (the bracket's font
    // again afterwards). Nothing here; the window binds the font's texture.
    virtual void switch_font(glFont& font);
    virtual void font_end(glFont& font) = 0;
    // Smoothed lines blended additively for the stroke font, on and back off.
    virtual void vector_text_mode(bool on) = 0;
    // A quad showing the whole texture, upright, from (x0, y0) (lower left) to (x1, y1), in the
    // current colour.
    virtual void textured_quad(uint32_t texture, float x0, float y0, float x1, float y1) = 0;
    // Uploads RGB pixels (rows in order) into the texture, generating its name when it is 0.
    virtual void upload_rgb(uint32_t& texture, const uint8_t* rgb, int width, int height) = 0;
    // What is drawn from here to the matching pop_scale shows scaled by `scale` about the window
    // point (x, y), prints included (a menu drawn smaller in a small window).
    virtual void push_scale(float x, float y, float scale) = 0;
    virtual void pop_scale() = 0;
};

// Draws through another Gui_Draw and notes the box (window pixels, y upwards) of everything drawn
// through it: vertices, prints (as wide as their text, a line high) and textured quads. A menu
// tells with it where its texts and pictures lie.
class Bounding_Draw : public Gui_Draw {
public:
    explicit Bounding_Draw(Gui_Draw& inner) : inner_(inner) {}

    void texturing(bool on) override { inner_.texturing(on); }
    void color(float r, float g, float b, float a) override { inner_.color(r, g, b, a); }
    void begin(Gui_Primitive primitive) override { inner_.begin(primitive); }
    void vertex(float x, float y) override;
    void end() override { inner_.end(); }
    void primitives(Gui_Primitive primitive, const float* xy, const int* first, const int* count, int n) override;
    void print(glFont& font, int x, int y, const std::string& text) override;
    void font_begin(glFont& font) override { inner_.font_begin(font); }
    void switch_font(glFont& font) override { inner_.switch_font(font); }
    void font_end(glFont& font) override { inner_.font_end(font); }
    void vector_text_mode(bool on) override { inner_.vector_text_mode(on); }
    void textured_quad(uint32_t texture, float x0, float y0, float x1, float y1) override;
    void upload_rgb(uint32_t& texture, const uint8_t* rgb, int width, int height) override
    {
        inner_.upload_rgb(texture, rgb, width, height);
    }
    void push_scale(float x, float y, float scale) override { inner_.push_scale(x, y, scale); }
    void pop_scale() override { inner_.pop_scale(); }

    bool empty() const { return left > right; }
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;

private:
    void grow(float x, float y);
    Gui_Draw& inner_;
};

// The blend factors in use before the stroke font's additive blending.
struct Saved_Blend {
    int src = 0, dst = 0;
};
// Pushes the enable bits, turns on line and polygon smoothing, saves the blend factors and
// blends additively. The caller restores the factors and pops the attributes (end_vector_text).
void begin_vector_text(Saved_Blend& saved);
void end_vector_text(const Saved_Blend& saved);

// The OpenGL immediate-mode drawing, shared by every menu and widget of the window.
Gui_Draw& gl_gui_draw();

// An axis-aligned rectangle as one primitive (quads fill it, line_loop outlines it).
void draw_rect(Gui_Draw& draw, Gui_Primitive primitive, float x0, float y0, float x1, float y1);
// A filled rectangle whose colour runs from `bottom` (r, g, b, a) to `top`.
void draw_gradient_rect(Gui_Draw& draw, float x0, float y0, float x1, float y1, const float bottom[4],
                        const float top[4]);
