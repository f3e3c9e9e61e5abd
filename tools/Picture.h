#pragma once
// A floating-point RGBA picture with anti-aliased shape filling, used by the asset tools.
// Row 0 is the top row; coordinates are pixels with pixel centres at half units.

#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba rgb(float r, float g, float b, float a = 1.0f);
// From 0xRRGGBB.
Rgba hex(uint32_t rrggbb, float a = 1.0f);
Rgba mix(const Rgba& x, const Rgba& y, float t);

// Signed distance of a point to a shape, in pixels: negative inside.
using Distance_Fn = std::function<float(float x, float y)>;
// Colour of a shape at a point (gradients, patterns).
using Paint_Fn = std::function<Rgba(float x, float y)>;

float sd_circle(float x, float y, float cx, float cy, float radius);
float sd_round_box(float x, float y, float cx, float cy, float half_w, float half_h, float radius);
float sd_segment(float x, float y, float ax, float ay, float bx, float by, float half_width);
// A closed polygon given as x0, y0, x1, y1, ...
float sd_polygon(float x, float y, const std::vector<float>& points);

// A coverage mask (0..1) of the picture's size, for text and soft effects.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> value;
    Mask(int w, int h) : width(w), height(h), value(size_t(w) * size_t(h), 0.0f) {}
    float& at(int x, int y) { return value[size_t(y) * size_t(width) + size_t(x)]; }
    float at(int x, int y) const { return value[size_t(y) * size_t(width) + size_t(x)]; }
    // Grows the shape by a radius (soft edge), for outlines.
    Mask dilated(float radius) const;
};

class Picture {
public:
    Picture(int width, int height, Rgba fill = Rgba{});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

    // Source-over blending of a colour with a coverage (0..1) onto one pixel.
    void blend(int x, int y, const Rgba& colour, float coverage);
    // Fills every pixel with paint(x, y) (no blending).
    void paint_all(const Paint_Fn& paint);
    // Fills a shape with anti-aliased edges; the box limits the pixels visited.
    void fill(const Distance_Fn& shape, const Paint_Fn& paint, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
    void fill(const Distance_Fn& shape, const Rgba& colour);
    // Blends a mask in one colour or a paint, with the mask's top-left at (dx, dy).
    void fill_mask(const Mask& mask, const Paint_Fn& paint, int dx = 0, int dy = 0);
    void fill_mask(const Mask& mask, const Rgba& colour, int dx = 0, int dy = 0);

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Smooth value noise in 2D and 3D (0..1), deterministic for a seed; fbm sums octaves.
float value_noise(float x, float y, float z, uint32_t seed);
float fbm(float x, float y, float z, int octaves, uint32_t seed);

// A small deterministic generator for the tools (never the game's).
class Tool_Random {
public:
    explicit Tool_Random(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t next();
    float uniform(); // 0..1
    float range(float low, float high) { return low + (high - low) * uniform(); }

private:
    uint32_t state_;
};
