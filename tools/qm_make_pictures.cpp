// Makes the game's pictures: the eight world textures, the six sky pictures with their list,
// the country flags, the avatars and the song covers. Everything is drawn here from shapes,
// noise and the DejaVu fonts.
//
//   qm_make_pictures <dejavu folder> <data folder> <country code>...
//
// Sections: sky, world textures, how-to-play picture, flags, avatars, song covers, main.
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "tools/Font_Face.h"
#include "tools/Picture_Files.h"
#include "tools/Tool_Files.h"

namespace {

struct Vec {
    float x, y, z;
};

Vec normalised(Vec v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? Vec{v.x / l, v.y / l, v.z / l} : v;
}

float smoothstep(float a, float b, float v)
{
    const float t = std::fmin(1.0f, std::fmax(0.0f, (v - a) / (b - a)));
    return t * t * (3.0f - 2.0f * t);
}

struct Tool_Context {
    std::string fonts;
    std::string data;
    Font_Face bold;
    Font_Face regular;
};

// ----------------------------------------------------------------------------------------- sky

// The "blue dream" sky as a function of the direction (y up): a deep blue zenith fading to a
// pale horizon, soft drifting clouds above, a sea of clouds below and a warm glow low in the
// south-west.
Rgba bluedream(Vec d)
{
    d = normalised(d);
    const Vec sun = normalised(Vec{-0.45f, 0.22f, -1.0f});
    const float glow = std::fmax(0.0f, d.x * sun.x + d.y * sun.y + d.z * sun.z);
    Rgba sky;
    if (d.y >= 0.0f) {
        const float h = std::pow(d.y, 0.55f);
        sky = mix(hex(0xC9DDF5), hex(0x5C8FD6), smoothstep(0.0f, 0.45f, h));
        sky = mix(sky, hex(0x1B3F8F), smoothstep(0.45f, 1.0f, h));
        // Clouds on a plane above the eye, thinning towards the horizon.
        const float k = 1.0f / (d.y + 0.12f);
        const float n = fbm(d.x * k * 1.3f + 11.0f, d.z * k * 1.3f, 0.5f, 6, 7u);
        const float cloud = smoothstep(0.50f, 0.78f, n) * smoothstep(0.0f, 0.25f, d.y);
        const Rgba shade = mix(hex(0xFFFFFF), hex(0xB7B9E8), smoothstep(0.55f, 0.9f, n));
        sky = mix(sky, shade, cloud * 0.85f);
    } else {
        // A sea of clouds under the sky, lit from the glow side.
        const float k = 1.0f / (-d.y + 0.10f);
        const float n = fbm(d.x * k * 0.9f - 5.0f, d.z * k * 0.9f, 2.5f, 6, 19u);
        const float depth = smoothstep(0.0f, 0.9f, -d.y);
        Rgba sea = mix(hex(0xD4DEF4), hex(0x4A5A9A), depth);
        sea = mix(sea, hex(0xF4F4FF), smoothstep(0.45f, 0.8f, n) * (1.0f - 0.6f * depth));
        sky = mix(hex(0xC9DDF5), sea, smoothstep(0.0f, 0.06f, -d.y));
    }
    const float halo = std::pow(glow, 10.0f) * 0.45f + std::pow(glow, 200.0f) * 0.9f;
    sky = mix(sky, hex(0xFFF3DA), std::fmin(1.0f, halo));
    sky.a = 1.0f;
    return sky;
}

// Face corners as the game's sky draws them: texture coordinates (0,0), (1,0) and (0,1) at
// corners a, b and d of a cube from 0 to 10 around the eye at (5, 5, 5).
struct Sky_Face {
    const char* name;
    Vec a, b, d;
};

const Sky_Face sky_faces[6] = {
    {"bluedream_right.jpg", {10, 0, 0}, {10, 0, 10}, {10, 10, 0}},  // +x
    {"bluedream_left.jpg", {0, 0, 10}, {0, 0, 0}, {0, 10, 10}},     // -x
    {"bluedream_top.jpg", {0, 10, 0}, {10, 10, 0}, {0, 10, 10}},    // +y
    {"bluedream_bottom.jpg", {0, 0, 10}, {10, 0, 10}, {0, 0, 0}},   // -y
    {"bluedream_back.jpg", {10, 0, 10}, {0, 0, 10}, {10, 10, 10}},  // +z
    {"bluedream_front.jpg", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}},     // -z
};

