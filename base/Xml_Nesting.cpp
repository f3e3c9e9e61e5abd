// The nesting scan: the XML library's parse (TinyXML 2.6.2) followed step by step, with only
// the positions kept. Each function below mirrors one of the library's and is named after it;
// `none` stands for the null pointer by which the library ends a parse.
#include "base/Xml_Nesting.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr size_t none = SIZE_MAX;

enum class Node { none, declaration, comment, cdata, unknown, element };

class Nesting_Scan {
public:
    Nesting_Scan(const char* text, size_t size, bool single_bytes, size_t stop_above)
        : text_(reinterpret_cast<const unsigned char*>(text)), size_(size), single_bytes_(single_bytes),
          stop_above_(stop_above)
    {
    }

    size_t run();
    size_t most_attributes() const { return most_attributes_; }
    uint64_t node_depths() const { return node_depths_; }

private:
    // The byte at i; the library's copy of the text ends in zero bytes.
    unsigned char at(size_t i) const { return i < size_ ? text_[i] : 0; }

    static bool is_space(unsigned char c) { return std::isspace(c) || c == '\n' || c == '\r'; }
    static bool is_alpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
    static bool is_alnum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
    // The library lower-cases each byte as a char, which is signed here (so also in UTF-8, where
    // it spares values from 128 up); glibc's tables cover -128..255.
    static int to_lower(unsigned char c) { return std::tolower(static_cast<signed char>(c)); }
    // Bytes of the UTF-8 sequence that starts with c, as the library's table gives them.
    static size_t utf8_length(unsigned char c) { return c < 0xC2 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 1; }

    size_t skip_white_space(size_t p) const;
    bool string_equal(size_t p, const char* tag, bool ignore_case) const;
    size_t read_name(size_t p) const;
    size_t get_char(size_t p) const;
    size_t get_entity(size_t p) const;
    size_t read_text(size_t p, bool trim_white_space, const char* end_tag) const;
    Node identify(size_t p) const;
    struct Attribute_Value {
        size_t start = none;
        size_t end = none; // its closing quote, or the byte after an unquoted value
        bool quoted = false;
    };
    size_t parse_attribute(size_t p, Attribute_Value* value = nullptr) const;
    bool names_utf8(const Attribute_Value& value) const;
    size_t parse_declaration(size_t p, bool* utf8 = nullptr) const;
    size_t parse_node(Node node, size_t p) const;
    size_t parse_element(size_t p);

    const unsigned char* text_;
    size_t size_;
    bool single_bytes_;
    size_t stop_above_;
    bool utf8_ = false;
    size_t deepest_ = 0;
    size_t most_attributes_ = 0;
    // The depth of every node the library makes, added up: each node's parse walks from the
    // node up to the document.
    uint64_t node_depths_ = 0;
    std::vector<std::pair<size_t, size_t>> open_; // names (start, length) of the open elements
};

size_t Nesting_Scan::skip_white_space(size_t p) const
{
    if (p == none || at(p) == 0)
        return none;
    if (!utf8_) {
        while (at(p) && is_space(at(p)))
            ++p;
        return p;
    }
    while (at(p)) {
        // Byte order marks (EF BB BF, EF BF BE, EF BF BF) count as white space in UTF-8.
        if (at(p) == 0xEF && ((at(p + 1) == 0xBB && at(p + 2) == 0xBF) ||
                              (at(p + 1) == 0xBF && (at(p + 2) == 0xBE || at(p + 2) == 0xBF)))) {
            p += 3;
            continue;
        }
        if (!is_space(at(p)))
            break;
        ++p;
    }
    return p;
}

bool Nesting_Scan::string_equal(size_t p, const char* tag, bool ignore_case) const
{
    if (p == none || at(p) == 0)
        return false;
    for (; *tag; ++tag, ++p) {
        const unsigned char c = at(p);
        const unsigned char t = static_cast<unsigned char>(*tag);
        if (c == 0 || (ignore_case ? to_lower(c) != to_lower(t) : c != t))
            return false;
    }
    return true;
}

size_t Nesting_Scan::read_name(size_t p) const
{
    if (p == none || at(p) == 0 || !(is_alpha(at(p)) || at(p) == '_'))
        return none;
    while (at(p) && (is_alnum(at(p)) || std::strchr("_-.:", at(p)) != nullptr))
        ++p;
    return p;
}

size_t Nesting_Scan::get_char(size_t p) const
{
    // A UTF-8 lead byte takes its whole sequence, whatever the bytes after it are.
    const size_t length = utf8_ ? utf8_length(at(p)) : 1;
    if (length == 1)
        return at(p) == '&' ? get_entity(p) : p + 1;
    return p + length;
}

