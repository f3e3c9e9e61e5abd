// The AVI 1.0 writer: fixed headers at the start, frame chunks in the movi list, the index at
// the end. All numbers are little-endian.
#include "render/Avi_Writer.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets of the fields that change while writing.
constexpr uint64_t riff_size_at = 4;
constexpr uint64_t avih_flags_at = 32 + 12;
constexpr uint64_t avih_total_frames_at = 32 + 16;
constexpr uint64_t avih_buffer_at = 32 + 28;
constexpr uint64_t strh_length_at = 108 + 32;
constexpr uint64_t strh_buffer_at = 108 + 36;
constexpr uint64_t movi_size_at = 216;
constexpr uint64_t movi_fourcc_at = 220;
constexpr uint64_t headers_size = 224; // up to and with the movi list's type

constexpr uint32_t avif_has_index = 0x10;
constexpr uint32_t avif_is_interleaved = 0x100;
constexpr uint32_t aviif_keyframe = 0x10;

struct Bytes {
    std::vector<uint8_t> data;
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i))); }
    void u16(uint16_t v) { data.push_back(static_cast<uint8_t>(v)); data.push_back(static_cast<uint8_t>(v >> 8)); }
    void fourcc(const char* s) { data.insert(data.end(), s, s + 4); }
};

void put_u32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

const char* chunk_id(Avi_Codec codec)
{
    return codec == Avi_Codec::uncompressed ? "00db" : "00dc";
}

// Files stay below the limit, as the header says.
bool avi_file_fits(uint64_t bytes)
{
    return bytes < Avi_Writer::size_limit;
}

// The main header's microseconds per frame: at least 1 (0 would put no time between frames).
uint32_t avi_frame_microseconds(int32_t rate)
{
    return rate >= 1000000 ? 1u : static_cast<uint32_t>(1000000 / std::max(rate, 1));
}

// A width or height as the stream header's frame rectangle holds it: signed 16 bits.
uint16_t avi_rectangle_edge(int32_t size)
{
    return static_cast<uint16_t>(std::clamp<int32_t>(size, 0, 32767));
}

} // namespace