bool make_sky(const Tool_Context& c)
{
    const int size = 512;
    std::string list = "<?xml version=\"1.0\"?>\n<skybox>\n";
    for (const Sky_Face& f : sky_faces) {
        Picture p(size, size);
        // Decoded JPEG row 0 becomes texture row 0, that is t = 0: rows run with t.
        p.paint_all([&](float x, float y) {
            const float s = x / float(size), t = y / float(size);
            const Vec at{f.a.x + (f.b.x - f.a.x) * s + (f.d.x - f.a.x) * t,
                         f.a.y + (f.b.y - f.a.y) * s + (f.d.y - f.a.y) * t,
                         f.a.z + (f.b.z - f.a.z) * s + (f.d.z - f.a.z) * t};
            return bluedream(Vec{at.x - 5, at.y - 5, at.z - 5});
        });
        if (!write_jpeg(c.data + "/sky/" + f.name, p, 88))
            return false;
        list += std::string("  <image file=\"sky/") + f.name + "\"/>\n";
    }
    list += "</skybox>\n";
    return write_tool_file(c.data + "/sky_bluedream.xml", list);
}

// ------------------------------------------------------------------------------ world textures

// The floor grid: one cell with a bright, softly glowing border, repeated across the floor.
bool make_grid_texture(const Tool_Context& c)
{
    const int n = 128;
    Picture p(n, n);
    p.paint_all([&](float x, float y) {
        const float edge = std::fmin(std::fmin(x, float(n) - x), std::fmin(y, float(n) - y));
        const float line = 1.0f - smoothstep(1.5f, 3.0f, edge);
        const float glow = std::exp(-edge / 10.0f) * 0.35f;
        return rgb(0.75f, 0.88f, 1.0f, std::fmin(1.0f, line * 0.9f + glow + 0.06f));
    });
    return write_tga(c.data + "/textures/grid_texture.tga", p, 32, Tga_Rows::bottom_first);
}

// The cube face: a light, slightly grainy tile with a raised rim, tinted by the cube's colour
// when drawn. The rim is lit evenly, so the tile looks right whichever way a face maps it.
bool make_tile_texture(const Tool_Context& c)
{
    const int n = 128;
    Picture p(n, n);
    p.paint_all([&](float x, float y) {
        const float u = x / float(n), v = y / float(n);
        const float grain = fbm(u * 9.0f, v * 9.0f, 0.0f, 4, 3u);
        const float edge = std::fmin(std::fmin(x, float(n) - x), std::fmin(y, float(n) - y));
        float light = 0.84f + 0.10f * (grain - 0.5f);
        light += 0.14f * (1.0f - smoothstep(0.0f, 9.0f, edge));          // bright rim
        light -= 0.16f * std::exp(-std::pow((edge - 10.0f) / 1.6f, 2.0f)); // groove inside it
        if (edge < 1.5f)
            light *= 0.65f;                                                // dark seam between cubes
        return rgb(light, light, light * 1.02f);
    });
    return write_jpeg(c.data + "/textures/tile_texture.jpg", p, 90);
}

// A sphere map of the sky with two studio lights, for shiny cubes.
bool make_spheremap(const Tool_Context& c)
{
    const int n = 256;
    Picture p(n, n);
    p.paint_all([&](float x, float y) {
        const float u = 2.0f * x / float(n) - 1.0f;
        const float v = 2.0f * y / float(n) - 1.0f; // rows run with t, which grows upwards
        const float r2 = u * u + v * v;
        if (r2 >= 1.0f)
            return bluedream(Vec{u, 0.0f, 1.0f});
        const float nz = std::sqrt(1.0f - r2);
        const Vec reflected{2.0f * nz * u, 2.0f * nz * v, 2.0f * nz * nz - 1.0f};
        Rgba c = bluedream(Vec{reflected.x, reflected.y, -reflected.z});
        const float key = std::exp(-(std::pow(u + 0.35f, 2.0f) + std::pow(v - 0.45f, 2.0f)) * 40.0f);
        const float fill = std::exp(-(std::pow(u - 0.5f, 2.0f) + std::pow(v + 0.1f, 2.0f)) * 18.0f);
        c = mix(c, rgb(1, 1, 1), std::fmin(1.0f, key * 0.95f + fill * 0.35f));
        return c;
    });
    return write_jpeg(c.data + "/textures/spheremap.jpg", p, 88);
}

