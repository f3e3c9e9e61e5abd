#pragma once
// The judge of the nesting scan (xml_nesting_depth): the XML library itself parses the text, and
// neither the depth of the elements it built, the most attributes of one of them nor the depths
// of its nodes added up may pass the scan's counts; the first two must equal them when the
// library met no error. Only texts the scan finds within twice each limit are given to the
// library (the others would hold it for seconds), so a count that is far too low shows as a
// crash too.

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Xml_Nesting.h"

// The deepest element of the document, walked without recursion, the most attributes of one
// element and the depths of all its nodes added up.
inline size_t element_depth(const TiXmlDocument& document, size_t* most_attributes = nullptr,
                            uint64_t* node_depths = nullptr)
{
    size_t deepest = 0;
    size_t most = 0;
    uint64_t depths = 0;
    size_t depth = 1; // of a node at the current level
    const TiXmlNode* node = document.FirstChild();
    while (node) {
        depths += depth;
        if (const TiXmlElement* element = node->ToElement()) {
            deepest = std::max(deepest, depth);
            size_t attributes = 0;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
                ++attributes;
            most = std::max(most, attributes);
        }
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
    if (most_attributes)
        *most_attributes = most;
    if (node_depths)
        *node_depths = depths;
    return deepest;
}

inline void check_xml_depth(const std::string& text, bool single_bytes = false)
{
    const size_t shallow = 2 * xml_nesting_limit;
    size_t counted_attributes = 0;
    uint64_t counted_depths = 0;
    const size_t counted =
        xml_nesting_depth(text.data(), text.size(), single_bytes, shallow, &counted_attributes, &counted_depths);
    if (counted > shallow || counted_attributes > 2 * xml_attribute_limit || counted_depths > 2 * xml_node_depth_limit)
        return;
    std::vector<char> padded(text.begin(), text.end());
    padded.resize(text.size() + xml_text_padding, '\0');
    TiXmlDocument document;
    document.Parse(padded.data(), nullptr, single_bytes ? TIXML_ENCODING_LEGACY : TIXML_DEFAULT_ENCODING);
    size_t attributes = 0;
    uint64_t depths = 0;
    const size_t parsed = element_depth(document, &attributes, &depths);
    // The library also makes and drops nodes (a text of white space only): its work can be
    // above what it keeps, never the count below it.
    if (parsed > counted || attributes > counted_attributes || depths > counted_depths)
        __builtin_trap();
    if (!document.Error() && (parsed != counted || attributes != counted_attributes))
        __builtin_trap();
}
