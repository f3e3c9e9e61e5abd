#pragma once
// Song: one entry of a playlist, and the reader of playlist documents:
// <music><song fname="..." title="..." description="..." cover_image="..."/>...</music>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Data_Archive;

struct Song {
    std::string fname; // the Ogg file on disk; the only field used for playing
    std::string title;
    std::string description;
    std::string cover_image;
};

// A playlist keeps at most this many songs (a big music collection; a longer list is cut, with a
// log line). Its text is at most xml_text_limit (512 KiB) long.
constexpr size_t playlist_song_limit = 10000;

// Reads the songs of a playlist document in document order; a song without "fname" is skipped.
// False, with one log line naming the playlist and the reason, and no songs, when the text is too
// long, is not XML or holds no song with a file name under a root "music".
bool parse_playlist(const std::string& xml_text, std::vector<Song>& songs);
// The same, parsed in place (the XML padding is appended to `bytes`); the log lines name the
// playlist when `name` is given.
bool parse_playlist_bytes(std::vector<uint8_t>& bytes, std::vector<Song>& songs, const std::string& name = "");
// Where a music archive keeps its playlist, in the order they are looked for.
extern const char* const music_archive_playlist_names[2];
// The playlist record `name` of a music archive, its stated size checked before it is unpacked.
bool read_archive_playlist(Data_Archive& archive, const std::string& name, std::vector<Song>& songs);
