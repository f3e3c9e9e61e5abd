// The playlist reader.
#include "sound/Song.h"

#include <tinyxml.h>

#include "base/Data_Archive.h"
#include "base/Log.h"

const char* const music_archive_playlist_names[2] = {"data/music/music.xml", "music/music.xml"};

bool parse_playlist(const std::string& xml_text, std::vector<Song>& songs)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(xml_text.size() + xml_text_padding);
    bytes.assign(xml_text.begin(), xml_text.end());
    return parse_playlist_bytes(bytes, songs);
}

bool parse_playlist_bytes(std::vector<uint8_t>& bytes, std::vector<Song>& songs, const std::string& name)
{
    songs.clear();
    const std::string playlist = name.empty() ? "playlist" : "playlist " + name;
    if (bytes.size() > xml_text_limit) {
        log_error("\n" + playlist + " too large: " + std::to_string(bytes.size()) + " bytes");
        log_error("\n - playlist file defect.");
        return false;
    }
    TiXmlDocument document(name.c_str());
    if (!parse_xml_bytes(document, bytes)) {
        const std::string reason = document.Error() ? document.ErrorDesc()
                                                    : xml_refusal(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        log_error("\n" + playlist + ": " + reason);
        log_error("\n - playlist file defect.");
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* first = root && root->ValueStr() == "music" ? root->FirstChildElement("song") : nullptr;
    if (!first) {
        log_error("\n - playlist file defect.");
        return false;
    }
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement("song")) {
        const char* fname = e->Attribute("fname");
        if (!fname || !*fname)
            continue;
        if (songs.size() == playlist_song_limit) {
            log_error("\n" + playlist + ": more than " + std::to_string(playlist_song_limit) + " songs, the rest is left out.");
            break;
        }
        Song song;
        song.fname = fname;
        if (const char* title = e->Attribute("title"))
            song.title = title;
        if (const char* description = e->Attribute("description"))
            song.description = description;
        if (const char* cover = e->Attribute("cover_image"))
            song.cover_image = cover;
        songs.push_back(song);
    }
    return true;
}

bool read_archive_playlist(Data_Archive& archive, const std::string& name, std::vector<Song>& songs)
{
    songs.clear();
    std::vector<uint8_t> bytes;
    if (!archive.read_entry(name, bytes, xml_text_limit)) {
        log_error("\n - playlist file defect.");
        return false;
    }
    return parse_playlist_bytes(bytes, songs, archive.where(name));
}
