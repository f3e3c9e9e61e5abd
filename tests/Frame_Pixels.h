#pragma once
// Test helper: the drawn frame read back from OpenGL, saved as a PNG for a person to look at,
// and the piece colour a pixel shows.

#include <cstdint>
#include <string>
#include <vector>

struct Profile_Colors;

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // bottom row first, as OpenGL reads them

    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    int brightness(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The back buffer's lower left width x height pixels.
Frame read_back_frame(int width, int height);

// Saves the frame as a PNG, top row first.
void save_png(const Frame& frame, const std::string& path);
// The same for R, G, B pixels whose top row comes first (as X11_Client reads a window).
void save_png_top_first(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path);

// Reads an 8-bit RGB PNG that save_png wrote; false when the file is missing or of another kind.
bool load_png(const std::string& path, Frame& frame);

// Which of the seven piece colours of the table the pixel's hue is nearest to. The grey part
// that light and its highlight add is taken away first.
int nearest_piece_color(const Profile_Colors& colors, const uint8_t* pixel);
