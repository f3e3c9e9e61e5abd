// Test helper: frames read back, saved as PNG, and the piece colour of a pixel.
#include "tests/Frame_Pixels.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include "settings/Player_Profile.h"
#include "base/Vec3.h"

// The rows land in `rgba` bottom row first, as `glReadPixels` returns them, which is why
// `Frame::rgb` keeps that order; the pack alignment of 1 keeps the rows back to back.
Frame read_back_frame(int width, int height)
{
    Frame f;
    f.width = width;
    f.height = height;
    const size_t count = size_t(width) * size_t(height);
    // Read as RGBA, the format the frame buffer holds.
    std::vector<uint8_t> rgba(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    f.rgb.resize(count * 3);
    // Drops alpha by copying each pixel's first three bytes. For example, pixel 2's bytes 8 to 10
    // in `rgba` become bytes 6 to 8 in `f.rgb`.
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            f.rgb[i * 3 + c] = rgba[i * 4 + c];
    return f;
}

// Turns top-first rows into the bottom-first order `save_png` expects. With height 3, input row 0
// goes to row 2 and row 2 to row 0; `rgb` must hold `width * height * 3` bytes.
void save_png_top_first(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path)
{
    Frame f;
    f.width = width;
    f.height = height;
    f.rgb.resize(rgb.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rgb[static_cast<size_t>(y) * row], row, &f.rgb[static_cast<size_t>(height - 1 - y) * row]);
    save_png(f, path);
}

void save_png(const Frame& f, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened is skipped silently and nothing is written.
    if (file == nullptr)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Eight bits per channel in RGB, which matches the three bytes a pixel takes in `Frame::rgb`.
    png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // A PNG stores its top row first, and the frame's top row is its last one, so rows go from
    // `height - 1` down to 0.
    for (int y = f.height - 1; y >= 0; --y)
        png_write_row(png, const_cast<png_bytep>(f.at(0, y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

bool load_png(const std::string& path, Frame& f)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // libpng reports a read error by jumping back here with a non-zero result. `ok` then stays
    // false and the cleanup below still runs.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        // Only the 8-bit RGB kind that `save_png` writes is read; for any other kind `f` is left
        // as it was and false is returned.
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
            f.width = int(png_get_image_width(png, info));
            f.height = int(png_get_image_height(png, info));
            f.rgb.assign(size_t(f.width) * size_t(f.height) * 3, 0);
            // The first row read is the picture's top, stored at row `height - 1`, which restores
            // the bottom-first order.
            for (int y = f.height - 1; y >= 0; --y)
                png_read_row(png, &f.rgb[size_t(y) * size_t(f.width) * 3], nullptr);
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

// Compares hue only. The smallest channel is taken off, so pixel (200,120,100) becomes (100,20,0),
// and the result is the entry 1 to 7 with the largest cosine against it.
int nearest_piece_color(const Profile_Colors& colors, const uint8_t* p)
{
    int best = -1;
    float best_cos = -2.0f;
    const float grey = float(std::min({p[0], p[1], p[2]}));
    const Vec3 pixel(p[0] - grey, p[1] - grey, p[2] - grey);
    for (int i = 1; i <= 7; ++i) {
        const Vec3 c(colors.rgba[i][0], colors.rgba[i][1], colors.rgba[i][2]);
        // The 1e-6 keeps the division defined for a zero-length vector, whose cosine is then 0. A
        // pure grey pixel therefore scores 0 against every entry, and the strict comparison below
        // keeps the first, 1.
        const float cos = pixel.dot(c) / (pixel.length() * c.length() + 1e-6f);
        if (cos > best_cos) {
            best_cos = cos;
            best = i;
        }
    }
    return best;
}
