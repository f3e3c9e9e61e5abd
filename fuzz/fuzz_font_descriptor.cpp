// BMFont XML descriptors of the fonts: parsed into glyph boxes, quads,
// texture coordinates and the kerning table.
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "base/Bmfont_Metrics.h"
#include "base/Data_Archive.h"
#include "fuzz/Fuzz_Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!parse_xml_text(document, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    Bmfont_Metrics metrics;
    if (!parse_bmfont(document, metrics))
        return 0;
    if (metrics.glyphs.size() != 256 || !(metrics.kerning.empty() || metrics.kerning.size() == 256 * 256))
        __builtin_trap();
    return 0;
}
