#pragma once
// Test helpers for the menus and widgets without OpenGL or sound: a font with fixed metrics
// (8 pixels a character, 16 a line), a Gui_Draw that records primitives and prints, a
// Menu_Sounds that records the entries played and an Input_Mode that records its switches.

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gui/Gui_Draw.h"
#include "gui/Menu_Sounds.h"
#include "tests/Input_Mode_Recorder.h"
#include "render/glFont.h"

class Fixed_Font : public glFont {
public:
    Fixed_Font() { bits_per_pixel = 8; }
    int line_height() const override { return 16; }
    int text_width(const std::string& text) const override { return 8 * static_cast<int>(text.size()); }
    int char_width(uint8_t) const override { return 8; }
    void print(int, int, const std::string&) override {}
};

struct Recorded_Print {
    std::string text;
    int x, y; // window pixels
    std::array<float, 4> color;
    float scale = 1.0f; // the print's size: 1 is the font's own
};

struct Recorded_Shape {
    Gui_Primitive primitive;
    std::vector<std::array<float, 2>> points;
    std::array<float, 4> color;
};

class Recording_Draw : public Gui_Draw {
public:
    void texturing(bool on) override { textured = on; }
    void color(float r, float g, float b, float a) override { current = {r, g, b, a}; }
    void begin(Gui_Primitive primitive) override { shapes.push_back({primitive, {}, current}); }
    void vertex(float x, float y) override
    {
        if (shapes.empty())
            shapes.push_back({Gui_Primitive::polygon, {}, current});
        shapes.back().points.push_back({to_window_x(x), to_window_y(y)});
    }
    void end() override {}
    void print(glFont&, int x, int y, const std::string& text) override
    {
        prints.push_back({text, static_cast<int>(std::lround(to_window_x(static_cast<float>(x)))),
                          static_cast<int>(std::lround(to_window_y(static_cast<float>(y)))), current, scale_});
    }
    void font_begin(glFont&) override {}
    void font_end(glFont&) override {}
    void vector_text_mode(bool on) override { vector_mode = on; }
    void textured_quad(uint32_t texture, float x0, float y0, float x1, float y1) override
    {
        quads.push_back({texture, to_window_x(x0), to_window_y(y0), to_window_x(x1), to_window_y(y1)});
    }
    void upload_rgb(uint32_t& texture, const uint8_t* rgb, int, int) override
    {
        if (texture == 0)
            texture = ++last_texture;
        uploads.push_back(rgb);
    }
    // Records everything in window pixels: a scaled layer's points are mapped as OpenGL would.
    void push_scale(float x, float y, float scale) override
    {
        layers_.push_back({x, y, scale});
        scale_ *= scale;
    }
    void pop_scale() override
    {
        scale_ /= layers_.back().scale;
        layers_.pop_back();
    }

    void clear()
    {
        shapes.clear();
        prints.clear();
        quads.clear();
    }
    // The first print of the text; null when it was not printed.
    const Recorded_Print* find_print(const std::string& text) const
    {
        for (const Recorded_Print& p : prints)
            if (p.text == text)
                return &p;
        return nullptr;
    }

    std::vector<Recorded_Shape> shapes;
    std::vector<Recorded_Print> prints;
    struct Quad {
        uint32_t texture;
        float x0, y0, x1, y1;
    };
    std::vector<Quad> quads;
    std::vector<const uint8_t*> uploads; // the pixels of every upload
    uint32_t last_texture = 0;
    std::array<float, 4> current{};
    bool textured = false;
    bool vector_mode = false;

private:
    struct Layer {
        float x, y, scale;
    };
    float to_window_x(float x) const
    {
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            x = it->x + (x - it->x) * it->scale;
        return x;
    }
    float to_window_y(float y) const
    {
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            y = it->y + (y - it->y) * it->scale;
        return y;
    }
    std::vector<Layer> layers_;
    float scale_ = 1.0f;
};

class Recording_Sounds : public Menu_Sounds {
public:
    void play(int entry) override { played.push_back(entry); }
    std::vector<int> played;
};
