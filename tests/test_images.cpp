// The picture decoders and the avatar encoder on tiny fixtures of each format and depth, and a
// table of damaged files that must fail cleanly (run under the sanitizers too).
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Image.h"
#include "tests/Log_Capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A TGA file: header, ID field, colour map bytes, then the pixel bytes as given.
Bytes tga(uint8_t type, int width, int height, uint8_t depth, const Bytes& pixels, uint8_t id_length = 0,
          uint8_t map_type = 0, uint16_t map_length = 0, uint8_t map_bits = 0)
{
    // The 18-byte header starts zeroed, so every field not set below stays 0: the colour map
    // origin, the x and y origins and the descriptor byte at offset 17.
    Bytes b(18, 0);
    b[0] = id_length;
    b[1] = map_type;
    b[2] = type;
    // The colour map length is stored little-endian, low byte first. For example, 1000 (0x03E8) is
    // written as 0xE8 at offset 5 and 0x03 at offset 6.
    b[5] = uint8_t(map_length);
    b[6] = uint8_t(map_length >> 8);
    b[7] = map_bits;
    // Width and height are 16-bit little-endian values, so 65535 becomes FF FF. Anything above
    // 65535 would be cut to its low 16 bits.
    b[12] = uint8_t(width);
    b[13] = uint8_t(width >> 8);
    b[14] = uint8_t(height);
    b[15] = uint8_t(height >> 8);
    b[16] = depth;
    // The ID field is id_length filler bytes. A decoder has to skip them to find the colour map
    // and pixels, and the "ID field skipped" case checks that it does.
    b.insert(b.end(), id_length, 0xEE);
    // Colour map size in bytes is map_length * map_bits / 8, worked out in size_t. Two 24-bit
    // entries give 6 bytes; 1000 entries of 24 bits give 3000 bytes.
    b.insert(b.end(), size_t(map_length) * map_bits / 8, 0xDD);
    // The pixel bytes are appended as given, with no check against width, height or depth. This
    // lets callers build short or overlong files on purpose.
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// These are the values passed to png_set_IHDR plus the rows for png_write_row. Each row must
// already be packed for its depth: 3 pixels at 1 bit fit in the single byte 0xA0.
struct Png_Spec {
    int width, height, bit_depth, color_type;
    std::vector<Bytes> rows; // file rows, top first, packed as PNG stores them
    std::vector<png_color> palette;
};

// This is the libpng write callback. It appends each block libpng produces to the Bytes that png()
// registered as the io pointer.
void png_write_to(png_structp png, png_bytep data, png_size_t n)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Builds a whole PNG in memory: header, optional palette, one call per row, then the end chunk.
Bytes png(const Png_Spec& s)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Output goes through png_write_to into `out` rather than to a FILE. The flush callback is
    // left null.
    png_set_write_fn(png, &out, png_write_to, nullptr);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bit_depth, s.color_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The PLTE chunk is written only when a palette is given. The palette cases need it for their
    // indices to mean colours.
    if (!s.palette.empty())
        png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    png_write_info(png, info);
    // Rows are written in order, top first. The number of rows given should equal the height.
    for (const Bytes& row : s.rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    // Both structs are freed here. `out` already holds every byte, because the callback copied
    // them as they were produced.
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of the given pixels (grey: 1 component) at quality 95.
Bytes jpeg(int width, int height, int components, const Bytes& pixels)
{
    // Both structs start zero-initialised, and libjpeg's standard error manager is attached before
    // the compress object is created.
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest lets libjpeg allocate and grow `buffer`, and it sets `size` when compression
    // finishes. The buffer belongs to this function, which frees it after copying.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // One component means greyscale input; any other count is treated as RGB.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it has to run after the colour space is set.
    // Quality is set after the defaults so that it overrides them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The row starts at next_scanline * width * components. For a 16-pixel-wide RGB image, row
        // 2 starts at byte 96. The const_cast is there because JSAMPROW points to non-const
        // samples.
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[size_t(info.next_scanline) * size_t(width * components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The result is copied out of libjpeg's malloc'd buffer, and that buffer is released with
    // free.
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// This is the giflib output function. It appends the bytes to the Bytes in UserData and returns n,
// reporting that the whole block was written.
int gif_write_to(GifFileType* gif, const GifByteType* data, int n)
{
    Bytes* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A GIF through giflib (real LZW with growing codes). Rows are given top first; an interlaced
// file stores them in pass order.
Bytes gif(int width, int height, const std::vector<GifColorType>& colours, const Bytes& indices, bool interlaced,
          bool gif89 = true)
{
    Bytes out;
    int error = 0;
    // `&out` becomes the file's UserData, which is how gif_write_to finds the vector.
    GifFileType* g = EGifOpen(&out, gif_write_to, &error);
    // true selects version 89a and false selects 87a. The 87a case checks the decoder's warning
    // for old files.
    EGifSetGifVersion(g, gif89);
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    // The screen matches the image size, uses colour resolution 8 and background index 0, and
    // carries the given global colour table.
    EGifPutScreenDesc(g, width, height, 8, 0, map);
    // The comment extension is written only for 89a files. With it, the decoder must skip an
    // extension block before reaching the image.
    if (gif89)
        EGifPutComment(g, "hi");
    // One image covering the whole screen at 0,0, with no local colour table. The interlace flag
    // is set as requested.
    EGifPutImageDesc(g, 0, 0, width, height, interlaced, nullptr);
    std::vector<int> order;
    if (interlaced) {
        // These are the four interlace passes. For height 20 the order is 0,8,16 then 4,12 then
        // 2,6,10,14,18 then 1,3,...,19, which is all 20 rows, each once.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < height; y += step[p])
                order.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
    }
    // Line y is always taken from row y of the indices. An interlaced file therefore holds its
    // rows in pass order, and the decoder has to put them back top first.
    for (int y : order)
        EGifPutLine(g, const_cast<GifPixelType*>(&indices[size_t(y) * size_t(width)]), width);
    // Closing the file writes the trailer into `out`. The error code it reports is not looked at.
    EGifCloseFile(g, &error);
    // The colour map object is freed only after the file is closed.
    GifFreeMapObject(map);
    return out;
}

// A hand-made GIF: 2 x 2, a 4-colour global table (or none), and the packed LZW data.
Bytes hand_gif(bool with_table, const Bytes& lzw_data, uint8_t min_code_size = 2)
{
    // A GIF89a header with a 2 x 2 screen (little-endian). Packed byte 0x81 sets the global table
    // flag with size field 1, meaning 2^(1+1) = 4 entries. 0x00 means no table. Background and
    // aspect are both 0.
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, uint8_t(with_table ? 0x81 : 0x00), 0, 0};
    if (with_table) {
        // Four RGB entries: index 0 black, 1 red, 2 green, 3 blue.
        const Bytes table = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
        b.insert(b.end(), table.begin(), table.end());
    }
    // Image descriptor: 0x2C, left 0, top 0, width 2, height 2, then a packed byte 0 (no local
    // table, not interlaced). The LZW minimum code size and one sub-block length follow, so
    // lzw_data must fit in 255 bytes. Byte 1 of this descriptor, the low byte of the image left,
    // sits at file offset 26 when the table is present.
    const Bytes descriptor = {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, min_code_size, uint8_t(lzw_data.size())};
    b.insert(b.end(), descriptor.begin(), descriptor.end());
    b.insert(b.end(), lzw_data.begin(), lzw_data.end());
    // A zero-length sub-block ends the image data, and 0x3B is the file trailer.
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

// Packs LZW codes of the given widths (code, bits), low bits first.
Bytes pack_codes(const std::vector<std::pair<int, int>>& codes)
{
    // Codes go into an accumulator least-significant bit first, and a byte is emitted whenever 8
    // bits are ready. For {4,3},{1,3},{2,3}: acc becomes 4, then 12, then 140 at 9 bits, so 0x8C
    // is emitted and 1 bit is carried.
    Bytes out;
    uint32_t acc = 0;
    int bits = 0;
    for (const auto& [c, width] : codes) {
        acc |= uint32_t(c) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    // Leftover bits are written as one last byte, with zeros in its high bits.
    if (bits > 0)
        out.push_back(uint8_t(acc));
    return out;
}

// Returns a copy of the pixel array so it can be compared whole in EXPECT_EQ.
Bytes pixels_of(const Image& image)
{
    return image.pixels;
}

} // namespace

// Refusals cover a zero width, a 65535 x 65535 x 4 buffer and a side over Image::max_side. None of
// them allocates. pixel_at returns nullptr for any coordinate outside the image, including
// negative ones.
TEST(Image, AllocateRefusesSizesBeyondTheLimitsAndPixelAtIsChecked)
{
    Image image;
    EXPECT_FALSE(image.allocate(0, 5, 3));
    EXPECT_FALSE(image.allocate(65535, 65535, 4));
    EXPECT_FALSE(image.allocate(Image::max_side + 1, 1, 1));
    EXPECT_TRUE(image.pixels.empty());
    // 3 x 2 pixels at 3 bytes is 18 bytes. Pixel (2,1) is at (1*3 + 2) * 3 = 15, so rows are
    // stored row-major.
    ASSERT_TRUE(image.allocate(3, 2, 3));
    EXPECT_EQ(image.pixels.size(), 18u);
    EXPECT_EQ(image.pixel_at(2, 1), image.pixels.data() + 15);
    EXPECT_EQ(image.pixel_at(3, 0), nullptr);
    EXPECT_EQ(image.pixel_at(0, -1), nullptr);
}

// With one byte per row, flipping a 3-row image simply reverses the bytes.
TEST(Image, FlipVerticalSwapsRows)
{
    Image image;
    ASSERT_TRUE(image.allocate(1, 3, 1));
    image.pixels = {1, 2, 3};
    image.flip_vertical();
    EXPECT_EQ(image.pixels, (Bytes{3, 2, 1}));
}

// TGA type 3 is uncompressed grey, so one 8-bit pixel decodes to the single byte 77.
TEST(Image, ExtensionChoosesTheDecoderInAnyCase)
{
    const Bytes grey = tga(3, 1, 1, 8, {77});
    Image image;
    EXPECT_TRUE(Image::load("data/X.TGA", grey, image));
    EXPECT_EQ(image.pixels, Bytes{77});

    const Bytes p = png({1, 1, 8, PNG_COLOR_TYPE_GRAY, {{9}}, {}});
    // Extension matching ignores case: ".TGA" and ".PNG" select their decoders.
    EXPECT_TRUE(Image::load("picture.PNG", p, image));
    EXPECT_EQ(image.pixels, Bytes{9});

    Log_Capture log;
    // An unknown extension logs an error and returns false. The image keeps the PNG's pixel from
    // before.
    EXPECT_FALSE(Image::load("x.bmp", p, image));
    EXPECT_EQ(log.err, "\nImage::load() : unknown image extension!");
    EXPECT_EQ(image.pixels, Bytes{9}); // kept
}

struct Tga_Case {
    const char* name;
    Bytes file;
    int width, height, channels;
    Bytes pixels;
};

TEST(Tga, DecodesEveryTypeAndDepth)
{
    // Packet header 0xFF has its high bit set, which makes it a run, and a low 7-bit count of 127
    // meaning 128 pixels. It is followed by one BGR pixel.
    Bytes run(1, 0xFF); // a run packet of 128 pixels
    run.insert(run.end(), {10, 20, 30});
    // 0x81 is a run of 2 of (1,2,3). 0x01 is a raw packet of 2 pixels, (4,5,6) and (7,8,9). After
    // the swap to RGB these give 3,2,1 3,2,1 6,5,4 9,8,7.
    Bytes mixed = {0x81, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}; // run of 2, raw of 2
    // Type 2 is uncompressed true colour, 3 uncompressed grey, 10 run-length true colour and 11
    // run-length grey. The expected pixels follow the file's own row order.
    const Tga_Case cases[] = {
        {"24-bit raw: blue-green-red becomes red-green-blue", tga(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}), 2, 1, 3,
         {3, 2, 1, 6, 5, 4}},
        {"32-bit raw keeps alpha", tga(2, 1, 1, 32, {10, 20, 30, 40}), 1, 1, 4, {30, 20, 10, 40}},
        {"8-bit grey", tga(3, 2, 2, 8, {0, 50, 100, 255}), 2, 2, 1, {0, 50, 100, 255}},
        {"16-bit kept as it stands", tga(2, 1, 1, 16, {0x12, 0x34}), 1, 1, 2, {0x12, 0x34}},
        {"ID field and colour map skipped", tga(2, 1, 1, 24, {1, 2, 3}, 5, 1, 2, 24), 1, 1, 3, {3, 2, 1}},
        {"run of 128 from one pixel", tga(10, 128, 1, 24, run), 128, 1, 3, {}},
        {"run and raw packets", tga(10, 2, 2, 24, mixed), 2, 2, 3, {3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
        {"run-length grey", tga(11, 3, 1, 8, {0x82, 200}), 3, 1, 1, {200, 200, 200}},
    };
    for (const Tga_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(Image::load("a.tga", c.file, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bytes_per_pixel, c.channels);
        // An empty expected array skips the comparison. The 128-pixel run is instead checked pixel
        // by pixel below.
        if (!c.pixels.empty()) {
            EXPECT_EQ(image.pixels, c.pixels);
        }
    }
    Image image;
    ASSERT_TRUE(Image::load("a.tga", tga(10, 128, 1, 24, run), image));
    // Every one of the 128 pixels must hold the one run pixel, with blue and red swapped.
    for (int x = 0; x < 128; ++x) {
        const uint8_t* p = image.pixel_at(x, 0);
        EXPECT_EQ(p[0], 30);
        EXPECT_EQ(p[1], 20);
        EXPECT_EQ(p[2], 10);
    }
}

TEST(Tga, RefusalsNameTheirReason)
{
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // Each refusal is checked against its exact message, including the leading or trailing
    // newline. The cases are: a file one byte shorter than the 18-byte header, colour-mapped type
    // 1, depth 15, and colour map type 2.
    const Case cases[] = {
        {"17 bytes", Bytes(17, 0), "\ninvalid tga file, header too small."},
        {"palette type", tga(1, 1, 1, 8, {0}), "\nCan only handle targa files without palette."},
        {"depth 15", tga(2, 1, 1, 15, {0, 0}), "Can only handle pixel depths of 8, 16, 24, and 32\n"},
        {"colour map type 2", tga(2, 1, 1, 24, {0, 0, 0}, 0, 2), "Can only handle colour map types of 0 and 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        Image image;
        EXPECT_FALSE(Image::load("a.tga", c.file, image));
        EXPECT_EQ(log.err, c.message);
    }
}

TEST(Png, DecodesEachColourTypeWithRowsBottomFirst)
{
    struct Case {
        const char* name;
        Png_Spec spec;
        int channels;
        Bytes pixels; // array rows: the file's last row first
    };
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    // The expected pixels put the file's last row first. For the 1 x 2 RGB picture, the file rows
    // {1,2,3},{4,5,6} become {4,5,6,1,2,3}.
    const Case cases[] = {
        {"RGB", {1, 2, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3}, {4, 5, 6}}, {}}, 3, {4, 5, 6, 1, 2, 3}},
        {"RGBA", {1, 1, 8, PNG_COLOR_TYPE_RGBA, {{1, 2, 3, 4}}, {}}, 4, {1, 2, 3, 4}},
        {"grey", {3, 1, 8, PNG_COLOR_TYPE_GRAY, {{0, 128, 255}}, {}}, 1, {0, 128, 255}},
        {"grey and alpha", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{7, 8}}, {}}, 2, {7, 8}},
        // Palette pictures show their colours, not their indices.
        {"palette", {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {{1, 0}}, palette}, 3, {0, 0, 255, 255, 0, 0}},
        {"4-bit palette", {2, 1, 4, PNG_COLOR_TYPE_PALETTE, {{0x01}}, palette}, 3, {255, 0, 0, 0, 0, 255}},
        // 1-bit grey shows black and white, not 0 and 1.
        {"1-bit grey", {3, 1, 1, PNG_COLOR_TYPE_GRAY, {{0xA0}}, {}}, 1, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(Image::load("a.png", png(c.spec), image));
        EXPECT_EQ(image.width, c.spec.width);
        EXPECT_EQ(image.height, c.spec.height);
        EXPECT_EQ(image.bytes_per_pixel, c.channels);
        EXPECT_EQ(pixels_of(image), c.pixels);
    }
}

TEST(Png, SixteenBitsPerChannelFails)
{
    Log_Capture log;
    Image image;
    // The 1 x 1 grey picture at 16 bits has the single sample 0x0102 in two bytes. The decoder
    // refuses it and logs something.
    EXPECT_FALSE(Image::load("a.png", png({1, 1, 16, PNG_COLOR_TYPE_GRAY, {{1, 2}}, {}}), image));
    EXPECT_FALSE(log.err.empty());
}

TEST(Jpeg, DecodesRgbAndGreyAsThreeChannelsTopFirst)
{
    // Top half white, bottom half black, 16 x 16.
    Bytes grey(256, 255);
    // The first 128 of the 256 grey values are the top 8 rows (white). The rest are set to black.
    std::fill(grey.begin() + 128, grey.end(), 0);
    Bytes rgb;
    for (uint8_t v : grey)
        rgb.insert(rgb.end(), {v, uint8_t(v / 2), 0});
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {{"RGB", jpeg(16, 16, 3, rgb)}, {"grey", jpeg(16, 16, 1, grey)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // The tolerant bounds allow for JPEG loss. Row 2 is white and row 13 black, which shows
        // JPEG rows stay top first, unlike the PNG rows. Grey input is expanded to 3 channels.
        ASSERT_TRUE(Image::load("a.jpg", c.file, image));
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        EXPECT_EQ(image.bytes_per_pixel, 3);
        ASSERT_EQ(image.pixels.size(), 16u * 16u * 3u);
        EXPECT_GT(image.pixel_at(8, 2)[0], 240);
        EXPECT_LT(image.pixel_at(8, 13)[0], 15);
    }
}

TEST(Jpeg, AvatarEncoderGivesABaseline128PixelPictureThatDecodesBack)
{
    // The input is 128 x 128 RGB of one colour, (200, 100, 50). The encoder takes only a pointer,
    // so the size is implied.
    Bytes avatar(128 * 128 * 3);
    for (size_t i = 0; i < avatar.size(); i += 3) {
        avatar[i] = 200;
        avatar[i + 1] = 100;
        avatar[i + 2] = 50;
    }
    Bytes out;
    ASSERT_TRUE(encode_jpeg_to_memory(avatar.data(), out));
    EXPECT_LE(out.size(), 73728u);
    ASSERT_GT(out.size(), 4u);
    // Marker FF C0 begins a baseline frame header. Once it is found anywhere, the flag stays true.
    bool baseline = false;
    for (size_t i = 0; i + 1 < out.size(); ++i)
        baseline = baseline || (out[i] == 0xFF && out[i + 1] == 0xC0);
    EXPECT_TRUE(baseline);
    // Every JPEG ends with the end-of-image marker FF D9.
    EXPECT_EQ(out[out.size() - 2], 0xFF);
    EXPECT_EQ(out[out.size() - 1], 0xD9);
    Image image;
    ASSERT_TRUE(decode_jpeg(out.data(), out.size(), image));
    EXPECT_EQ(image.width, 128);
    EXPECT_EQ(image.height, 128);
    const uint8_t* p = image.pixel_at(64, 64);
    // A flat colour survives lossy coding to within 4 levels per channel.
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 100, 4);
    EXPECT_NEAR(p[2], 50, 4);

    // A null input fails and leaves `out` empty, even though it held the previous picture.
    EXPECT_FALSE(encode_jpeg_to_memory(nullptr, out));
    EXPECT_TRUE(out.empty());
}

TEST(Gif, DecodesGrowingCodesAndInterlacedRowsTopFirst)
{
    // 40 x 20 with varied indices, so that the code width grows past its first size.
    const int w = 40, h = 20;
    // The indices are spread over all 16 colours in an irregular pattern. giflib's table then
    // fills, and its codes grow wider.
    Bytes indices(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices[size_t(y * w + x)] = uint8_t((x * 7 + y * 13 + (x * y) % 5) % 16);
    std::vector<GifColorType> colours(16);
    for (int i = 0; i < 16; ++i)
        colours[size_t(i)] = {uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 3)};
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "progressive");
        Image image;
        ASSERT_TRUE(Image::load("flag.gif", gif(w, h, colours, indices, interlaced), image));
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        ASSERT_EQ(image.bytes_per_pixel, 3);
        // Pixel (x, y) must show row y of the source in both passes. This checks that interlaced
        // rows are put back top first.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const GifColorType& c = colours[indices[size_t(y * w + x)]];
                const uint8_t* p = image.pixel_at(x, y);
                ASSERT_EQ(p[0], c.Red) << x << "," << y;
                ASSERT_EQ(p[1], c.Green);
                ASSERT_EQ(p[2], c.Blue);
            }
    }
}

TEST(Gif, Version87DecodesWithAWarning)
{
    const std::vector<GifColorType> colours = {{0, 0, 0}, {255, 255, 255}};
    Log_Capture log;
    Image image;
    // A 2 x 1 GIF87a picture has no comment extension. Indices {1, 0} read white, then black, with
    // a warning on the out stream.
    EXPECT_TRUE(Image::load("old.gif", gif(2, 1, colours, {1, 0}, false, false), image));
    EXPECT_EQ(image.pixels, (Bytes{255, 255, 255, 0, 0, 0}));
    EXPECT_NE(log.out.find("tiny_gif: warning: gif version is: 87a. this may not be supported by tiny_gif."),
              std::string::npos);
}

TEST(Gif, HandMadeCodesAndAMissingColourTable)
{
    // clear, 1, 2, 3 in 3-bit codes; the third colour fills the table's 8 entries, so 0 and
    // the end code take 4 bits.
    const Bytes codes = pack_codes({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}});
    Image image;
    ASSERT_TRUE(Image::load("a.gif", hand_gif(true, codes), image));
    // Pixels 1, 2, 3, 0 map through the table to red, green, blue and black.
    EXPECT_EQ(image.pixels, (Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}));

    // Without any colour table the indices show as a grey ramp.
    Log_Capture log;
    ASSERT_TRUE(Image::load("a.gif", hand_gif(false, codes), image));
    EXPECT_EQ(image.pixels, (Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0}));
    EXPECT_NE(log.out.find("tiny_gif warning: gif file does not have a colormap."), std::string::npos);
}

