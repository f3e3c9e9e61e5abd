// Ogg Vorbis music: the page reader and the decoder opened on any bytes as the program opens a
// song (reading front to back, never seeking), its comments read as the program prints them, and
// up to a second or so decoded as the stream decodes it. The reader hands on only whole pages
// with a good checksum, never reads past the bytes, and keeps its budget: without sound it gives
// no more than its input limit (and one page) and checks no more than its work limit (and one
// window) before it stops.
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/oggstream.h"

// The system's vorbisfile keeps a few bytes of a failed open (the stream serial numbers it read
// before giving up); nothing the caller holds can free them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\n";
}

namespace {

constexpr uint64_t largest_page = 27 + 255 + 255 * 255;
constexpr uint64_t window = 128 * 1024;

void check_budget(const Ogg_Page_Reader& reader, uint64_t sound_input, uint64_t sound_work, size_t size)
{
    if (reader.input_used() > size)
        __builtin_trap();
    if (reader.input_used() - sound_input > Ogg_Page_Reader::silent_input_limit + largest_page + window)
        __builtin_trap();
    if (reader.work_done() - sound_work > Ogg_Page_Reader::silent_work_limit + window + 2 * largest_page)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The pages the reader hands on, checked one by one.
    {
        Ogg_Page_Reader pages;
        pages.open_memory(std::vector<uint8_t>(data, data + size), "fuzz");
        std::vector<uint8_t> out;
        uint8_t piece[4096];
        for (size_t n; (n = pages.read(piece, sizeof piece)) > 0;)
            out.insert(out.end(), piece, piece + n);
        for (size_t at = 0; at < out.size();) {
            if (out.size() - at < 27 || std::memcmp(&out[at], "OggS", 4) != 0)
                __builtin_trap();
            size_t total = 27 + out[at + 26];
            if (out.size() < at + total)
                __builtin_trap();
            for (size_t i = 0; i < out[at + 26]; ++i)
                total += out[at + 27 + i];
            if (out.size() < at + total || ogg_page_checksum(&out[at], total) !=
                                               (uint32_t(out[at + 22]) | uint32_t(out[at + 23]) << 8 |
                                                uint32_t(out[at + 24]) << 16 | uint32_t(out[at + 25]) << 24))
                __builtin_trap();
            at += total;
        }
        check_budget(pages, 0, 0, size);
    }

    Ogg_Page_Reader reader;
    reader.open_memory(std::vector<uint8_t>(data, data + size), "fuzz");
    OggVorbis_File file;
    if (open_ogg_reader(reader, file) < 0) {
        check_budget(reader, 0, 0, size);
        return 0; // vorbisfile frees what it made when opening fails
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        // The program refuses such a stream before it decodes any of it.
        ov_clear(&file);
        return 0;
    }
    if (const vorbis_comment* comment = ov_comment(&file, -1)) {
        volatile size_t text = comment->vendor ? std::strlen(comment->vendor) : 0;
        for (int i = 0; i < comment->comments; ++i)
            if (comment->user_comments[i])
                text = text + std::strlen(comment->user_comments[i]);
    }
    std::vector<char> pcm(oggstream::buffer_bytes);
    size_t decoded = 0;
    uint64_t sound_input = 0;
    uint64_t sound_work = 0;
    while (decoded < pcm.size()) {
        int section = 0;
        const long got = ov_read(&file, pcm.data(), static_cast<int>(pcm.size() - decoded), 0, 2, 1, &section);
        if (got <= 0)
            break;
        if (static_cast<size_t>(got) > pcm.size() - decoded)
            __builtin_trap();
        decoded += static_cast<size_t>(got);
        reader.sound_came();
        sound_input = reader.input_used();
        sound_work = reader.work_done();
    }
    check_budget(reader, sound_input, sound_work, size);
    ov_clear(&file);
    return 0;
}