uint64_t avi_row_stride(int32_t width)
{
    return (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t(3);
}

bool avi_frame_fits(int32_t width, int32_t height)
{
    // In 64 bits: a 32-bit stride wraps for widths from 1431655765 on.
    return width > 0 && height > 0 &&
           avi_file_fits(headers_size + 8 + avi_row_stride(width) * static_cast<uint64_t>(height) + 8 + 16);
}

bool Avi_Writer::open(const std::string& path, int32_t width, int32_t height, int32_t rate, Avi_Codec codec)
{
    finish();
    index_.clear();
    largest_chunk_ = 0;
    width_ = width;
    height_ = height;
    rate_ = rate;
    codec_ = codec;
    if (!avi_frame_fits(width, height) || rate <= 0 || !file_.create_new(path))
        return false;
    if (!write_headers(false)) {
        file_.close();
        return false;
    }
    return true;
}

bool Avi_Writer::write_headers(bool has_index)
{
    // Below size_limit (open checked it), so every size fits its 32-bit field.
    const uint32_t frame_bytes = static_cast<uint32_t>(avi_row_stride(width_) * static_cast<uint64_t>(height_));
    const uint64_t bytes_per_second = uint64_t(frame_bytes) * static_cast<uint64_t>(rate_);
    const uint32_t frames = static_cast<uint32_t>(index_.size());
    const uint32_t buffer = codec_ == Avi_Codec::uncompressed ? frame_bytes : largest_chunk_;
    const bool jpeg = codec_ == Avi_Codec::motion_jpeg;
    Bytes b;
    b.fourcc("RIFF"); b.u32(0); b.fourcc("AVI ");
    b.fourcc("LIST"); b.u32(192); b.fourcc("hdrl");
    b.fourcc("avih"); b.u32(56);
    b.u32(avi_frame_microseconds(rate_));
    b.u32(static_cast<uint32_t>(std::min<uint64_t>(bytes_per_second, 0xFFFFFFFFu))); // maximum bytes per second
    b.u32(0); // padding granularity
    b.u32(has_index ? avif_has_index | avif_is_interleaved : 0);
    b.u32(frames);
    b.u32(0); // initial frames
    b.u32(1); // streams
    b.u32(buffer);
    b.u32(static_cast<uint32_t>(width_));
    b.u32(static_cast<uint32_t>(height_));
    for (int i = 0; i < 4; ++i) b.u32(0);
    b.fourcc("LIST"); b.u32(116); b.fourcc("strl");
    b.fourcc("strh"); b.u32(56);
    b.fourcc("vids");
    if (jpeg) b.fourcc("MJPG"); else b.u32(0);
    b.u32(0); // flags
    b.u16(0); b.u16(0); // priority, language
    b.u32(0); // initial frames
    b.u32(1); // scale
    b.u32(static_cast<uint32_t>(rate_));
    b.u32(0); // start
    b.u32(frames); // length
    b.u32(buffer);
    b.u32(0xFFFFFFFFu); // quality: the codec's default
    b.u32(0); // sample size: varies
    b.u16(0); b.u16(0); b.u16(avi_rectangle_edge(width_)); b.u16(avi_rectangle_edge(height_));
    b.fourcc("strf"); b.u32(40);
    b.u32(40);
    b.u32(static_cast<uint32_t>(width_));
    b.u32(static_cast<uint32_t>(height_)); // positive: rows bottom-up
    b.u16(1); b.u16(24);
    if (jpeg) b.fourcc("MJPG"); else b.u32(0);
    b.u32(frame_bytes);
    b.u32(2835); b.u32(2835); // 72 dots per inch
    b.u32(0); b.u32(0);
    b.fourcc("LIST"); b.u32(4); b.fourcc("movi");
    return b.data.size() == headers_size && file_.write_at(0, b.data.data(), b.data.size()) && patch_sizes();
}

// The RIFF and movi sizes and the frame counts for the frames written so far.
bool Avi_Writer::patch_sizes()
{
    const uint32_t frames = static_cast<uint32_t>(index_.size());
    uint8_t word[4];
    put_u32(word, static_cast<uint32_t>(file_.size() - 8));
    if (!file_.write_at(riff_size_at, word, 4))
        return false;
    put_u32(word, frames);
    if (!file_.write_at(avih_total_frames_at, word, 4) || !file_.write_at(strh_length_at, word, 4))
        return false;
    const uint64_t movi_end = index_.empty() ? headers_size
                                             : movi_fourcc_at + index_.back().offset + 8 + index_.back().size +
                                                   (index_.back().size & 1);
    put_u32(word, static_cast<uint32_t>(movi_end - movi_fourcc_at));
    if (!file_.write_at(movi_size_at, word, 4))
        return false;
    if (codec_ == Avi_Codec::motion_jpeg) {
        put_u32(word, largest_chunk_);
        return file_.write_at(avih_buffer_at, word, 4) && file_.write_at(strh_buffer_at, word, 4);
    }
    return true;
}

bool Avi_Writer::write_frame(const uint8_t* data, size_t size)
{
    if (!file_.is_open() || data == nullptr)
        return false;
    size_t chunk_size = size;
    if (codec_ == Avi_Codec::uncompressed) {
        if (size != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3)
            return false;
        chunk_size = static_cast<size_t>(avi_row_stride(width_)) * static_cast<size_t>(height_);
    }
    const uint64_t start = file_.size();
    const uint64_t padded = 8 + chunk_size + (chunk_size & 1);
    const uint64_t index_bytes = 8 + 16 * (index_.size() + 1);
    if (!avi_file_fits(start + padded + index_bytes))
        return false;

    chunk_.assign(8, 0);
    std::memcpy(chunk_.data(), chunk_id(codec_), 4);
    put_u32(chunk_.data() + 4, static_cast<uint32_t>(chunk_size));
    if (codec_ == Avi_Codec::uncompressed) {
        const size_t row = static_cast<size_t>(width_) * 3;
        const size_t stride = static_cast<size_t>(avi_row_stride(width_));
        chunk_.resize(8 + chunk_size, 0);
        for (int32_t y = 0; y < height_; ++y)
            std::memcpy(chunk_.data() + 8 + y * stride, data + y * row, row);
    } else {
        chunk_.insert(chunk_.end(), data, data + size);
    }
    if (chunk_size & 1)
        chunk_.push_back(0);

    if (!file_.append(chunk_.data(), chunk_.size())) {
        // Back to the last whole frame, which the headers already describe.
        file_.truncate(start);
        return false;
    }
    index_.push_back({static_cast<uint32_t>(start - movi_fourcc_at), static_cast<uint32_t>(chunk_size)});
    largest_chunk_ = std::max(largest_chunk_, static_cast<uint32_t>(chunk_size));
    if (!patch_sizes()) {
        index_.pop_back();
        file_.truncate(start);
        patch_sizes();
        return false;
    }
    return true;
}

void Avi_Writer::finish()
{
    if (!file_.is_open())
        return;
    const uint64_t movi_end = file_.size();
    Bytes b;
    b.fourcc("idx1");
    b.u32(static_cast<uint32_t>(16 * index_.size()));
    for (const Index_Entry& entry : index_) {
        b.fourcc(chunk_id(codec_));
        b.u32(aviif_keyframe);
        b.u32(entry.offset);
        b.u32(entry.size);
    }
    if (file_.append(b.data.data(), b.data.size())) {
        uint8_t flags[4];
        put_u32(flags, avif_has_index | avif_is_interleaved);
        if (!file_.write_at(avih_flags_at, flags, 4) || !patch_sizes()) {
            file_.truncate(movi_end);
            patch_sizes();
        }
    } else {
        // No room for the index: the file ends with the movi list, which readers scan.
        file_.truncate(movi_end);
    }
    file_.close();
}
