#pragma once
// How deep the system XML library (TinyXML 2.6) nests the elements of a text, found before the
// library parses it: the library parses nested elements by recursion, and a text of some ten
// thousand nested elements overflows the stack. Also how many attributes its largest start tag
// holds: the library compares each with all before it, so that 66000 take ten seconds.

#include <cstddef>
#include <cstdint>

// The deepest element nesting the library reaches when it parses the `size` bytes at `text`
// (from a copy followed by zero bytes, as parse_xml_text gives it) with its default encoding, or
// as single bytes. The scan ends every construct (start tag, attribute value, end tag, text,
// entity, UTF-8 sequence, comment, CDATA, declaration, unknown tag) where the library ends it,
// takes the encoding from the byte order mark or declaration as the library does, and stops
// where the library stops with an error; the one error it does not look for (an attribute named
// twice in a tag) lets it count on, so the result is never below the library's depth, and equal
// to it for every text the library parses without error. It stops counting once the depth
// passes `stop_above` and returns a number above it. `most_attributes`, when given, receives the
// most attributes the library reads into one element (up to where the scan stopped).
// `node_depths`, when given, receives the depths of all nodes the library makes (elements,
// texts, comments, declarations, unknown tags), added up, up to where the scan stopped: the
// library's parse of each node walks from it up to the document, so its time grows with this
// sum (a quarter of a million nodes 1000 deep take seconds).
size_t xml_nesting_depth(const char* text, size_t size, bool single_bytes, size_t stop_above,
                         size_t* most_attributes = nullptr, uint64_t* node_depths = nullptr);
