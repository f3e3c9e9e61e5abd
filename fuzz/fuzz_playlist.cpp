// Playlists: the XML reader on any text, and the WAV check that stands before freealut on any
// bytes. Every song the reader keeps has a file name; a refused list keeps none, a read one at
// least one and at most its limit of songs. The nesting count is checked against the library.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/Xml_Depth_Check.h"
#include "sound/Song.h"
#include "sound/Wav_Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_xml_depth(text);
    std::vector<Song> songs;
    const bool read = parse_playlist(text, songs);
    if (read == songs.empty() || songs.size() > playlist_song_limit)
        __builtin_trap();
    for (const Song& s : songs)
        if (s.fname.empty())
            __builtin_trap();
    std::string reason;
    wav_image_is_whole(std::vector<uint8_t>(data, data + size), reason);
    return 0;
}
