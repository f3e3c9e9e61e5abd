#pragma once
// Song: one entry of a playlist, and the reader of playlist documents:
// <music><song fname="..." title="..." description="..." cover_image="..."/>...</music>

#include <string>
#include <vector>

struct Song {
    std::string fname; // the Ogg file on disk; the only field used for playing
    std::string title;
    std::string description;
    std::string cover_image;
};

// Reads the songs of a playlist document in document order; a song without "fname" is skipped.
// False, with a log line and no songs, when the text is not XML or holds no song under a root
// "music".
bool parse_playlist(const std::string& xml_text, std::vector<Song>& songs);
