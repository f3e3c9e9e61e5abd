// Picture encoders for the asset tools: TGA by hand, JPEG through libjpeg, PNG through libpng,
// GIF through giflib.
#include "tools/Picture_Files.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include "tools/Tool_Files.h"

namespace {

uint8_t to_byte(float v)
{
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Clamps and rounds half away from zero, so 0.5 becomes 128.
    return uint8_t(std::lround(c * 255.0f));
}

bool fail(const std::string& path)
{
    // Returns false so that callers can return its result directly.
    std::cerr << "cannot write " << path << "\n";
    return false;
}

// Rows of opaque RGB bytes, the picture composited onto black.
std::vector<uint8_t> flat_rgb(const Picture& p)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(p.width()) * size_t(p.height()) * 3);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Rgba& c = p.at(x, y);
            // Premultiplying by alpha composites the pixel over black: white at alpha 0.5 becomes
            // 128.
            rgb.push_back(to_byte(c.r * c.a));
            rgb.push_back(to_byte(c.g * c.a));
            rgb.push_back(to_byte(c.b * c.a));
        }
    return rgb;
}

} // namespace

bool write_tga(const std::string& path, const Picture& p, int depth, Tga_Rows rows)
{
    const bool top_first = rows == Tga_Rows::top_first;
    std::vector<uint8_t> out(18, 0);
    // TGA image type 3 is uncompressed greyscale, used for depth 8, and type 2 is uncompressed
    // true colour. Width and height follow, low byte first.
    out[2] = depth == 8 ? 3 : 2;
    out[12] = uint8_t(p.width() & 0xFF);
    out[13] = uint8_t(p.width() >> 8);
    out[14] = uint8_t(p.height() & 0xFF);
    out[15] = uint8_t(p.height() >> 8);
    out[16] = uint8_t(depth);
    out[17] = uint8_t((top_first ? 0x20 : 0) | (depth == 32 ? 8 : 0)); // origin, alpha bits
    for (int row = 0; row < p.height(); ++row)
        for (int x = 0; x < p.width(); ++x) {
            // In the bottom-first order, the first row written is the picture's last row.
            const Rgba& c = p.at(x, top_first ? row : p.height() - 1 - row);
            if (depth == 8) {
                // Depth 8 stores alpha alone as the grey level.
                out.push_back(to_byte(c.a));
                continue;
            }
            // Depth 32 keeps straight colour beside alpha, while depth 24 composites over black,
            // as flat_rgb does.
            const bool straight = depth == 32;
            out.push_back(to_byte(straight ? c.b : c.b * c.a)); // TGA stores blue, green, red
            out.push_back(to_byte(straight ? c.g : c.g * c.a));
            out.push_back(to_byte(straight ? c.r : c.r * c.a));
            if (depth == 32)
                out.push_back(to_byte(c.a));
        }
    return write_tool_file(path, out);
}

bool write_jpeg(const std::string& path, const Picture& p, int quality)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return fail(path);
    std::vector<uint8_t> rgb = flat_rgb(p);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(p.width());
    info.image_height = JDIMENSION(p.height());
    info.input_components = 3;
    // libjpeg needs in_color_space set before jpeg_set_defaults, and the quality must be set after
    // it, since the defaults reset it.
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Hands libjpeg one packed RGB row per call; next_scanline advances after each.
        JSAMPROW row = &rgb[size_t(info.next_scanline) * size_t(p.width()) * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Checking fclose catches write errors that show up only on the final flush.
    return std::fclose(file) == 0 ? true : fail(path);
}

bool write_png(const std::string& path, const Picture& p, bool with_alpha)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return fail(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error in any later call, so this branch frees the structs and
    // closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return fail(path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(p.width()), png_uint_32(p.height()), 8,
                 with_alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 9 is zlib's strongest compression.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const int channels = with_alpha ? 4 : 3;
    std::vector<uint8_t> row(size_t(p.width()) * size_t(channels));
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const Rgba& c = p.at(x, y);
            // With alpha, colours stay straight; without it, they are composited over black, like
            // the JPEG and GIF output.
            const float k = with_alpha ? 1.0f : c.a;
            uint8_t* o = &row[size_t(x) * size_t(channels)];
            o[0] = to_byte(c.r * k);
            o[1] = to_byte(c.g * k);
            o[2] = to_byte(c.b * k);
            if (with_alpha)
                o[3] = to_byte(c.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 ? true : fail(path);
}

bool write_gif(const std::string& path, const Picture& p)
{
    const unsigned w = unsigned(p.width()), h = unsigned(p.height());
    const std::vector<uint8_t> rgb = flat_rgb(p);
    // GifQuantizeBuffer wants separate colour planes, and it writes a palette index per pixel.
    std::vector<GifByteType> red(w * h), green(w * h), blue(w * h), index(w * h);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        red[i] = rgb[3 * i];
        green[i] = rgb[3 * i + 1];
        blue[i] = rgb[3 * i + 2];
    }
    int colours = 256;
    std::vector<GifColorType> palette(256);
    // colours goes in as the largest palette allowed and comes back as the number actually used.
    if (GifQuantizeBuffer(w, h, &colours, red.data(), green.data(), blue.data(), index.data(), palette.data()) ==
        GIF_ERROR)
        return fail(path);
    // The colour table's size must be a power of two.
    int table_size = 2;
    // For example, 5 colours give a table of 8, with the unused entries black.
    while (table_size < colours)
        table_size *= 2;
    ColorMapObject* map = GifMakeMapObject(table_size, nullptr);
    for (int i = 0; i < table_size; ++i)
        map->Colors[i] = i < colours ? palette[size_t(i)] : GifColorType{0, 0, 0};
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return fail(path);
    }
    // Requests the GIF89 version header.
    EGifSetGifVersion(gif, true);
    // The && chain skips the later steps after the first failure. The image uses the screen's
    // global colour map and no interlacing.
    bool ok = EGifPutScreenDesc(gif, int(w), int(h), table_size, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, int(w), int(h), false, nullptr) == GIF_OK;
    for (unsigned y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, &index[size_t(y) * w], int(w)) == GIF_OK;
    // The file is closed even after a failed line, and a close failure also makes the write fail.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    // giflib creates the file readable by its owner only; data files are for everyone.
    std::error_code ec;
    // The error code swallows any failure, and the mode is set whether or not writing succeeded.
    std::filesystem::permissions(path, std::filesystem::perms(0644), ec);
    return ok ? true : fail(path);
}
