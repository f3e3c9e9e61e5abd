// The letter font: a TGA glyph sheet and its BMFont descriptor, decoded without OpenGL.
#include "game/Letter_Font.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/Data_Archive.h"
#include "app/Log.h"

const char* const letter_font_file = "data/font/silkscreen_5x5pt.tga";

namespace {

uint32_t le16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}

} // namespace

bool decode_tga(const std::vector<uint8_t>& bytes, Tga_Picture& picture)
{
    if (bytes.size() < 18) {
        log_error("\ninvalid tga file, header too small.");
        return false;
    }
    const uint32_t id_length = bytes[0];
    const uint32_t map_type = bytes[1];
    const uint32_t type = bytes[2];
    const uint32_t map_length = le16(bytes, 5);
    const uint32_t map_entry_bits = bytes[7];
    const uint32_t width = le16(bytes, 12);
    const uint32_t height = le16(bytes, 14);
    const uint32_t depth = bytes[16];
    if (type != 2 && type != 3 && type != 10 && type != 11) {
        log_error("\nCan only handle targa files without palette.");
        return false;
    }
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        log_error("\nCan only handle pixel depths of 8, 16, 24, and 32");
        return false;
    }
    if (map_type > 1) {
        log_error("\nCan only handle colour map types of 0 and 1");
        return false;
    }
    const size_t channels = depth / 8;
    size_t at = 18 + id_length + (map_type == 1 ? map_length * ((map_entry_bits + 7) / 8) : 0);
    const size_t pixel_count = static_cast<size_t>(width) * height;
    const size_t size = pixel_count * channels;
    // The data must be able to hold the picture before anything is allocated for it: raw
    // pixels byte for byte, run-length packets at most 128 pixels each.
    const size_t available = at < bytes.size() ? bytes.size() - at : 0;
    const bool raw = type == 2 || type == 3;
    if (raw ? available < size : available * 128 < pixel_count) {
        log_error("\ninvalid tga file, pixel data too short.");
        return false;
    }
    std::vector<uint8_t> out(size);
    if (raw) {
        if (size > 0)
            std::memcpy(out.data(), bytes.data() + at, size);
    } else {
        size_t written = 0;
        while (written < pixel_count) {
            if (at >= bytes.size()) {
                log_error("\ninvalid tga file, run-length data too short.");
                return false;
            }
            const uint8_t packet = bytes[at++];
            const size_t n = std::min<size_t>((packet & 0x7Fu) + 1u, pixel_count - written);
            const size_t needed = (packet & 0x80u) ? channels : n * channels;
            if (bytes.size() - at < needed) {
                log_error("\ninvalid tga file, run-length data too short.");
                return false;
            }
            for (size_t i = 0; i < n; ++i) {
                const uint8_t* from = bytes.data() + at + ((packet & 0x80u) ? 0 : i * channels);
                std::memcpy(out.data() + (written + i) * channels, from, channels);
            }
            at += needed;
            written += n;
        }
    }
    // The file's blue-green-red order becomes red-green-blue; the origin bit is not looked at.
    if (channels >= 3)
        for (size_t i = 0; i < pixel_count; ++i)
            std::swap(out[i * channels], out[i * channels + 2]);
    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(height);
    picture.channels = static_cast<int32_t>(channels);
    picture.pixels = std::move(out);
    return true;
}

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
