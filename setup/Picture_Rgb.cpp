// Any decoded picture turned into top-first RGB.
#include "setup/Picture_Rgb.h"

#include <cstring>

#include "base/Shared_Helpers.h"
#include "base/Image.h"

bool decode_picture_rgb(const std::string& name, const std::vector<uint8_t>& bytes, Image& rgb)
{
    Image picture;
    if (!Image::load(name, bytes, picture) || picture.width <= 0 || picture.height <= 0)
        return false;
    const std::string ext = to_lower_ascii(file_extension(name));
    // PNG rows come bottom first; TGA rows as the file has them, bottom first unless the
    // descriptor's origin bit says top first.
    bool bottom_first = ext == "png";
    if (ext == "tga")
        bottom_first = bytes.size() > 17 && (bytes[17] & 0x20) == 0;
    // A 16-bit colour TGA (type 2, or 10 run-length) holds 5-5-5 colour; a 16-bit grey one (3 or
    // 11) holds grey and alpha.
    const bool tga_16_bit = ext == "tga" && picture.bytes_per_pixel == 2 && bytes.size() > 2 && (bytes[2] & ~8) == 2;
    if (!rgb.allocate(picture.width, picture.height, 3))
        return false;
    for (int32_t y = 0; y < picture.height; ++y) {
        const int32_t from_row = bottom_first ? picture.height - 1 - y : y;
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel_at(x, from_row);
            uint8_t* out = rgb.pixel_at(x, y);
            if (tga_16_bit) {
                // A-RRRRR-GGGGG-BBBBB, little-endian.
                const unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
                out[0] = uint8_t(((v >> 10) & 31) * 255 / 31);
                out[1] = uint8_t(((v >> 5) & 31) * 255 / 31);
                out[2] = uint8_t((v & 31) * 255 / 31);
            } else if (picture.bytes_per_pixel < 3) {
                // Grey, or grey and alpha.
                out[0] = out[1] = out[2] = p[0];
            } else {
                std::memcpy(out, p, 3);
            }
        }
    }
    return true;
}
