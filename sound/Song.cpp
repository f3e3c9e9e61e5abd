// The playlist reader.
#include "sound/Song.h"

#include <tinyxml.h>

#include "base/Data_Archive.h"
#include "base/Log.h"

bool parse_playlist(const std::string& xml_text, std::vector<Song>& songs)
{
    songs.clear();
    TiXmlDocument document;
    if (!parse_xml_text(document, xml_text)) {
        log_error(std::string("\nplaylist: ") + document.ErrorDesc());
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