// The sparkle of the fireworks: a bright core with four long and four short rays. Stored as an
// 8-bit grey picture, which the game uploads as alpha: the game colours each sparkle itself.
bool make_star(const Tool_Context& c)
{
    const int n = 64;
    const float m = float(n) * 0.5f;
    Picture p(n, n);
    p.paint_all([&](float x, float y) {
        const float dx = (x - m) / m, dy = (y - m) / m;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float core = std::exp(-r * r * 40.0f);
        const float halo = std::exp(-r * 5.0f) * 0.45f;
        const float ray_long = std::exp(-std::fabs(dx) * 60.0f) * std::exp(-std::fabs(dy) * 2.8f) +
                               std::exp(-std::fabs(dy) * 60.0f) * std::exp(-std::fabs(dx) * 2.8f);
        const float ex = (dx + dy) * 0.7071f, ey = (dx - dy) * 0.7071f;
        const float ray_short = (std::exp(-std::fabs(ex) * 70.0f) * std::exp(-std::fabs(ey) * 6.0f) +
                                 std::exp(-std::fabs(ey) * 70.0f) * std::exp(-std::fabs(ex) * 6.0f)) * 0.6f;
        const float fade = 1.0f - smoothstep(0.85f, 1.0f, r);
        const float v = std::fmin(1.0f, (core + halo + ray_long * 0.9f + ray_short) * fade);
        return rgb(1, 1, 1, v);
    });
    return write_tga(c.data + "/textures/billboard_star_bw.tga", p, 8, Tga_Rows::bottom_first);
}

// One cube of an isometric drawing: top, left and right faces in three shades of a colour.
void draw_iso_cube(Picture& p, float cx, float cy, float s, const Rgba& colour)
{
    const float h = s * 0.5f;
    const std::vector<float> top = {cx, cy - s, cx + s, cy - h, cx, cy, cx - s, cy - h};
    const std::vector<float> left = {cx - s, cy - h, cx, cy, cx, cy + s, cx - s, cy + h};
    const std::vector<float> right = {cx, cy, cx + s, cy - h, cx + s, cy + h, cx, cy + s};
    const Rgba light = mix(colour, rgb(1, 1, 1), 0.35f), dark = mix(colour, rgb(0, 0, 0), 0.35f);
    p.fill([&](float x, float y) { return sd_polygon(x, y, top); }, light);
    p.fill([&](float x, float y) { return sd_polygon(x, y, left); }, colour);
    p.fill([&](float x, float y) { return sd_polygon(x, y, right); }, dark);
    const Rgba edge = rgb(0.05f, 0.05f, 0.1f, 0.6f);
    for (const std::vector<float>* face : {&top, &left, &right})
        for (size_t i = 0; i < 4; ++i) {
            const size_t j = (i + 1) % 4;
            const float ax = (*face)[2 * i], ay = (*face)[2 * i + 1], bx = (*face)[2 * j], by = (*face)[2 * j + 1];
            p.fill([&](float x, float y) { return sd_segment(x, y, ax, ay, bx, by, 0.35f); }, edge);
        }
}

// Outlined text: a dark soft rim, then the letters in a paint.
void draw_label(Picture& p, Font_Face& face, const std::string& text, int pixels, float cx, float cy,
                const Paint_Fn& paint, float rim)
{
    Mask m(p.width(), p.height());
    face.draw_centred(m, text, pixels, cx, cy);
    if (rim > 0.0f)
        p.fill_mask(m.dilated(rim), rgb(0.03f, 0.04f, 0.10f, 0.85f));
    p.fill_mask(m, paint);
}

void draw_label(Picture& p, Font_Face& face, const std::string& text, int pixels, float cx, float cy,
                const Rgba& colour, float rim = 0.0f)
{
    draw_label(p, face, text, pixels, cx, cy, [colour](float, float) { return colour; }, rim);
}

// The game's small logo (drawn 100 x 50 in a corner): a T piece of four cubes over the name.
bool make_logo(Tool_Context& c)
{
    Picture p(128, 64);
    // A T piece lying flat, drawn from the back to the front.
    const float s = 9.0f, cx = 64.0f, cy = 21.0f;
    draw_iso_cube(p, cx - s, cy - s * 0.5f, s, hex(0x3A7BE0));
    draw_iso_cube(p, cx, cy, s, hex(0xE0A030));
    draw_iso_cube(p, cx + s, cy + s * 0.5f, s, hex(0x40B060));
    draw_iso_cube(p, cx - s, cy + s * 0.5f, s, hex(0xD04848));
    draw_label(p, c.bold, "QUILLMARN", 17, 64, 50,
               [](float, float y) { return mix(hex(0xFFFFFF), hex(0xAFCBFF), (y - 42.0f) / 16.0f); }, 2.0f);
    return write_tga(c.data + "/textures/opengl_small.tga", p, 32, Tga_Rows::bottom_first);
}

