#pragma once
// Image: a decoded picture, rows top to bottom, each pixel bytes_per_pixel bytes.

#include <cstdint>
#include <vector>

struct Image {
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_pixel = 0;
};
