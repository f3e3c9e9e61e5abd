// A music archive as the game reads it when it starts: the directory, then the playlist record
// ("data/music/music.xml", else "music/music.xml") and its songs. Every stated size, packed and
// unpacked, is checked before anything is read or unpacked; a refused list keeps no songs, a
// read one at least one and at most its limit, each with a file name. The nesting and work
// counts of the playlist are checked against the library.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "fuzz/Fuzz_Input.h"
#include "fuzz/Xml_Depth_Check.h"
#include "sound/Song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Scratch_File file("music.pak");
    if (!file.write(data, size))
        return 0;
    Data_Archive archive;
    if (!archive.open(file.path()))
        return 0;
    for (const char* name : music_archive_playlist_names) {
        if (!archive.exists(name))
            continue;
        std::string text;
        if (archive.read_text(name, text))
            check_xml_depth(text);
        std::vector<Song> songs;
        const bool read = read_archive_playlist(archive, name, songs);
        if (read == songs.empty() || songs.size() > playlist_song_limit)
            __builtin_trap();
        for (const Song& s : songs)
            if (s.fname.empty())
                __builtin_trap();
        break;
    }
    return 0;
}
