#pragma once
// Image: a decoded picture (rows of width x bytes_per_pixel bytes, no padding), the decoders
// that make one from a data record's bytes (TGA, PNG, JPEG, GIF), and the avatar's JPEG encoder.
//
// Row order is the file's: TGA rows as they stand in the file, JPEG and GIF rows top first,
// PNG rows bottom first (row 0 is the file's last row, as OpenGL takes texture row 0).
// Every decoder fills a fresh picture and hands it over only on success, so a caller keeps what
// it had when decoding fails; each failure is one log line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Tga_Picture.h"

class Data_Archive;

struct Image {
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_pixel = 0; // 1, 2, 3 or 4: the channels

    // The limits of every picture decoder (base/Tga_Picture.h).
    static constexpr int32_t max_side = picture_max_side;
    static constexpr size_t max_bytes = picture_max_bytes;

    // Stores the sizes and makes width x height x channels bytes (zero). False, and the image
    // unchanged, for a size that is not positive or exceeds the limits above.
    bool allocate(int32_t width, int32_t height, int32_t channels);
    // The first byte of pixel (x, y); null outside the picture.
    uint8_t* pixel_at(int32_t x, int32_t y);
    const uint8_t* pixel_at(int32_t x, int32_t y) const;
    // Swaps row i with row height - 1 - i.
    void flip_vertical();

    // Decodes by the name's extension, lower-cased: "tga", "jpg", "png" or "gif".
    static bool load(const std::string& name, const std::vector<uint8_t>& bytes, Image& image);
};

// The decoders, by format. TGA gives depth / 8 channels, PNG its own channel count (palette
// pictures come out as RGB or RGBA, grey below 8 bits as 8-bit grey), JPEG and GIF 3 (RGB).
bool load_tga(const uint8_t* data, size_t size, Image& image); // decode_tga (base/Tga_Picture.h)
bool decode_png(const uint8_t* data, size_t size, Image& image);
bool decode_jpeg(const uint8_t* data, size_t size, Image& image);
bool decode_gif(const uint8_t* data, size_t size, Image& image);

// The player's 128 x 128 RGB avatar (rows top first) as a baseline JPEG of quality 75.
// False with a log line when the library fails; out is then empty.
bool encode_jpeg_to_memory(const uint8_t* avatar_pixels, std::vector<uint8_t>& out);
// Encodes a frame of B, G, R bytes with its rows bottom-up and unpadded (as read back from the
// window) into a baseline JPEG of the given quality (1..100). False, out empty, on a library error.
bool encode_frame_jpeg(const uint8_t* bgr, int width, int height, int quality, std::vector<uint8_t>& out);

// Reads the named record (or the loose file) and decodes it by its extension.
bool load_image_from_archive(Data_Archive& archive, Image& image, const std::string& name);