size_t Nesting_Scan::get_entity(size_t p) const
{
    if (at(p + 1) == '#' && at(p + 2)) {
        const bool hex = at(p + 2) == 'x';
        const size_t from = hex ? p + 3 : p + 2;
        if (!at(from))
            return none;
        // The library looks for the ';' as far as the text goes, then reads the digits back to
        // the 'x' or '#'.
        size_t end = from;
        while (at(end) && at(end) != ';')
            ++end;
        if (!at(end))
            return none;
        for (size_t q = end - 1; at(q) != (hex ? 'x' : '#'); --q) {
            const unsigned char c = at(q);
            const bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
            if (!digit)
                return none;
        }
        return end + 1;
    }
    for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        if (string_equal(p, entity, false))
            return p + std::strlen(entity);
    return p + 1;
}

size_t Nesting_Scan::read_text(size_t p, bool trim_white_space, const char* end_tag) const
{
    // White space is condensed (the library's default, which the program keeps).
    if (!trim_white_space) {
        while (p != none && at(p) && !string_equal(p, end_tag, false))
            p = get_char(p);
    } else {
        p = skip_white_space(p);
        while (p != none && at(p) && !string_equal(p, end_tag, false))
            p = is_space(at(p)) ? p + 1 : get_char(p);
    }
    if (p != none && at(p))
        p += std::strlen(end_tag);
    return p != none && at(p) ? p : none;
}

Node Nesting_Scan::identify(size_t p) const
{
    p = skip_white_space(p);
    if (p == none || at(p) != '<')
        return Node::none;
    if (string_equal(p, "<?xml", true))
        return Node::declaration;
    if (string_equal(p, "<!--", false))
        return Node::comment;
    if (string_equal(p, "<![CDATA[", false))
        return Node::cdata;
    if (string_equal(p, "<!", false))
        return Node::unknown;
    if (is_alpha(at(p + 1)) || at(p + 1) == '_')
        return Node::element;
    return Node::unknown;
}

size_t Nesting_Scan::parse_attribute(size_t p, Attribute_Value* value) const
{
    p = read_name(skip_white_space(p));
    if (p == none || at(p) == 0)
        return none;
    p = skip_white_space(p);
    if (p == none || at(p) != '=')
        return none;
    p = skip_white_space(p + 1);
    if (p == none || at(p) == 0)
        return none;
    if (at(p) == '\'' || at(p) == '"') {
        const char end[2] = {static_cast<char>(at(p)), 0};
        const size_t after = read_text(p + 1, false, end);
        if (value && after != none)
            *value = Attribute_Value{p + 1, after - 1, true};
        return after;
    }
    const size_t start = p;
    for (; at(p) && !is_space(at(p)) && at(p) != '/' && at(p) != '>'; ++p)
        if (at(p) == '\'' || at(p) == '"')
            return none;
    if (value)
        *value = Attribute_Value{start, p, false};
    return p;
}

bool Nesting_Scan::names_utf8(const Attribute_Value& value) const
{
    // The value as the library reads it before it knows the encoding: single bytes, entities
    // replaced by the low byte of their code, an '&' that starts no entity left out.
    std::string text;
    for (size_t p = value.start; p < value.end;) {
        if (!value.quoted || at(p) != '&') {
            text += static_cast<char>(at(p++));
            continue;
        }
        const size_t next = get_entity(p);
        if (at(p + 1) == '#') {
            const bool hex = at(p + 2) == 'x';
            uint64_t code = 0;
            for (size_t q = hex ? p + 3 : p + 2; q + 1 < next; ++q) {
                const unsigned char c = at(q);
                if (c == 'x' || c == '#') {
                    code = 0; // the library reads the digits back to the last 'x' or '#'
                    continue;
                }
                const unsigned digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
                code = code * (hex ? 16 : 10) + digit;
            }
            text += static_cast<char>(code);
        } else if (next > p + 1) {
            text += at(p + 1) == 'a' ? (at(p + 2) == 'm' ? '&' : '\'') : at(p + 1) == 'l' ? '<' : at(p + 1) == 'g' ? '>' : '"';
        }
        p = next;
    }
    // "UTF-8" or "UTF8" at its start, in any case, or nothing, is UTF-8; anything else single bytes.
    const auto starts_with = [&text](const char* tag) {
        for (size_t i = 0; tag[i]; ++i)
            if (i >= text.size() || text[i] == 0 ||
                to_lower(static_cast<unsigned char>(text[i])) != to_lower(static_cast<unsigned char>(tag[i])))
                return false;
        return true;
    };
    return text.empty() || text[0] == 0 || starts_with("UTF-8") || starts_with("UTF8");
}

size_t Nesting_Scan::parse_declaration(size_t p, bool* utf8) const
{
    p = skip_white_space(p);
    if (!string_equal(p, "<?xml", true))
        return none;
    p += 5;
    if (utf8)
        *utf8 = true; // no encoding stated
    while (p != none && at(p)) {
        if (at(p) == '>')
            return p + 1;
        p = skip_white_space(p);
        if (p == none || at(p) == 0)
            break;
        if (string_equal(p, "encoding", true)) {
            Attribute_Value value;
            p = parse_attribute(p, &value);
            if (utf8 && p != none)
                *utf8 = names_utf8(value);
        } else if (string_equal(p, "version", true) || string_equal(p, "standalone", true)) {
            p = parse_attribute(p);
        } else {
            while (at(p) && at(p) != '>' && !is_space(at(p)))
                ++p;
        }
    }
    return none;
}

