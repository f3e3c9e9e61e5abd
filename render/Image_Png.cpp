// The PNG reader, through libpng from memory.
#include "render/Image.h"

#include <png.h>

#include <cstring>

#include "app/base/Log.h"

namespace {

struct Png_Source {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t count)
{
    Png_Source* source = static_cast<Png_Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at)
        png_error(png, "EOF");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// libpng's errors end the read through its jump; the message goes to the failure log once.
[[noreturn]] void on_error(png_structp png, png_const_charp message)
{
    log_error(std::string("\nlibpng error: ") + message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The part that may jump: no object with a destructor lives in it. True on success, with the
// rows read into the info structure.
bool read_png(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Palette pictures become RGB (RGBA with a transparency chunk) and grey below 8 bits becomes
    // 8-bit grey, so that every picture decodes to what it shows.
    png_read_png(png, info, PNG_TRANSFORM_PACKING | PNG_TRANSFORM_PACKSWAP | PNG_TRANSFORM_EXPAND, nullptr);
    return true;
}

} // namespace

bool decode_png(const uint8_t* data, size_t size, Image& image)
{
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        log_error("\nnot a png file.");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Png_Source source{data, size, 0};
    png_set_read_fn(png, &source, read_from_memory);
    png_set_user_limits(png, Image::max_side, Image::max_side);

    bool ok = read_png(png, info);
    Image out;
    if (ok) {
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const int depth = png_get_bit_depth(png, info);
        const int channels = png_get_channels(png, info);
        png_bytepp rows = png_get_rows(png, info);
        if (depth != 8) {
            log_error("\npng: only 8 bits per channel are read.");
            ok = false;
        } else if (rows == nullptr || !out.allocate(int32_t(width), int32_t(height), channels) ||
                   png_get_rowbytes(png, info) < size_t(width) * size_t(channels)) {
            log_error("\npng: picture size out of range.");
            ok = false;
        } else {
            const size_t row = size_t(width) * size_t(channels);
            for (png_uint_32 i = 0; i < height; ++i)
                std::memcpy(out.pixels.data() + row * i, rows[height - 1 - i], row);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        image = std::move(out);
    return ok;
}
