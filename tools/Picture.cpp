// Picture filling, masks, noise and the tools' random generator.
#include "tools/Picture.h"

#include <algorithm>
#include <cmath>

namespace {

float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Mixes the three coordinates and the seed into 32 bits with wrapping unsigned arithmetic, so
// equal inputs always give equal outputs.
uint32_t hash3(int x, int y, int z, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B1u;
    h ^= uint32_t(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE3Du;
    h = (h << 11) | (h >> 21);
    h ^= uint32_t(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float lattice(int x, int y, int z, uint32_t seed)
{
    // The low 24 bits are scaled to 0..1, both ends included.
    return float(hash3(x, y, z, seed) & 0xFFFFFF) / float(0xFFFFFF);
}

float smooth(float t)
{
    // Smoothstep: 0, 0.5 and 1 map to themselves, with zero slope at the ends.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

Rgba rgb(float r, float g, float b, float a)
{
    return Rgba{r, g, b, a};
}

Rgba hex(uint32_t rrggbb, float a)
{
    // For example, 0xFF8000 gives r 1, g 128/255 (about 0.502) and b 0.
    return Rgba{float((rrggbb >> 16) & 0xFF) / 255.0f, float((rrggbb >> 8) & 0xFF) / 255.0f,
                float(rrggbb & 0xFF) / 255.0f, a};
}

Rgba mix(const Rgba& x, const Rgba& y, float t)
{
    // t is not clamped: 0 gives x, 1 gives y, and values outside extrapolate.
    return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

float sd_circle(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}

float sd_round_box(float x, float y, float cx, float cy, float half_w, float half_h, float radius)
{
    // The box is shrunk by the radius, and the radius is subtracted at the end to round the
    // corners. With half sizes of 10, a radius of 0 and the point 5 to the right of the edge, qx
    // is 5 and qy is -10, so the distance is 5.
    const float qx = std::fabs(x - cx) - half_w + radius;
    const float qy = std::fabs(y - cy) - half_h + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sd_segment(float x, float y, float ax, float ay, float bx, float by, float half_width)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // Projects the point onto the segment, clamped to its ends; a zero-length segment measures to
    // a. From (0,0) to (10,0), the point (5,3) with half width 1 gives h 0.5 and distance 2.
    const float h = len2 > 0.0f ? clamp01((px * dx + py * dy) / len2) : 0.0f;
    return std::hypot(px - dx * h, py - dy * h) - half_width;
}

float sd_polygon(float x, float y, const std::vector<float>& p)
{
    const size_t n = p.size() / 2;
    float best = 1e30f;
    bool inside = false;
    // j starts at the last vertex, so the closing edge is included. The nearest edge gives the
    // magnitude, and even-odd ray crossings give the sign.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        best = std::min(best, sd_segment(x, y, xi, yi, xj, yj, 0.0f));
        // The crossing test only divides when yi and yj lie on opposite sides of y, so they
        // differ.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? -best : best;
}

Mask Mask::dilated(float radius) const
{
    Mask out(width, height);
    // The window reaches one pixel past the radius so that partial falloff is sampled.
    const int r = int(std::ceil(radius)) + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0.0f;
            // Stops scanning rows once a pixel is fully covered.
            for (int dy = -r; dy <= r && best < 1.0f; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                        continue;
                    const float v = at(sx, sy);
                    if (v <= 0.0f)
                        continue;
                    // Distance falloff gives a soft, round outline edge.
                    const float d = std::hypot(float(dx), float(dy));
                    // With radius 2, a neighbour at distance 1 counts fully, at 2 half, and at 3
                    // not at all.
                    best = std::max(best, v * clamp01(radius + 0.5f - d));
                }
            out.at(x, y) = best;
        }
    return out;
}

Picture::Picture(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill)
{
}

void Picture::blend(int x, int y, const Rgba& c, float coverage)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Coverage scales the source alpha, and colours stay straight (not premultiplied).
    // Half-covered opaque red over opaque blue gives alpha 1 with r 0.5 and b 0.5.
    const float sa = clamp01(c.a * coverage);
    if (sa <= 0.0f)
        return;
    Rgba& d = at(x, y);
    const float out_a = sa + d.a * (1.0f - sa);
    if (out_a <= 0.0f) {
        d = Rgba{};
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1.0f - sa)) / out_a;
    d.g = (c.g * sa + d.g * d.a * (1.0f - sa)) / out_a;
    d.b = (c.b * sa + d.b * d.a * (1.0f - sa)) / out_a;
    d.a = out_a;
}

void Picture::paint_all(const Paint_Fn& paint)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            at(x, y) = paint(float(x) + 0.5f, float(y) + 0.5f);
}

void Picture::fill(const Distance_Fn& shape, const Paint_Fn& paint, int x0, int y0, int x1, int y1)
{
    // A negative x1 or y1 means the full extent, and the box is clamped to the picture.
    if (x1 < 0)
        x1 = width_;
    if (y1 < 0)
        y1 = height_;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // There is a one-pixel ramp: distance -0.5 gives full coverage, 0 gives half and 0.5
            // gives none.
            const float coverage = clamp01(0.5f - shape(px, py));
            if (coverage > 0.0f)
                blend(x, y, paint(px, py), coverage);
        }
}

void Picture::fill(const Distance_Fn& shape, const Rgba& colour)
{
    fill(shape, [colour](float, float) { return colour; });
}

void Picture::fill_mask(const Mask& mask, const Paint_Fn& paint, int dx, int dy)
{
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const float m = mask.at(x, y);
            if (m > 0.0f)
                blend(x + dx, y + dy, paint(float(x + dx) + 0.5f, float(y + dy) + 0.5f), m);
        }
}

void Picture::fill_mask(const Mask& mask, const Rgba& colour, int dx, int dy)
{
    fill_mask(mask, [colour](float, float) { return colour; }, dx, dy);
}

float value_noise(float x, float y, float z, uint32_t seed)
{
    // Floor keeps negative coordinates on the right cell. The eight corner values are blended
    // trilinearly with smoothstep weights, so the result stays within 0..1.
    const int ix = int(std::floor(x)), iy = int(std::floor(y)), iz = int(std::floor(z));
    const float fx = smooth(x - float(ix)), fy = smooth(y - float(iy)), fz = smooth(z - float(iz));
    auto l = [&](int dx, int dy, int dz) { return lattice(ix + dx, iy + dy, iz + dz, seed); };
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float x00 = lerp(l(0, 0, 0), l(1, 0, 0), fx), x10 = lerp(l(0, 1, 0), l(1, 1, 0), fx);
    const float x01 = lerp(l(0, 0, 1), l(1, 0, 1), fx), x11 = lerp(l(0, 1, 1), l(1, 1, 1), fx);
    return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

float fbm(float x, float y, float z, int octaves, uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave uses its own seed, steps 101 apart, and its coordinates are scaled by 2.03
        // per octave.
        sum += amplitude * value_noise(x, y, z, seed + uint32_t(i) * 101u);
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in 0..1; three octaves weigh 0.5, 0.25 and
    // 0.125, a total of 0.875.
    return sum / total;
}

uint32_t Tool_Random::next()
{
    // xorshift32: plenty for artwork, and the same on every machine.
    state_ ^= state_ << 13;
    // The constructor never stores 0, and these shifts map any nonzero state to a nonzero one.
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Tool_Random::uniform()
{
    // The top 24 bits divided by 2^24 give 0 up to, but never reaching, 1.
    return float(next() >> 8) / float(1u << 24);
}