// Every node but an element; they hold no other nodes.
size_t Nesting_Scan::parse_node(Node node, size_t p) const
{
    switch (node) {
    case Node::declaration:
        return parse_declaration(p);
    case Node::comment:
        for (p += 4; at(p) && !string_equal(p, "-->", false); ++p) {
        }
        return at(p) ? p + 3 : p;
    case Node::cdata:
        for (p += 9; at(p) && !string_equal(p, "]]>", false); ++p) {
        }
        return read_text(p, false, "]]>");
    case Node::unknown:
        for (++p; at(p) && at(p) != '>'; ++p) {
        }
        return at(p) == '>' ? p + 1 : p;
    default:
        return none;
    }
}

// An element with everything inside it, from the '<' of its start tag; the position after its
// end, or none where the library stops. The library recurses into each inner element; here the
// open elements are a stack.
size_t Nesting_Scan::parse_element(size_t p)
{
    bool in_start_tag = true;
    for (;;) {
        if (in_start_tag) {
            deepest_ = std::max(deepest_, open_.size() + 1);
            node_depths_ += open_.size() + 1;
            if (open_.size() + 1 > stop_above_)
                return none; // ends the scan: the text is refused anyway
            const size_t name = skip_white_space(p + 1);
            p = read_name(name);
            if (p == none || at(p) == 0)
                return none;
            const size_t name_length = p - name;
            bool empty = false;
            for (size_t attributes = 0;; ++attributes) {
                p = skip_white_space(p);
                if (p == none || at(p) == 0)
                    return none;
                if (at(p) == '/') {
                    if (at(p + 1) != '>')
                        return none;
                    p += 2;
                    empty = true;
                    break;
                }
                if (at(p) == '>') {
                    ++p;
                    break;
                }
                // The library looks for each new name among the tag's earlier ones. A repeated
                // name stops it; counting on can only count more.
                most_attributes_ = std::max(most_attributes_, attributes + 1);
                p = parse_attribute(p);
                if (p == none || at(p) == 0)
                    return none;
            }
            if (empty && open_.empty())
                return p;
            if (!empty)
                open_.emplace_back(name, name_length);
            in_start_tag = false;
            p = skip_white_space(p);
            continue;
        }
        // The content of the innermost open element.
        if (p == none || at(p) == 0)
            return none;
        if (at(p) != '<') {
            node_depths_ += open_.size() + 1;
            p = read_text(p, true, "<");
            if (p == none)
                return none;
            --p; // back to the '<'
        } else if (at(p + 1) == '/') {
            // Its end tag: "</" and its name, white space, '>'.
            const auto [name, length] = open_.back();
            for (size_t i = 0; i < length; ++i)
                if (at(p + 2 + i) != text_[name + i])
                    return none;
            p = skip_white_space(p + 2 + length);
            if (p == none || at(p) != '>')
                return none;
            ++p;
            open_.pop_back();
            if (open_.empty())
                return p;
        } else {
            const Node node = identify(p);
            if (node == Node::element) {
                in_start_tag = true;
                continue;
            }
            node_depths_ += open_.size() + 1;
            p = parse_node(node, p);
        }
        p = skip_white_space(p);
    }
}

size_t Nesting_Scan::run()
{
    if (at(0) == 0)
        return 0;
    // A UTF-8 byte order mark settles the encoding at once; else the first declaration of the
    // document does (for the rest of the text), unless the caller gave single bytes.
    utf8_ = !single_bytes_ && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF;
    bool encoding_unknown = !single_bytes_ && !utf8_;
    for (size_t p = skip_white_space(0); p != none && at(p);) {
        const Node node = identify(p);
        if (node == Node::none)
            break;
        if (node != Node::element)
            ++node_depths_;
        if (node == Node::declaration && encoding_unknown) {
            bool utf8 = true;
            p = parse_declaration(p, &utf8);
            utf8_ = utf8;
            encoding_unknown = false;
        } else {
            p = node == Node::element ? parse_element(p) : parse_node(node, p);
        }
        p = skip_white_space(p);
    }
    return deepest_;
}

} // namespace

size_t xml_nesting_depth(const char* text, size_t size, bool single_bytes, size_t stop_above,
                         size_t* most_attributes, uint64_t* node_depths)
{
    Nesting_Scan scan(text, size, single_bytes, stop_above);
    const size_t depth = scan.run();
    if (most_attributes)
        *most_attributes = scan.most_attributes();
    if (node_depths)
        *node_depths = scan.node_depths();
    return depth;
}