// Damaged files of every format: each fails (or, where the format allows, decodes what is
// there) without reading or writing outside a buffer, and never ends the program.
TEST(Decoders, DamagedFilesFailCleanly)
{
    // Pseudo-random bytes give the JPEG a scan long enough to cut in the middle.
    Bytes noise(32 * 32 * 3);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t((i * 2654435761u) >> 13);
    const Bytes good_jpeg = jpeg(32, 32, 3, noise);
    const Bytes good_png = png({2, 2, 8, PNG_COLOR_TYPE_RGB, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 1, 2, 3}}, {}});
    const std::vector<GifColorType> colours = {{0, 0, 0}, {255, 255, 255}};
    // Two colours over a 64 x 8 picture give the GIF image data that runs well past offset 19.
    Bytes wide_indices(64 * 8);
    for (size_t i = 0; i < wide_indices.size(); ++i)
        wide_indices[i] = uint8_t((i * 5 + i / 3) % 2);
    const Bytes good_gif = gif(64, 8, colours, wide_indices, false);

    // `cut` keeps the first n bytes, or the whole file when n is larger than it.
    auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + ptrdiff_t(std::min(n, b.size()))); };
    // `poke` works on a copy, so the good files stay intact for the other cases.
    auto poke = [](Bytes b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    Bytes jpeg_garbage = good_jpeg;
    // Bytes 20 onward are overwritten, except the last two, which keep the end-of-image marker.
    for (size_t i = 20; i < jpeg_garbage.size() - 2; ++i)
        jpeg_garbage[i] = uint8_t(i * 37);
    Bytes gif_frame_outside = hand_gif(true, pack_codes({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}}));
    // Offset 26 is the low byte of the image left: 13 header and screen bytes, 12 table bytes,
    // then the descriptor's 0x2C.
    gif_frame_outside[13 + 12 + 1] = 200; // image left far outside the 2 x 2 screen

    struct Case {
        const char* name;
        const char* file_name;
        Bytes file;
        bool decodes;
    };
    const Case cases[] = {
        {"tga raw cut short", "a.tga", cut(tga(2, 4, 4, 24, Bytes(48, 1)), 18 + 20), false},
        {"tga ID field past the end", "a.tga", cut(tga(2, 1, 1, 24, {1, 2, 3}, 200), 30), false},
        {"tga colour map past the end", "a.tga", cut(tga(2, 1, 1, 24, {1, 2, 3}, 0, 1, 1000, 24), 60), false},
        {"tga huge size", "a.tga", tga(2, 65535, 65535, 32, Bytes(12, 0)), false},
        {"tga zero size", "a.tga", tga(2, 0, 5, 24, {}), false},
        {"tga run past the last pixel", "a.tga", tga(10, 2, 1, 24, {0x85, 1, 2, 3}), false},
        {"tga raw packet past the last pixel", "a.tga", tga(10, 2, 1, 24, {0x05, 1, 2, 3, 4, 5, 6}), false},
        {"tga run cut in its pixel", "a.tga", tga(10, 2, 1, 32, {0x81, 1, 2}), false},
        {"tga packets end early", "a.tga", tga(10, 4, 4, 8, {0x81, 9}), false},
        {"png bad signature", "a.png", poke(good_png, 1, 'Q'), false},
        {"png cut short", "a.png", cut(good_png, good_png.size() / 2), false},
        {"png header only", "a.png", cut(good_png, 8), false},
        {"png huge size", "a.png", poke(poke(good_png, 16, 0x7F), 20, 0x7F), false},
        {"jpeg empty", "a.jpg", {}, false},
        {"jpeg not a jpeg", "a.jpg", Bytes(100, 0x41), false},
        {"jpeg cut in its header", "a.jpg", cut(good_jpeg, 40), false},
        {"jpeg scrambled after the start", "a.jpg", jpeg_garbage, false},
        {"jpeg cut in its scan decodes what is there", "a.jpg", cut(good_jpeg, good_jpeg.size() * 2 / 3), true},
        {"gif not a gif", "a.gif", Bytes{'P', 'N', 'G', '8', '9', 'a', 0, 0}, false},
        {"gif cut in its screen", "a.gif", cut(good_gif, 9), false},
        {"gif cut in its colour table", "a.gif", cut(good_gif, 15), false},
        {"gif cut in its image", "a.gif", cut(good_gif, good_gif.size() / 2), false},
        {"gif without trailer or image", "a.gif", cut(good_gif, 19), false},
        {"gif code beyond the table", "a.gif", hand_gif(true, pack_codes({{4, 3}, {1, 3}, {7, 3}, {0, 3}})), false},
        {"gif first code not a colour", "a.gif", hand_gif(true, pack_codes({{4, 3}, {6, 3}, {1, 3}})), false},
        {"gif code size 12", "a.gif", hand_gif(true, pack_codes({{4, 3}, {1, 3}}), 12), false},
        {"gif frame outside the screen is clipped", "a.gif", gif_frame_outside, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        Image image;
        // Starting from a single byte 42 shows whether a failed load touched the image.
        image.pixels = {42};
        const bool ok = Image::load(c.file_name, c.file, image);
        EXPECT_EQ(ok, c.decodes);
        if (!ok) {
            EXPECT_EQ(image.pixels, Bytes{42}); // the caller keeps what it had
            EXPECT_FALSE(log.err.empty());
        } else {
            // Every decode that succeeds here gives 3 bytes per pixel.
            EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height) * 3);
        }
    }
}
