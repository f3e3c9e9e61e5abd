#pragma once
// BlurTexture: a copy of the last frame in a square power-of-two texture, laid over the next
// frame as a translucent, zoomed, smeared or rotated layer by the newest blur pulse, which
// gives a trail.

#include <cstdint>
#include <vector>

// One layer of blur: what is drawn, how, and how long.
struct Blur_Pulse {
    uint32_t kind = 0;       // 1 zoom, 2 smear, 3 rotate, 4..7 nothing, other a plain copy
    float speed = 0.0f;      // texture-coordinate shift per second
    float spin = 0.0f;       // degrees per second (rotate)
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;      // falls while the pulse fades
    float delay = 0.0f;      // seconds before the pulse starts ageing
    float fade_rate = 0.0f;  // alpha per second
    float time_left = -1.0f; // seconds; -1 unlimited
};
static_assert(sizeof(Blur_Pulse) == 40, "a blur pulse is ten 32-bit fields");

// The texture coordinates of a pulse's layer at its four corners (lower left, lower right,
// upper right, upper left), and whether it is drawn at all.
struct Blur_Layer {
    bool drawn = false;
    bool rotated = false;
    float s[4] = {};
    float t[4] = {};
};
Blur_Layer blur_layer(const Blur_Pulse& pulse);

class BlurTexture {
public:
    ~BlurTexture() { if (!released_) release(); }

    // Makes the texture for a window of the given size (first frame and after every resize).
    void resize(int width, int height);
    // Once per logic step: removes spent pulses from the end of the list and ages the others.
    void update();
    // Lays the newest pulse's layer over the frame; nothing with no pulse.
    void draw();
    // Copies the window's frame into the middle of the texture.
    void capture();
    // Deletes the texture (needs the window's OpenGL context) and logs it.
    void release();

    std::vector<Blur_Pulse> pulses; // newest last
    int32_t window_width = 512;
    int32_t window_height = 512;
    uint32_t texture = 0;
    int32_t texture_size = 512;

private:
    bool released_ = false;
};

// The texture size for a window: the current size while the window fits, else the power of
// two above the larger side (800 x 600 gives 1024; 1024 x 768 gives 2048).
int32_t blur_texture_size(int32_t current_size, int32_t width, int32_t height);
