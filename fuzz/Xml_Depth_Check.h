#pragma once
// The judge of the nesting count (xml_nesting_depth): the XML library itself parses the text, and
// the depth of the elements it built may never pass the count, and must equal it when the library
// met no error. Only texts the count finds shallow are given to the library, so a count that is
// far too low shows as a crash too.

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Xml_Nesting.h"

// The deepest element of the document, walked without recursion.
inline size_t element_depth(const TiXmlDocument& document)
{
    size_t deepest = 0;
    size_t depth = 1; // of a node at the current level
    const TiXmlNode* node = document.FirstChild();
    while (node) {
        if (node->ToElement())
            deepest = std::max(deepest, depth);
        if (node->FirstChild()) {
            node = node->FirstChild();
            ++depth;
            continue;
        }
        while (node != &document && !node->NextSibling()) {
            node = node->Parent();
            --depth;
        }
        node = node == &document ? nullptr : node->NextSibling();
    }
    return deepest;
}

inline void check_xml_depth(const std::string& text, bool single_bytes = false)
{
    const size_t shallow = 2 * xml_nesting_limit;
    const size_t counted = xml_nesting_depth(text.data(), text.size(), single_bytes, shallow);
    if (counted > shallow)
        return;
    std::vector<char> padded(text.begin(), text.end());
    padded.resize(text.size() + xml_text_padding, '\0');
    TiXmlDocument document;
    document.Parse(padded.data(), nullptr, single_bytes ? TIXML_ENCODING_LEGACY : TIXML_DEFAULT_ENCODING);
    const size_t parsed = element_depth(document);
    if (parsed > counted || (!document.Error() && parsed != counted))
        __builtin_trap();
}
