// The letter font: a TGA glyph sheet and its BMFont descriptor, read by the shared readers.
#include "game/Letter_Font.h"

#include <tinyxml.h>

#include <utility>

#include "base/Bmfont_Metrics.h"
#include "base/Data_Archive.h"
#include "base/Log.h"

// This is the path of the sheet in the archive. The descriptor adds ".xml" to it.
const char* const letter_font_file = "data/font/silkscreen_5x5pt.tga";

bool parse_letter_font_descriptor(const std::string& xml, Letter_Font& font)
{
    TiXmlDocument document;
    if (!parse_xml_text(document, xml)) {
        // The log line carries the XML parser's own error description.
        log_error(std::string("\nletter font descriptor: ") + document.ErrorDesc());
        return false;
    }
    Bmfont_Metrics metrics;
    if (!parse_bmfont(document, metrics)) {
        log_error("\nletter font descriptor: font, info, common, chars or char missing");
        return false;
    }
    font.scale_w = metrics.scale_w;
    font.scale_h = metrics.scale_h;
    // The table is reset to 256 zeroed glyphs. Then each code's position and size are copied from
    // the parsed metrics, and the other metric fields are dropped.
    font.glyphs.assign(256, Letter_Glyph{});
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const Font_Glyph& g = metrics.glyphs[i];
        font.glyphs[i] = Letter_Glyph{g.x, g.y, g.width, g.height};
    }
    return true;
}

bool set_letter_font_sheet(const Tga_Picture& picture, Letter_Font& font)
{
    // Only 1 or 4 channels are taken. Bits per pixel are channels times 8, so 4 channels give 32.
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
    // The font is cleared first, so any failure leaves a default font whose 256 glyphs are all
    // zero.
    font = Letter_Font{};
    std::string xml;
    std::vector<uint8_t> sheet;
    Tga_Picture picture;
    // The font is built in this local object and moved into place only once the descriptor, the
    // decoding and the sheet have all succeeded, so a half-loaded font never reaches the caller.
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