// The picture on the well's walls (10 x 20 cells): dragon scales. The game draws it in black at
// half opacity, so its alpha carries the pattern: scales darken the wall, their rims less so.
bool make_wall_picture(const Tool_Context& c)
{
    const int w = 128, h = 256;
    Picture p(w, h);
    const float scale = 12.8f; // ten scales across, like ten cells
    p.paint_all([&](float x, float y) {
        const float row = std::floor(y / (scale * 0.5f));
        // Distance to the nearest scale centre of this row and the row above.
        float nearest = 1e9f, shade = 0.0f;
        for (int k = 0; k < 2; ++k) {
            const float r = row - float(k);
            const float sh = std::fmod(std::fabs(r), 2.0f) * scale * 0.5f;
            const float cx = std::floor((x - sh) / scale) * scale + sh + scale * 0.5f;
            for (int j = -1; j <= 1; ++j) {
                const float dx = x - (cx + float(j) * scale), dy = y - r * scale * 0.5f;
                if (dy < 0)
                    continue;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d < nearest) {
                    nearest = d;
                    shade = dy / scale;
                }
            }
        }
        const float rim = smoothstep(scale * 0.50f, scale * 0.62f, nearest);
        const float body = 0.55f + 0.35f * std::fmin(1.0f, shade);
        const float vignette = 0.8f + 0.2f * smoothstep(0.0f, 0.3f, std::fmin(y, float(h) - y) / float(h));
        const float a = std::fmin(1.0f, (body * (1.0f - rim) + 0.25f * rim) * vignette);
        return rgb(0.05f + 0.1f * shade, 0.25f + 0.1f * shade, 0.28f, a);
    });
    return write_tga(c.data + "/textures/dragon_bg_10x20.tga", p, 32, Tga_Rows::bottom_first);
}

// A calm backdrop picture: evening blues with soft out-of-focus lights.
bool make_backdrop(const Tool_Context& c)
{
    const int n = 128;
    Picture p(n, n);
    p.paint_all([&](float x, float y) {
        const float v = y / float(n);
        Rgba base = mix(hex(0x26336E), hex(0x7E5AA8), v);
        return mix(base, hex(0xE89AB8), 0.25f * fbm(x / 40.0f, y / 40.0f, 1.0f, 3, 5u));
    });
    Tool_Random random(77);
    for (int i = 0; i < 22; ++i) {
        const float cx = random.range(0, float(n)), cy = random.range(0, float(n));
        const float r = random.range(4, 14);
        const Rgba colour = mix(hex(0xFFE7B0), hex(0x9FD0FF), random.uniform());
        const float alpha = random.range(0.10f, 0.35f);
        p.fill([=](float x, float y) { return sd_circle(x, y, cx, cy, r); },
               [=](float x, float y) {
                   const float k = std::hypot(x - cx, y - cy) / r;
                   return Rgba{colour.r, colour.g, colour.b, alpha * (0.6f + 0.4f * k)};
               });
    }
    return write_tga(c.data + "/textures/bg_girl1.tga", p, 24, Tga_Rows::bottom_first);
}

// ------------------------------------------------------------------------ how-to-play picture

struct Key_Cap {
    const char* label;
    float x, y, w;       // top-left and width; every key is 40 high
    const char* line1;   // what the key does, under it
    const char* line2;
    bool bound;
};

