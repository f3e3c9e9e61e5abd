// Ogg Vorbis music: the decoder opened on any bytes through the program's memory callbacks, its
// comments read as the program prints them, and up to a second or so decoded as the stream
// decodes it. The callbacks never move the read position past the bytes.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ogg_Memory_Source source{data, static_cast<uint32_t>(size), 0};
    OggVorbis_File file;
    if (open_ogg_memory(source, file) < 0)
        return 0; // vorbisfile frees what it made when opening fails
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
    while (decoded < pcm.size()) {
        int section = 0;
        const long got = ov_read(&file, pcm.data(), static_cast<int>(pcm.size()), 0, 2, 1, &section);
        if (got <= 0)
            break;
        if (static_cast<size_t>(got) > pcm.size())
            __builtin_trap();
        decoded += static_cast<size_t>(got);
    }
    if (source.position > size)
        __builtin_trap();
    ov_clear(&file);
    return 0;
}
