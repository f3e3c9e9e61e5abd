// Image: allocation, row access, the decoder choice by extension, the archive reader and the
// TGA decoder's picture taken into an Image.
#include "base/Image.h"

#include <algorithm>
#include <utility>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "base/Tga_Picture.h"

bool Image::allocate(int32_t w, int32_t h, int32_t channels)
{
    // Dimensions must be positive and at most max_side, with 1 to 4 channels. On failure the image
    // keeps its old contents.
    if (w <= 0 || h <= 0 || channels <= 0 || channels > 4 || w > max_side || h > max_side)
        return false;
    // The size is computed in size_t and held to max_bytes before anything is allocated.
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
    // This shares the const version's bounds checks; the cast only removes the const that was
    // added.
    return const_cast<uint8_t*>(static_cast<const Image*>(this)->pixel_at(x, y));
}

const uint8_t* Image::pixel_at(int32_t x, int32_t y) const
{
    // Coordinates outside the image give nullptr. The second check also covers pixels shorter than
    // the stated size.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    const size_t offset = (size_t(y) * size_t(width) + size_t(x)) * size_t(bytes_per_pixel);
    if (offset + size_t(bytes_per_pixel) > pixels.size())
        return nullptr;
    return pixels.data() + offset;
}

void Image::flip_vertical()
{
    const size_t row = size_t(width) * size_t(bytes_per_pixel);
    // Nothing happens for an empty row or a pixel buffer shorter than width times height.
    if (row == 0 || pixels.size() < row * size_t(height))
        return;
    // Rows are swapped from both ends inward: height 5 swaps 0 with 4 and 1 with 3, and leaves row
    // 2.
    for (int32_t i = 0, j = height - 1; i < j; ++i, --j)
        std::swap_ranges(pixels.begin() + ptrdiff_t(row * size_t(i)), pixels.begin() + ptrdiff_t(row * size_t(i + 1)),
                         pixels.begin() + ptrdiff_t(row * size_t(j)));
}

bool Image::load(const std::string& name, const std::vector<uint8_t>& bytes, Image& image)
{
    // The extension is lower-cased, so PNG and png pick the same decoder. Any other extension logs
    // and fails.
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
    if (!archive.read_entry(name, bytes))
        return false;
    return Image::load(name, bytes, image);
}

bool load_tga(const uint8_t* data, size_t size, Image& image)
{
    Tga_Picture picture;
    if (!decode_tga(data, size, picture))
        return false;
    // The decoded pixels are moved, not copied, and channels becomes bytes_per_pixel.
    image.pixels = std::move(picture.pixels);
    image.width = picture.width;
    image.height = picture.height;
    image.bytes_per_pixel = picture.channels;
    return true;
}
