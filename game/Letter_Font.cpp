// The letter font: a TGA glyph sheet and its BMFont descriptor, decoded without OpenGL.
#include "game/Letter_Font.h"

#include <tinyxml.h>

#include <utility>

#include "app/Data_Archive.h"
#include "app/Log.h"

const char* const letter_font_file = "data/font/silkscreen_5x5pt.tga";

namespace {

int32_t int_attribute(const TiXmlElement* e, const char* name)
{
    int value = 0;
    if (e->QueryIntAttribute(name, &value) != TIXML_SUCCESS)
        return 0;
    return value;
}

} // namespace

bool parse_letter_font_descriptor(const std::string& xml, Letter_Font& font)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    if (document.Error()) {
        log_error(std::string("\nletter font descriptor: ") + document.ErrorDesc());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("font");
    const TiXmlElement* info = root ? root->FirstChildElement("info") : nullptr;
    const TiXmlElement* common = root ? root->FirstChildElement("common") : nullptr;
    const TiXmlElement* chars = root ? root->FirstChildElement("chars") : nullptr;
    const TiXmlElement* first = chars ? chars->FirstChildElement("char") : nullptr;
    if (!info || !common || !first) {
        log_error("\nletter font descriptor: font, info, common, chars or char missing");
        return false;
    }
    font.glyphs.assign(256, Letter_Glyph{});
    font.scale_w = int_attribute(common, "scaleW");
    font.scale_h = int_attribute(common, "scaleH");
    for (const TiXmlElement* c = first; c; c = c->NextSiblingElement("char")) {
        const int32_t id = int_attribute(c, "id");
        if (id < 0 || id > 255) {
            log_error("\nletter font descriptor: char id " + std::to_string(id) + " skipped");
            continue;
        }
        Letter_Glyph& g = font.glyphs[static_cast<size_t>(id)];
        g.x = int_attribute(c, "x");
        g.y = int_attribute(c, "y");
        g.width = int_attribute(c, "width");
        g.height = int_attribute(c, "height");
    }
    return true;
}

bool set_letter_font_sheet(const Tga_Picture& picture, Letter_Font& font)
{
    if (picture.channels != 1 && picture.channels != 4) {
        log_error("\nletter font sheet: " + std::to_string(picture.channels) + " channels, need 1 or 4");
        return false;
    }
    font.bits_per_pixel = static_cast<uint32_t>(picture.channels) * 8u;
    font.pixels = picture.pixels;
    return true;
}

bool load_letter_font(Data_Archive& archive, Letter_Font& font, const std::string& file)
{
    font = Letter_Font{};
    std::string xml;
    std::vector<uint8_t> sheet;
    Tga_Picture picture;
    Letter_Font loaded;
    if (!archive.read_text(file + ".xml", xml) || !archive.read_entry(file, sheet)) {
        log_error("\ncould not read the letter font " + file);
        return false;
    }
    if (!parse_letter_font_descriptor(xml, loaded) || !decode_tga(sheet, picture) ||
        !set_letter_font_sheet(picture, loaded)) {
        log_error("\ncould not load the letter font " + file);
        return false;
    }
    font = std::move(loaded);
    return true;
}