void draw_key(Picture& p, Font_Face& face, const Key_Cap& k)
{
    const float h = 40.0f, cx = k.x + k.w * 0.5f, cy = k.y + h * 0.5f;
    const float hw = k.w * 0.5f, hh = h * 0.5f;
    p.fill([=](float x, float y) { return sd_round_box(x, y, cx + 1.5f, cy + 3.0f, hw, hh, 7); },
           rgb(0, 0, 0, 0.55f));
    const Rgba top = k.bound ? hex(0xF4F6FA) : hex(0x8A90A0), bottom = k.bound ? hex(0xB9C0CF) : hex(0x5E6474);
    p.fill([=](float x, float y) { return sd_round_box(x, y, cx, cy, hw, hh, 7); },
           [=](float, float y) { return mix(top, bottom, (y - k.y) / h); });
    p.fill([=](float x, float y) { return sd_round_box(x, y, cx, cy - 2.0f, hw - 5.0f, hh - 7.0f, 5); },
           [=](float, float y) { return mix(rgb(1, 1, 1, 0.5f), rgb(1, 1, 1, 0.0f), (y - k.y) / h); });
    const std::string label = k.label;
    if (label == "up" || label == "down" || label == "left" || label == "right") {
        const float a = 8.0f;
        std::vector<float> tri;
        if (label == "up")
            tri = {cx, cy - a, cx + a, cy + a * 0.6f, cx - a, cy + a * 0.6f};
        else if (label == "down")
            tri = {cx, cy + a, cx - a, cy - a * 0.6f, cx + a, cy - a * 0.6f};
        else if (label == "left")
            tri = {cx - a, cy, cx + a * 0.6f, cy - a, cx + a * 0.6f, cy + a};
        else
            tri = {cx + a, cy, cx - a * 0.6f, cy + a, cx - a * 0.6f, cy - a};
        p.fill([=](float x, float y) { return sd_polygon(x, y, tri); }, hex(0x232838));
    } else {
        draw_label(p, face, label, label.size() > 2 ? 13 : 17, cx, cy - 1.0f, hex(0x232838));
    }
}

bool make_how_to_play(Tool_Context& c)
{
    const int w = 512, h = 256;
    Picture p(w, h);
    p.fill([=](float x, float y) { return sd_round_box(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 1, h * 0.5f - 1, 14); },
           [=](float, float y) { return mix(hex(0x152653, 0.92f), hex(0x0A1230, 0.92f), y / float(h)); });
    p.fill([=](float x, float y) {
        return std::fabs(sd_round_box(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 2.5f, h * 0.5f - 2.5f, 13)) - 1.0f;
    }, hex(0x6F9BE8, 0.9f));
    draw_label(p, c.bold, "HOW TO PLAY \xB7 EXPERT KEYS", 19, w * 0.5f, 24, hex(0xFFFFFF), 1.5f);
    p.fill([=](float x, float y) { return sd_segment(x, y, 24, 42, w - 24.0f, 42, 0.6f); }, hex(0x6F9BE8, 0.7f));

    const Key_Cap keys[] = {
        {"SHIFT", 18, 62, 72, "jump", "", true},
        {"Z", 98, 62, 44, "rotate", "left", true},
        {"X", 148, 62, 44, "rotate", "right", true},
        {"C", 198, 62, 44, "turn", "y-axis", true},
        {"V", 248, 62, 44, "turn", "x-axis", true},
        {"CTRL", 18, 150, 60, "gravity", "gun", true},
        {"ALT", 86, 150, 56, "push", "", true},
        {"SPACE", 150, 150, 142, "soft drop", "", true},
        {"up", 402, 62, 44, "", "", true},
        {"left", 352, 108, 44, "", "", true},
        {"down", 402, 108, 44, "", "", false},
        {"right", 452, 108, 44, "", "", true},
        {"P", 352, 176, 44, "", "", true},
    };
    for (const Key_Cap& k : keys) {
        draw_key(p, c.bold, k);
        const float cx = k.x + k.w * 0.5f;
        if (*k.line1)
            draw_label(p, c.regular, k.line1, 12, cx, k.y + 52, hex(0xFFE08A));
        if (*k.line2)
            draw_label(p, c.regular, k.line2, 12, cx, k.y + 66, hex(0xFFE08A));
    }
    draw_label(p, c.regular, "drop", 12, 474, 82, hex(0xFFE08A));
    draw_label(p, c.regular, "move", 12, 424, 162, hex(0xFFE08A));
    draw_label(p, c.regular, "pause", 12, 426, 196, hex(0xFFE08A));
    draw_label(p, c.regular, "camera: W A S D, Page Up/Down, Home, End", 11, w * 0.5f, 238, hex(0xB8C8E8));
    return write_png(c.data + "/textures/how_to_play_expert.png", p, true);
}

// ------------------------------------------------------------------------------------ flags

