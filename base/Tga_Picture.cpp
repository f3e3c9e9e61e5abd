// The TGA reader.
#include "base/Tga_Picture.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/Log.h"

namespace {

// Logs the reason after the shared prefix and returns false, so each check below fails in one
// return statement.
bool tga_fault(const char* reason)
{
    log_error(std::string("\ninvalid tga file, ") + reason);
    return false;
}

} // namespace

bool decode_tga(const uint8_t* data, size_t size, Tga_Picture& picture)
{
    // 18 bytes is the fixed header; every field read below lies inside it.
    if (data == nullptr || size < 18) {
        log_error("\ninvalid tga file, header too small.");
        return false;
    }
    const uint8_t id_length = data[0];
    const uint8_t map_type = data[1];
    const uint8_t type = data[2];
    // Header fields are little-endian 16-bit values, built byte by byte so the host's byte order
    // does not matter.
    const uint32_t map_length = uint32_t(data[5]) | uint32_t(data[6]) << 8;
    const uint32_t map_entry_bits = data[7];
    const int32_t width = int32_t(uint32_t(data[12]) | uint32_t(data[13]) << 8);
    const int32_t height = int32_t(uint32_t(data[14]) | uint32_t(data[15]) << 8);
    const uint8_t depth = data[16];

    if (type != 2 && type != 3 && type != 10 && type != 11) {
        log_error("\nCan only handle targa files without palette.");
        return false;
    }
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        log_error("Can only handle pixel depths of 8, 16, 24, and 32\n");
        return false;
    }
    if (map_type != 0 && map_type != 1) {
        log_error("Can only handle colour map types of 0 and 1\n");
        return false;
    }
    // 1..4, since depth was checked to be 8, 16, 24 or 32.
    const size_t channels = depth / 8;
    size_t at = 18 + size_t(id_length);
    if (map_type == 1)
        at += (size_t(map_length) * map_entry_bits + 7) / 8;
    if (at > size)
        return tga_fault("cut short before its pixels.");

    // The side checks come first, so the product is at most 16384 * 16384 * 4 = 2^30 and cannot
    // overflow.
    if (width <= 0 || height <= 0 || width > picture_max_side || height > picture_max_side ||
        size_t(width) * size_t(height) * channels > picture_max_bytes)
        return tga_fault("size out of range.");
    const size_t pixel_count = size_t(width) * size_t(height);
    const size_t total = pixel_count * channels;
    std::vector<uint8_t> out(total, 0);

    if (type == 2 || type == 3) {
        // size - at cannot wrap, since at <= size was checked above.
        if (size - at < total)
            return tga_fault("cut short.");
        std::memcpy(out.data(), data + at, total);
    } else {
        size_t written = 0; // pixels
        while (written < pixel_count) {
            if (at >= size)
                return tga_fault("cut short.");
            // The low seven bits are the pixel count minus one (1..128); the high bit marks one
            // pixel repeated, else raw pixels follow. 0x83 repeats the next pixel 4 times.
            const uint8_t packet = data[at++];
            const size_t n = size_t(packet & 0x7F) + 1;
            // Checked before any write, so no packet writes past out.
            if (n > pixel_count - written)
                return tga_fault("run passes the last pixel.");
            uint8_t* dst = out.data() + written * channels;
            if (packet & 0x80) {
                if (size - at < channels)
                    return tga_fault("cut short.");
                for (size_t i = 0; i < n; ++i)
                    std::memcpy(dst + i * channels, data + at, channels);
                at += channels;
            } else {
                const size_t bytes = n * channels;
                if (size - at < bytes)
                    return tga_fault("cut short.");
                std::memcpy(dst, data + at, bytes);
                at += bytes;
            }
            written += n;
        }
    }
    // The file's blue-green-red becomes red-green-blue; the origin bit is not looked at.
    if (channels >= 3)
        for (size_t i = 0; i < pixel_count; ++i)
            std::swap(out[i * channels], out[i * channels + 2]);
    picture.width = width;
    picture.height = height;
    picture.channels = int32_t(channels);
    picture.pixels = std::move(out);
    return true;
}

bool decode_tga(const std::vector<uint8_t>& bytes, Tga_Picture& picture)
{
    return decode_tga(bytes.data(), bytes.size(), picture);
}
