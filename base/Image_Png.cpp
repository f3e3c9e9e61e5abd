// The PNG reader, through libpng from memory.
#include "base/Image.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "base/Log.h"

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

// The part that may jump: no object with a destructor lives in it. Reads the header, refuses a
// picture of more than 8 bits per channel or beyond the size limits before any pixel memory is
// taken, then reads the rows straight into `out` (row 0 the file's last row). `rows` holds the
// row pointers. False after a log line.
bool read_png(png_structp png, png_infop info, Image& out, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) > 8) {
        log_error("\npng: only 8 bits per channel are read.");
        return false;
    }
    // Palette pictures become RGB (RGBA with a transparency chunk) and grey below 8 bits becomes
    // 8-bit grey, so that every picture decodes to what it shows.
    png_set_packing(png);
    png_set_packswap(png);
    png_set_expand(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    if (png_get_bit_depth(png, info) != 8 || width > png_uint_32(Image::max_side) ||
        height > png_uint_32(Image::max_side) || png_get_rowbytes(png, info) != size_t(width) * size_t(channels) ||
        !out.allocate(int32_t(width), int32_t(height), channels)) {
        log_error("\npng: picture size out of range.");
        return false;
    }
    const size_t row = size_t(width) * size_t(channels);
    rows.resize(height);
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = out.pixels.data() + row * (height - 1 - i);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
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

    Image out;
    std::vector<png_bytep> rows;
    const bool ok = read_png(png, info, out, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        image = std::move(out);
    return ok;
}