// A flag of our own for a country code: colours and a simple design chosen from the code,
// with the code written across it. "EA" (cosmopolitan) shows a globe.
bool make_flag(Tool_Context& c, const std::string& code)
{
    const int w = 60, h = 40;
    Picture p(w, h, rgb(1, 1, 1));
    static const uint32_t palette[] = {0xC8102E, 0xFFFFFF, 0x0033A0, 0x009A44, 0xFFCD00,
                                       0x111111, 0xFF8200, 0x6CACE4, 0x7A1E3C, 0x00778B};
    uint32_t hash = 2166136261u;
    for (unsigned char ch : code)
        hash = (hash ^ ch) * 16777619u;
    Tool_Random random(hash);
    auto pick = [&](uint32_t avoid) {
        uint32_t colour;
        do
            colour = palette[random.next() % 10];
        while (colour == avoid);
        return colour;
    };
    const uint32_t a = pick(0x1000000), b = pick(a), d = pick(b);
    const int design = code == "EA" ? -1 : int(random.next() % 6);
    p.paint_all([&](float x, float y) {
        const float u = x / float(w), v = y / float(h);
        switch (design) {
        case -1: {
            Rgba sea = mix(hex(0x3F7FD8), hex(0x1E4FA8), v);
            const float r = std::hypot(x - w * 0.5f, y - h * 0.5f);
            if (r < 15.0f) {
                const float lat = std::fabs(std::fmod(y - h * 0.5f + 30.0f, 6.0f) - 3.0f);
                const float lon = std::fabs(std::fmod((x - w * 0.5f) / std::sqrt(std::fmax(1.0f, 225.0f - (y - h * 0.5f) * (y - h * 0.5f))) * 15.0f + 30.0f, 6.0f) - 3.0f);
                return mix(hex(0xFFFFFF), hex(0xCFE3FF), smoothstep(0.0f, 0.8f, std::fmin(lat, lon)));
            }
            return sea;
        }
        case 0: return hex(v < 1.0f / 3 ? a : (v < 2.0f / 3 ? b : d));                       // bands
        case 1: return hex(u < 1.0f / 3 ? a : (u < 2.0f / 3 ? b : d));                       // pales
        case 2: return hex(v < 0.5f ? a : b);                                                // bicolour
        case 3: return hex(std::fabs(u - 0.36f) < 0.08f || std::fabs(v - 0.5f) < 0.12f ? b : a); // cross
        case 4: return hex(u < v * 1.5f ? a : (u < v * 1.5f + 0.25f ? b : d));                // diagonal
        default: return hex(u < 0.33f ? a : (v < 0.5f ? b : d));                             // hoist
        }
    });
    // The code on a dark pill, readable on any design.
    p.fill([&](float x, float y) { return sd_round_box(x, y, w * 0.5f, h * 0.5f, 15, 9, 5); }, rgb(0, 0, 0, 0.45f));
    draw_label(p, c.bold, code, 15, w * 0.5f, h * 0.5f, hex(0xFFFFFF), 1.0f);
    p.fill([&](float x, float y) {
        return std::fabs(sd_round_box(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 0.5f, h * 0.5f - 0.5f, 0)) - 0.5f;
    }, rgb(0, 0, 0, 0.5f));
    return write_gif(c.data + "/flags/" + code + ".gif", p);
}

// ------------------------------------------------------------------------------------ avatars

// A friendly round face; hue and mood vary per call.
void draw_face(Picture& p, float cx, float cy, float r, const Rgba& skin, const Rgba& hair, float smile)
{
    p.fill([=](float x, float y) { return sd_circle(x, y, cx, cy + r * 0.08f, r); }, rgb(0, 0, 0, 0.25f));
    p.fill([=](float x, float y) { return sd_circle(x, y, cx, cy, r); },
           [=](float, float y) { return mix(skin, mix(skin, rgb(0, 0, 0), 0.2f), (y - (cy - r)) / (2 * r)); });
    p.fill([=](float x, float y) {
        return std::fmax(sd_circle(x, y, cx, cy, r * 1.02f), -sd_circle(x, y, cx, cy + r * 0.45f, r * 0.95f));
    }, hair);
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * r * 0.36f, ey = cy + r * 0.05f;
        p.fill([=](float x, float y) { return sd_circle(x, y, ex, ey, r * 0.16f); }, rgb(1, 1, 1));
        p.fill([=](float x, float y) { return sd_circle(x, y, ex + r * 0.03f, ey + r * 0.02f, r * 0.08f); },
               hex(0x1A1A2A));
    }
    // The mouth: the lower part of a ring, wider for a bigger smile.
    p.fill([=](float x, float y) {
        const float my = cy + r * 0.22f, mr = r * (0.25f + 0.15f * smile);
        const float ring = std::fabs(sd_circle(x, y, cx, my, mr)) - r * 0.05f;
        return std::fmax(ring, my + mr * 0.35f - y);
    }, hex(0x6A2A2A));
}

