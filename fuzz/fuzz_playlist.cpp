// Playlists: the XML reader on any text, and the WAV check that stands before freealut on any
// bytes. Every song the reader keeps has a file name; a refused list keeps none.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/Song.h"
#include "sound/Wav_Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<Song> songs;
    const bool read = parse_playlist(std::string(reinterpret_cast<const char*>(data), size), songs);
    if (!read && !songs.empty())
        __builtin_trap();
    for (const Song& s : songs)
        if (s.fname.empty())
            __builtin_trap();
    std::string reason;
    wav_image_is_whole(std::vector<uint8_t>(data, data + size), reason);
    return 0;
}
