// Image: allocation, row access, the decoder choice by extension, the archive reader and the
// TGA reader.
#include "render/Image.h"

#include <algorithm>
#include <cstring>

#include "app/Data_Archive.h"
#include "app/Log.h"
#include "app/Shared_Helpers.h"

// Any failed check returns false and leaves the image as it was. A side over max_side, or more
// than 4 channels, fails; otherwise the pixels are zeroed and the sizes set.
bool Image::allocate(int32_t w, int32_t h, int32_t channels)
{
    if (w <= 0 || h <= 0 || channels <= 0 || channels > 4 || w > max_side || h > max_side)
        return false;
    // The product is formed in size_t rather than int32_t; max_bytes then caps it.
    const size_t bytes = size_t(w) * size_t(h) * size_t(channels);
    if (bytes > max_bytes)
        return false;
    pixels.assign(bytes, 0);
    width = w;
    height = h;
    bytes_per_pixel = channels;
    return true;
}

uint8_t* Image::pixel_at(int32_t x, int32_t y)
{
    // Reuses the const overload's checks and casts the const away from its result.
    return const_cast<uint8_t*>(static_cast<const Image*>(this)->pixel_at(x, y));
}

const uint8_t* Image::pixel_at(int32_t x, int32_t y) const
{
    // Out-of-range coordinates, or a buffer shorter than the sizes claim, give null instead of a
    // pointer past the data.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    // Row-major from the top: in a 4-wide RGB image, pixel (1, 2) starts at byte (2*4 + 1)*3 = 27.
    const size_t offset = (size_t(y) * size_t(width) + size_t(x)) * size_t(bytes_per_pixel);
    if (offset + size_t(bytes_per_pixel) > pixels.size())
        return nullptr;
    return pixels.data() + offset;
}

void Image::flip_vertical()
{
    const size_t row = size_t(width) * size_t(bytes_per_pixel);
    if (row == 0 || pixels.size() < row * size_t(height))
        return;
    // Rows swap in pairs from the outside in; with an odd height, the middle row stays where it
    // is.
    for (int32_t i = 0, j = height - 1; i < j; ++i, --j)
        std::swap_ranges(pixels.begin() + ptrdiff_t(row * size_t(i)), pixels.begin() + ptrdiff_t(row * size_t(i + 1)),
                         pixels.begin() + ptrdiff_t(row * size_t(j)));
}

bool Image::load(const std::string& name, const std::vector<uint8_t>& bytes, Image& image)
{
    // The decoder is chosen by the lower-cased extension alone, not by the bytes' contents.
    const std::string extension = to_lower_ascii(file_extension(name));
    if (extension == "tga")
        return load_tga(bytes.data(), bytes.size(), image);
    if (extension == "jpg")
        return decode_jpeg(bytes.data(), bytes.size(), image);
    if (extension == "png")
        return decode_png(bytes.data(), bytes.size(), image);
    if (extension == "gif")
        return decode_gif(bytes.data(), bytes.size(), image);
    log_error("\nImage::load() : unknown image extension!");
    return false;
}

bool load_image_from_archive(Data_Archive& archive, Image& image, const std::string& name)
{
    std::vector<uint8_t> bytes;
    // When read_entry fails, false is returned without decoding.
    if (!archive.read_entry(name, bytes))
        return false;
    return Image::load(name, bytes, image);
}

namespace {

bool tga_fault(const char* reason)
{
    log_error(std::string("\ninvalid tga file, ") + reason);
    return false;
}

} // namespace

// Uncompressed (2 true colour, 3 grey) and run-length coded (10, 11) TGA. Every read and write
// is checked: a cut-short file, a run that passes the last pixel or a size beyond the limits
// fails instead of reading or writing outside a buffer.
bool load_tga(const uint8_t* data, size_t size, Image& image)
{
    if (data == nullptr || size < 18) {
        log_error("\ninvalid tga file, header too small.");
        return false;
    }
    const uint8_t id_length = data[0];
    const uint8_t map_type = data[1];
    const uint8_t type = data[2];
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
    // Bytes per pixel follow the depth: 8 bits give 1 channel, 32 give 4. A 16-bit pixel is kept
    // as 2 raw bytes.
    const int32_t channels = depth / 8;
    // Pixels start after the 18-byte header, the ID and the colour map, if one is present. The
    // map's size is rounded up to whole bytes: 256 entries of 24 bits take 768.
    size_t at = 18 + size_t(id_length);
    if (map_type == 1)
        at += (size_t(map_length) * map_entry_bits + 7) / 8;
    if (at > size)
        return tga_fault("cut short before its pixels.");

    // Decoding goes into a local image, so a failure part way through leaves the caller's image
    // untouched; it is moved in only at the end.
    Image out;
    if (!out.allocate(width, height, channels))
        return tga_fault("size out of range.");
    const size_t pixel_count = size_t(width) * size_t(height);
    const size_t total = pixel_count * size_t(channels);

    if (type == 2 || type == 3) {
        // Comparing size - at with the need, instead of adding to at, cannot wrap, because at <=
        // size was checked.
        if (size - at < total)
            return tga_fault("cut short.");
        std::memcpy(out.pixels.data(), data + at, total);
    } else {
        size_t written = 0; // pixels
        while (written < pixel_count) {
            if (at >= size)
                return tga_fault("cut short.");
            const uint8_t packet = data[at++];
            // The low 7 bits hold the run length less 1, so one packet covers 1 to 128 pixels. The
            // high bit marks one repeated pixel instead of literal ones.
            const size_t n = size_t(packet & 0x7F) + 1;
            // For example, with 10 of 12 pixels written, a packet of 5 would pass the last pixel,
            // so the file fails.
            if (n > pixel_count - written)
                return tga_fault("run passes the last pixel.");
            uint8_t* dst = out.pixels.data() + written * size_t(channels);
            if (packet & 0x80) {
                if (size - at < size_t(channels))
                    return tga_fault("cut short.");
                for (size_t i = 0; i < n; ++i)
                    std::memcpy(dst + i * size_t(channels), data + at, size_t(channels));
                at += size_t(channels);
            } else {
                const size_t bytes = n * size_t(channels);
                if (size - at < bytes)
                    return tga_fault("cut short.");
                std::memcpy(dst, data + at, bytes);
                at += bytes;
            }
            written += n;
        }
    }
    // The file's blue-green-red becomes red-green-blue.
    if (depth == 24 || depth == 32)
        for (size_t i = 0; i < pixel_count; ++i)
            std::swap(out.pixels[i * size_t(channels)], out.pixels[i * size_t(channels) + 2]);
    image = std::move(out);
    return true;
}
