// The GIF reader: header, logical screen, colour tables, extensions and the first image with its
// variable-length LZW codes, into RGB rows top first. Every read is bounded by the data, every
// code by the code table, and the image frame by the logical screen.
#include "base/Image.h"

#include <cstring>

#include "base/Log.h"

namespace {

class Gif_Reader {
public:
    Gif_Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool has(size_t n) const { return n <= size_ - at_; }
    uint8_t byte() { return data_[at_++]; }
    uint32_t word() // little-endian 16 bits
    {
        const uint32_t v = uint32_t(data_[at_]) | uint32_t(data_[at_ + 1]) << 8;
        at_ += 2;
        return v;
    }
    const uint8_t* here() const { return data_ + at_; }
    void skip(size_t n) { at_ += n; }

    // Reads a chain of data sub-blocks up to its zero terminator, joined into out (or skipped
    // with null). False when the data ends first.
    bool read_sub_blocks(std::vector<uint8_t>* out)
    {
        for (;;) {
            if (!has(1))
                return false;
            const uint8_t n = byte();
            if (n == 0)
                return true;
            if (!has(n))
                return false;
            if (out != nullptr)
                out->insert(out->end(), here(), here() + n);
            skip(n);
        }
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

using Palette = std::vector<uint8_t>; // 256 RGB entries

bool read_palette(Gif_Reader& in, uint8_t flags, Palette& palette)
{
    const size_t entries = size_t(2) << (flags & 7);
    if (!in.has(entries * 3))
        return false;
    palette.assign(256 * 3, 0);
    std::memcpy(palette.data(), in.here(), entries * 3);
    in.skip(entries * 3);
    return true;
}

bool eof_error()
{
    log_error("\n tiny_gif: EOF error");
    return false;
}

bool lzw_barf()
{
    log_error("tiny_gif: Fl_GIF_Image:  - LZW Barf!");
    return false;
}

// Decodes the LZW stream into colour indices, at most `count` of them; when the stream ends
// early the rest stay index 0. False for a code that the table does not hold yet.
bool decode_lzw(const std::vector<uint8_t>& stream, int min_code_size, std::vector<uint8_t>& indices, size_t count)
{
    constexpr int max_codes = 4096;
    uint16_t prefix[max_codes];
    uint8_t suffix[max_codes];
    uint8_t first[max_codes];
    uint8_t stack[max_codes + 1];

    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0;
        suffix[i] = uint8_t(i);
        first[i] = uint8_t(i);
    }
    int code_size = min_code_size + 1;
    int next = clear + 2;
    int previous = -1;

    size_t bit = 0;
    const size_t bits = stream.size() * 8;
    indices.assign(count, 0);
    size_t out = 0;
    while (out < count && bit + size_t(code_size) <= bits) {
        int code = 0;
        for (int i = 0; i < code_size; ++i, ++bit)
            code |= ((stream[bit >> 3] >> (bit & 7)) & 1) << i;
        if (code == clear) {
            code_size = min_code_size + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        int sp = 0;
        int walk;
        if (previous < 0) {
            if (code >= clear)
                return lzw_barf();
            walk = code;
        } else if (code < next) {
            walk = code;
        } else if (code == next && next < max_codes) {
            // The code being defined: the previous string and its own first byte.
            stack[sp++] = first[previous];
            walk = previous;
        } else {
            return lzw_barf();
        }
        const uint8_t head = first[walk];
        while (walk >= clear) {
            if (sp >= max_codes)
                return lzw_barf();
            stack[sp++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[sp++] = suffix[walk];
        while (sp > 0 && out < count)
            indices[out++] = stack[--sp];
        if (previous >= 0 && next < max_codes) {
            prefix[next] = uint16_t(previous);
            suffix[next] = head;
            first[next] = first[previous];
            ++next;
            if (next == (1 << code_size) && code_size < 12)
                ++code_size;
        }
        previous = code;
    }
    return true;
}

} // namespace

bool decode_gif(const uint8_t* data, size_t size, Image& image)
{
    if (data == nullptr || size < 6 || std::memcmp(data, "GIF", 3) != 0) {
        log_error("\ntiny_gif: not a GIF file");
        return false;
    }
    Gif_Reader in(data, size);
    const std::string version(reinterpret_cast<const char*>(data + 3), 3);
    in.skip(6);
    if (version != "89a")
        log_info("tiny_gif: warning: gif version is: " + version + ". this may not be supported by tiny_gif.");
    if (!in.has(7))
        return eof_error();
    int32_t screen_width = int32_t(in.word());
    int32_t screen_height = int32_t(in.word());
    const uint8_t screen_flags = in.byte();
    const uint8_t background = in.byte();
    in.skip(1); // aspect ratio

    Palette global;
    if (screen_flags & 0x80) {
        if (!read_palette(in, screen_flags, global))
            return eof_error();
    } else {
        log_info("tiny_gif warning: gif file does not have a colormap.");
    }

    for (;;) {
        if (!in.has(1))
            return eof_error();
        const uint8_t code = in.byte();
        if (code == 0x3B) // trailer before any image
            return eof_error();
        if (code == 0x21) {
            if (!in.has(1))
                return eof_error();
            const uint8_t label = in.byte();
            if (label != 0xF9 && label != 0xFE && label != 0xFF)
                log_info("tiny_gif: unknown gif extension " + std::to_string(label));
            if (!in.read_sub_blocks(nullptr))
                return eof_error();
            continue;
        }
        if (code != 0x2C) {
            log_info("tiny_gif warning: unknown gif code");
            continue;
        }

        // The image descriptor and the first image.
        if (!in.has(9))
            return eof_error();
        const int32_t left = int32_t(in.word());
        const int32_t top = int32_t(in.word());
        const int32_t frame_width = int32_t(in.word());
        const int32_t frame_height = int32_t(in.word());
        const uint8_t flags = in.byte();
        Palette palette = global;
        if (flags & 0x80) {
            if (!read_palette(in, flags, palette))
                return eof_error();
        }
        if (palette.empty()) {
            // Neither table: the indices are shown as a grey ramp.
            palette.resize(256 * 3);
            for (int i = 0; i < 256; ++i)
                palette[size_t(i) * 3] = palette[size_t(i) * 3 + 1] = palette[size_t(i) * 3 + 2] = uint8_t(i);
        }
        if (!in.has(1))
            return eof_error();
        const int min_code_size = in.byte();
        if (min_code_size < 1 || min_code_size > 11)
            return lzw_barf();
        std::vector<uint8_t> stream;
        if (!in.read_sub_blocks(&stream))
            return eof_error();

        if (screen_width == 0 || screen_height == 0) {
            screen_width = left + frame_width;
            screen_height = top + frame_height;
        }
        // The frame's indices take frame_width x frame_height bytes and as many loop turns: a
        // frame larger than its screen is refused before anything is taken.
        Image out;
        if (frame_width > screen_width || frame_height > screen_height ||
            !out.allocate(screen_width, screen_height, 3)) {
            log_error("\ntiny_gif: picture size out of range.");
            return false;
        }
        const uint8_t* back = &palette[size_t(background) * 3];
        for (size_t i = 0; i < out.pixels.size(); i += 3)
            std::memcpy(&out.pixels[i], back, 3);

        std::vector<uint8_t> indices;
        if (!decode_lzw(stream, min_code_size, indices, size_t(frame_width) * size_t(frame_height)))
            return false;

        // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th
        // from 2, every 2nd from 1.
        static const int pass_start[4] = {0, 4, 2, 1};
        static const int pass_step[4] = {8, 8, 4, 2};
        const bool interlaced = (flags & 0x40) != 0;
        int pass = 0;
        int32_t y = 0;
        for (int32_t r = 0; r < frame_height; ++r) {
            int32_t row = r;
            if (interlaced) {
                while (pass < 4 && y >= frame_height) {
                    ++pass;
                    if (pass < 4)
                        y = pass_start[pass];
                }
                row = y;
                y += pass_step[pass < 4 ? pass : 3];
            }
            for (int32_t x = 0; x < frame_width; ++x) {
                uint8_t* p = out.pixel_at(left + x, top + row);
                if (p != nullptr)
                    std::memcpy(p, &palette[size_t(indices[size_t(r) * size_t(frame_width) + size_t(x)]) * 3], 3);
            }
        }
        image = std::move(out);
        return true;
    }
}