bool make_avatars(Tool_Context& c)
{
    // Shown for a profile without a picture: a neutral silhouette with a question mark.
    Picture unknown(128, 128);
    unknown.paint_all([](float, float y) { return mix(hex(0x8C96AA), hex(0x4A5266), y / 128.0f); });
    unknown.fill([](float x, float y) { return sd_circle(x, y, 64, 52, 25); }, hex(0xD5DAE4));
    unknown.fill([](float x, float y) { return sd_round_box(x, y, 64, 118, 44, 36, 30); }, hex(0xD5DAE4));
    draw_label(unknown, c.bold, "?", 34, 64, 52, hex(0x5A6276));
    if (!write_jpeg(c.data + "/avatars/unknown.jpg", unknown, 90))
        return false;

    // Above the avatar editor's button: a row of home-made faces and the invitation.
    Picture faces(200, 150);
    faces.paint_all([](float x, float y) { return mix(hex(0xFFF4D8), hex(0xF3D9A8), (x + y) / 350.0f); });
    draw_face(faces, 38, 62, 27, hex(0xF2C6A0), hex(0x5A3A22), 1.0f);
    draw_face(faces, 100, 56, 31, hex(0xC98E62), hex(0x1E1E28), 0.6f);
    draw_face(faces, 162, 62, 27, hex(0xFFDDC2), hex(0xD8802E), 1.0f);
    draw_label(faces, c.bold, "make your own", 15, 100, 114, hex(0x3A2A58));
    draw_label(faces, c.bold, "AVATAR!", 20, 100, 135, hex(0xD04848));
    return write_jpeg(c.data + "/avatars/www_mugsmith.jpg", faces, 90);
}

// -------------------------------------------------------------------------------- song covers

bool make_cover(Tool_Context& c, const std::string& name, const std::string& title, uint32_t from, uint32_t to,
                uint32_t seed)
{
    const int n = 256;
    Picture p(n, n);
    p.paint_all([&](float x, float y) {
        const float swirl = fbm(x / 70.0f, y / 70.0f, float(seed), 5, seed);
        return mix(hex(from), hex(to), std::fmin(1.0f, (y / float(n)) * 0.7f + swirl * 0.6f));
    });
    Tool_Random random(seed);
    for (int i = 0; i < 6; ++i) {
        const float s = random.range(12, 24);
        static const uint32_t colours[] = {0x3A7BE0, 0xE0A030, 0xD04848, 0x40B060, 0x9050D0};
        draw_iso_cube(p, random.range(40, 216), random.range(40, 170), s, hex(colours[random.next() % 5]));
    }
    draw_label(p, c.bold, title, 24, n * 0.5f, 218, hex(0xFFFFFF), 2.0f);
    // PNG: the setup window flips a decoded cover upside down before showing it, which
    // puts the bottom-first rows of a decoded PNG the right way up.
    return write_png(c.data + "/music/" + name, p, false);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: qm_make_pictures <dejavu font folder> <data folder> <country code>...\n";
        return 2;
    }
    Tool_Context c;
    c.fonts = argv[1];
    c.data = argv[2];
    if (!c.bold.load(c.fonts + "/DejaVuSans-Bold.ttf") || !c.regular.load(c.fonts + "/DejaVuSans.ttf"))
        return 1;
    bool ok = make_sky(c) && make_grid_texture(c) && make_tile_texture(c) && make_spheremap(c) && make_star(c) &&
              make_logo(c) && make_wall_picture(c) && make_backdrop(c) && make_how_to_play(c) && make_avatars(c) &&
              make_cover(c, "floating_cover.png", "Floating", 0x1B3F8F, 0x7E5AA8, 3) &&
              make_cover(c, "cascade_cover.png", "Cascade", 0x0E5A5A, 0x2A8FD0, 5) &&
              make_cover(c, "starfall_cover.png", "Starfall", 0x1A1030, 0xC04878, 9);
    for (int i = 3; ok && i < argc; ++i)
        ok = make_flag(c, argv[i]);
    return ok ? 0 : 1;
}
