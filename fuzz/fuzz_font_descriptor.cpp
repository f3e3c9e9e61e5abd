// BMFont XML descriptors of the fonts: parsed into glyph boxes, quads,
// texture coordinates and the kerning table; the nesting count against the library.
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "base/Bmfont_Metrics.h"
#include "base/Data_Archive.h"
#include "fuzz/Fuzz_Input.h"
#include "fuzz/Xml_Depth_Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_xml_depth(text);
    TiXmlDocument document;
    if (!parse_xml_text(document, text))
        return 0;
    Bmfont_Metrics metrics;
    if (!parse_bmfont(document, metrics))
        return 0;
    if (metrics.glyphs.size() != 256 || !(metrics.kerning.empty() || metrics.kerning.size() == 256 * 256))
        __builtin_trap();
    return 0;
}
