// The playlist reader.
#include "sound/Song.h"

#include <tinyxml.h>

#include "base/Data_Archive.h"
#include "base/Log.h"

// These are the two paths under which a music archive may keep its playlist, in the order they are
// looked for.
const char* const music_archive_playlist_names[2] = {"data/music/music.xml", "music/music.xml"};

bool parse_playlist(const std::string& xml_text, std::vector<Song>& songs)
{
    std::vector<uint8_t> bytes;
    // Room for the XML padding is reserved up front, so appending it inside parse_playlist_bytes
    // needs no new allocation.
    bytes.reserve(xml_text.size() + xml_text_padding);
    bytes.assign(xml_text.begin(), xml_text.end());
    return parse_playlist_bytes(bytes, songs);
}

namespace {

// One line naming the playlist and why it is refused.
bool refuse_playlist(const std::string& playlist, const std::string& reason)
{
    // It always returns false, so a caller can return its result directly.
    log_error("\n" + playlist + ": " + reason + " - playlist file defect.");
    return false;
}

} // namespace

bool parse_playlist_bytes(std::vector<uint8_t>& bytes, std::vector<Song>& songs, const std::string& name)
{
    // The list is cleared first, so every refusal below leaves it empty.
    songs.clear();
    const std::string playlist = name.empty() ? "playlist" : "playlist " + name;
    // The size is checked before parsing, so an oversized text is refused without being parsed.
    if (bytes.size() > xml_text_limit)
        return refuse_playlist(playlist, "too large, " + std::to_string(bytes.size()) + " bytes");
    TiXmlDocument document(name.c_str());
    if (!parse_xml_bytes(document, bytes)) {
        // A parser error is reported with the parser's own description; otherwise xml_refusal
        // describes the bytes.
        return refuse_playlist(playlist, document.Error() ? document.ErrorDesc()
                                                          : xml_refusal(reinterpret_cast<const char*>(bytes.data()),
                                                                        bytes.size()));
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "music")
        return refuse_playlist(playlist, "no root element <music>");
    // Only direct <song> children of the root are read, in document order; other elements are
    // ignored.
    for (const TiXmlElement* e = root->FirstChildElement("song"); e; e = e->NextSiblingElement("song")) {
        const char* fname = e->Attribute("fname");
        // A song with no fname, or an empty one, is skipped and does not count toward the limit.
        if (!fname || !*fname)
            continue;
        // The limit is checked before a song is added, so exactly playlist_song_limit songs are
        // kept. The log line appears only when one more song with a name follows.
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
    // A list in which every song was skipped counts as a defect too.
    if (songs.empty())
        return refuse_playlist(playlist, "no <song> with a file name under <music>");
    return true;
}

bool read_archive_playlist(Data_Archive& archive, const std::string& name, std::vector<Song>& songs)
{
    songs.clear();
    std::vector<uint8_t> bytes;
    // The archive's reader says in one line why the record cannot be read.
    if (!archive.read_entry(name, bytes, xml_text_limit))
        return false;
    // Log lines name the record by where the archive says it is.
    return parse_playlist_bytes(bytes, songs, archive.where(name));
}
