#pragma once
// Named data records appended to a file (the executable, a music archive), stored or bzip2
// compressed, with a loose file of the same path as fallback.
//
// Layout (little-endian; positions count from the first byte of the host file):
//   record      u8 kind (0 stored, else bzip2); u32 size; [u32 packed size]; data
//   directory   u32 body size; u32 packed size; bzip2 stream of the body
//   body        u32 count; count x (u32 name length with its zero byte; name; zero; u32 position)
//   trailer     u32 position of the directory, the file's last four bytes

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"

class TiXmlDocument;

// No record of this game comes near this; a larger stated size is damage, not data.
constexpr uint32_t archive_record_limit = 512u * 1024u * 1024u;
// The directory of the program's archive takes some 9 KB; a music archive's far less.
constexpr uint32_t archive_directory_limit = 1u << 20;
// XML texts (lists, font descriptors, playlists) take at most 26 KB here, and a playlist of ten
// thousand songs of 50 bytes each fits. The library's parse takes up to some fifty times the
// text's size; a larger text is refused before it is unpacked or read.
constexpr uint32_t xml_text_limit = 512u * 1024u;

// One record as it lies in the file.
struct Archive_Entry {
    uint8_t kind = 0;           // 0 stored, anything else bzip2
    uint32_t size = 0;          // unpacked size
    uint32_t packed_size = 0;   // bzip2 records only
    uint32_t data_position = 0; // first byte of the data
};

class Data_Archive {
public:
    // An empty name gives an unopened archive that serves loose files only.
    explicit Data_Archive(const std::string& file_name = "");

    // (Re)opens the archive file and reads its directory. False, with a log line, when the file
    // does not open or holds no readable directory; reads then fall back to loose files.
    bool open(const std::string& file_name);

    // The record's data; a name the archive does not hold is read from the loose file
    // (lower-cased path first, then the path as given). False without a message when neither
    // exists; false with a log line when the record is damaged, larger than `size_limit` or
    // states more packed bytes than bzip2 makes of its size (checked before anything is unpacked
    // or read).
    bool read_entry(const std::string& name, std::vector<uint8_t>& bytes, uint32_t size_limit = archive_record_limit);
    // The same as a text; texts are read for XML, so their default limit is xml_text_limit.
    bool read_text(const std::string& name, std::string& text, uint32_t size_limit = xml_text_limit);
    bool exists(const std::string& name);
    // The name as log lines give it: "NAME in FILE" for a record of the archive, else the name.
    std::string where(const std::string& name) const;

    bool is_open() const { return file_.is_open(); }
    const std::string& file_name() const { return file_name_; }
    // Entry names in directory order, as stored.
    const std::vector<std::string>& names() const { return names_; }

private:
    bool read_directory();
    bool directory_fault(const std::string& reason) const;
    bool locate(uint32_t position, Archive_Entry& entry);
    bool read_loose(const std::string& name, std::vector<uint8_t>& bytes, uint32_t size_limit) const;

    std::string file_name_; // as given
    platform::Read_File file_;
    uint64_t file_size_ = 0;
    uint32_t directory_position_ = 0;
    std::map<std::string, uint32_t> positions_; // lower-cased name -> record position
    std::vector<std::string> names_;
};

// Unpacks one bzip2 stream into out, which already has the expected size. True only when the
// stream ends exactly at that size.
bool bzip2_decompress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);
// Packs the bytes as one bzip2 stream (block size 9).
bool bzip2_compress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);

// Parses the text as XML from a copy followed by xml_text_padding zero bytes: the XML library
// steps over a whole UTF-8 sequence (up to four bytes) at a lead byte, so a text that ends in one
// would be read past its end. Logs the parser's error and returns false when it fails. With
// `single_bytes` the text is read as single-byte characters (Latin-1), not as UTF-8.
// A text with elements nested deeper than xml_nesting_limit, or an element of more than
// xml_attribute_limit attributes, is refused before the library sees it (xml_nesting_depth): the
// library parses nesting by recursion, and deep enough nesting overflows the stack; it compares
// every attribute with those before it in the tag, so that time grows with their square. So is
// a text whose nodes' depths add up to more than xml_node_depth_limit: each node's parse walks
// up to the document, so that time grows with the nodes times their depth (a text of half a
// megabyte holds a quarter of a million nodes, 1000 deep they take seconds). The game's texts
// stay far below (a playlist of ten thousand songs: 20000), and a flat text of the largest size
// cannot reach it.
constexpr size_t xml_text_padding = 8;
constexpr size_t xml_nesting_limit = 1000;
constexpr size_t xml_attribute_limit = 100;
constexpr uint64_t xml_node_depth_limit = 4u * 1024u * 1024u;
bool parse_xml_text(TiXmlDocument& document, const std::string& text, bool single_bytes = false);
// The same, parsed in place: the padding is appended to `bytes` (not when the text is refused).
bool parse_xml_bytes(TiXmlDocument& document, std::vector<uint8_t>& bytes, bool single_bytes = false);
// Why the text is refused before the library sees it ("elements nested deeper than 1000", "an
// element with more than 100 attributes", "nodes nested 258001000 levels deep in all, more
// than 4194304"); empty when it is not.
std::string xml_refusal(const char* text, size_t size, bool single_bytes = false);
// Parses an archive entry of at most xml_text_limit bytes as XML (parse_xml_bytes). A document
// without a name is named after the entry (Data_Archive::where), so that the error line names it.
bool load_xml_from_archive(TiXmlDocument& document, Data_Archive& archive, const std::string& name);
