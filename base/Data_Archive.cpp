// Reading the data archive, with every field checked against the file before it is used.
#include "base/Data_Archive.h"

#include <bzlib.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "base/Xml_Nesting.h"

namespace {

uint32_t get_u32(const uint8_t* p)
{
    // The word is little-endian: bytes 01 02 00 00 give 513. p must point at four readable bytes.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The most bytes bzip2 packs `size` bytes into (its guarantee: 1% more and 600 bytes); a larger
// stated packed size is damage, refused before the packed bytes are read.
uint64_t bzip2_packed_bound(uint32_t size)
{
    // The sum is taken in 64 bits so a size near 4 GiB cannot wrap. For example, 100000 bytes give
    // 100000 + 1000 + 600 = 101600.
    return uint64_t(size) + size / 100 + 600;
}

} // namespace

Data_Archive::Data_Archive(const std::string& file_name)
{
    // The result of open is dropped here. An archive whose file or directory fails still serves
    // loose files, because read_entry then finds no directory entry.
    if (!file_name.empty())
        open(file_name);
}

bool Data_Archive::open(const std::string& file_name)
{
    // The archive's own path keeps its case: Linux paths are case sensitive, and log lines name
    // the file as it is.
    file_name_ = file_name;
    // Every field is reset before the new file is tried, so a failed reopen keeps nothing of the
    // previous directory.
    file_.close();
    positions_.clear();
    names_.clear();
    file_size_ = 0;
    directory_position_ = 0;

    if (!file_.open(file_name)) {
        log_error("could not open archive file: " + file_name);
        return false;
    }
    // The size is taken once, and every bounds check below compares against it.
    file_size_ = file_.size();
    if (read_directory())
        return true;
    // A directory that fails partway may already have added entries; they are dropped so no
    // half-read directory remains.
    positions_.clear();
    names_.clear();
    return false;
}

bool Data_Archive::read_directory()
{
    uint8_t word[4];
    // Twelve bytes is the least that holds the trailer and the directory's two size words.
    if (file_size_ < 12 || !file_.read_at(file_size_ - 4, word, 4)) {
        log_error("\nno data archive in " + file_name_ + ": the file is too short.");
        return false;
    }
    const uint32_t position = get_u32(word);
    // The directory's two sizes and at least some packed bytes lie before the trailer.
    if (uint64_t(position) + 8 > file_size_ - 4) {
        log_error("\nno data archive in " + file_name_ + ": its trailer points outside the file.");
        return false;
    }
    uint8_t sizes[8];
    if (!file_.read_at(position, sizes, 8))
        return directory_fault("its directory cannot be read.");
    const uint32_t body_size = get_u32(sizes);
    const uint32_t packed_size = get_u32(sizes + 4);
    // The body must at least hold its count word. Position, sizes and packed bytes are summed in
    // 64 bits and must end before the trailer.
    if (body_size < 4 || uint64_t(position) + 8 + packed_size > file_size_ - 4) {
        return directory_fault("bad directory sizes.");
    }
    // Checked before the body is unpacked: a few hundred packed bytes can state 512 MiB.
    if (body_size > archive_directory_limit)
        return directory_fault("its directory states " + std::to_string(body_size) + " bytes.");
    if (packed_size > bzip2_packed_bound(body_size)) {
        return directory_fault("its directory states " + std::to_string(packed_size) + " packed bytes for " +
                               std::to_string(body_size) + ".");
    }
    // Allocated only after the size checks, so packed_size is bounded both by the file and by the
    // bzip2 bound of a body of at most archive_directory_limit.
    std::vector<uint8_t> packed(packed_size);
    if (!file_.read_at(uint64_t(position) + 8, packed.data(), packed_size)) {
        return directory_fault("directory cut short.");
    }
    std::vector<uint8_t> body(body_size);
    if (!bzip2_decompress(packed, body)) {
        return directory_fault("the directory does not unpack.");
    }

    // body_size is at least 4 here, so the count word lies in the buffer. A 94-byte body admits at
    // most (94 - 4) / 9 = 10 entries.
    const uint32_t count = get_u32(body.data());
    // Each entry takes at least 9 bytes: a length, one zero byte and a position.
    if (count > (body_size - 4) / 9) {
        return directory_fault("entry count beyond the directory.");
    }
    size_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        // Bounds are checked again for each entry because names vary in length. The subtractions
        // below are ordered so none goes below zero.
        if (at + 4 > body.size())
            return directory_fault("entries beyond the directory.");
        const uint32_t name_length = get_u32(&body[at]);
        at += 4;
        // A zero length, a name running past the body, or fewer than four bytes left for the
        // position all fail.
        if (name_length == 0 || name_length > body.size() - at || body.size() - at - name_length < 4) {
            return directory_fault("bad name length.");
        }
        const char* name_bytes = reinterpret_cast<const char*>(&body[at]);
        // strnlen stops at the first zero within the stated length, so the stored zero byte is not
        // part of the name, and a name without one is cut at name_length.
        const std::string name(name_bytes, strnlen(name_bytes, name_length));
        at += name_length;
        const uint32_t record = get_u32(&body[at]);
        at += 4;
        // A record must start before the directory; locate also bounds its data by
        // directory_position_.
        if (record >= position) {
            return directory_fault("the record of " + name + " lies outside the archive.");
        }
        names_.push_back(name);
        // Keys are lower-cased so lookups ignore ASCII case. A name repeated in another case
        // overwrites the earlier position, while names_ keeps both spellings.
        positions_[to_lower_ascii(name)] = record;
    }
    // This is set only after every entry has passed, since locate takes it as the end of all
    // record data.
    directory_position_ = position;
    return true;
}

bool Data_Archive::directory_fault(const std::string& reason) const
{
    // It always returns false, so callers can return its result directly.
    log_error("\ndamaged data archive " + file_name_ + ": " + reason);
    return false;
}

bool Data_Archive::locate(uint32_t position, Archive_Entry& entry)
{
    uint8_t header[9];
    // Headers and data must end at or before the directory's first byte.
    const uint64_t limit = directory_position_;
    if (uint64_t(position) + 5 > limit || !file_.read_at(position, header, 5))
        return false;
    entry.kind = header[0];
    entry.size = get_u32(header + 1);
    // A stored record has a five-byte header and no packed size. For example, kind 0 with size 300
    // at position 1000 puts its data at 1005 through 1304.
    if (entry.kind == 0) {
        entry.packed_size = entry.size;
        entry.data_position = position + 5;
    } else {
        if (uint64_t(position) + 9 > limit || !file_.read_at(uint64_t(position) + 5, header + 5, 4))
            return false;
        entry.packed_size = get_u32(header + 5);
        entry.data_position = position + 9;
        // Only bzip2 records are held to archive_record_limit here. A stored record's size is
        // bounded by the check against the directory below.
        if (entry.size > archive_record_limit)
            return false;
    }
    // The sum is taken in 64 bits: the data must end at or before the directory.
    return uint64_t(entry.data_position) + entry.packed_size <= limit;
}

bool Data_Archive::read_loose(const std::string& name, std::vector<uint8_t>& bytes, uint32_t size_limit) const
{
    // The lower-cased path first, then the path as given.
    const std::string lower = to_lower_ascii(name);
    // The second pass is skipped when the name is already lower case, so the same path is not
    // tried twice.
    for (const std::string* path : {&lower, &name}) {
        if (path == &name && name == lower)
            break;
        uint64_t size = 0;
        // A file whose size is known and over the limit fails at once with a log line, without
        // trying the other path. When the size cannot be read, read_file still gets the limit.
        if (platform::file_size(*path, size) && size > size_limit) {
            log_error("\nfile too large: " + *path + " (" + std::to_string(size) + " bytes)");
            bytes.clear();
            return false;
        }
        if (platform::read_file(*path, bytes, size_limit))
            return true;
    }
    return false;
}

bool Data_Archive::read_entry(const std::string& name, std::vector<uint8_t>& bytes, uint32_t size_limit)
{
    const std::string key = to_lower_ascii(name);
    // Without an open file the directory is not consulted, and every name goes to the loose files.
    const auto found = file_.is_open() ? positions_.find(key) : positions_.end();
    if (found == positions_.end())
        return read_loose(name, bytes, size_limit);

    Archive_Entry entry;
    // Each failure from here on clears bytes, so no partial data is handed back.
    if (!locate(found->second, entry)) {
        log_error("\ndamaged record " + name + " in " + file_name_);
        bytes.clear();
        return false;
    }
    // Before anything is read or unpacked: a few hundred packed bytes can state 512 MiB.
    if (entry.size > size_limit) {
        log_error("\nrecord too large: " + name + " in " + file_name_ + " (" + std::to_string(entry.size) + " bytes)");
        bytes.clear();
        return false;
    }
    // A stored record is read straight into bytes at its stated size.
    if (entry.kind == 0) {
        bytes.resize(entry.size);
        if (!file_.read_at(entry.data_position, bytes.data(), entry.size)) {
            log_error("\nrecord cut short: " + name + " in " + file_name_);
            bytes.clear();
            return false;
        }
        return true;
    }
    // packed_size fits before the directory but may still exceed what bzip2 makes of size. Such a
    // record is refused before the packed buffer is allocated.
    if (entry.packed_size > bzip2_packed_bound(entry.size)) {
        log_error("\ndamaged record " + name + " in " + file_name_ + ": " + std::to_string(entry.packed_size) +
                  " packed bytes for " + std::to_string(entry.size));
        bytes.clear();
        return false;
    }
    std::vector<uint8_t> packed(entry.packed_size);
    if (!file_.read_at(entry.data_position, packed.data(), entry.packed_size)) {
        log_error("\nrecord cut short: " + name + " in " + file_name_);
        bytes.clear();
        return false;
    }
    // out is sized to the stated size first, because bzip2_decompress succeeds only when the
    // stream ends exactly there.
    bytes.resize(entry.size);
    if (!bzip2_decompress(packed, bytes)) {
        log_error("\ndamaged compressed record " + name + " in " + file_name_);
        bytes.clear();
        return false;
    }
    return true;
}

bool Data_Archive::read_text(const std::string& name, std::string& text, uint32_t size_limit)
{
    std::vector<uint8_t> bytes;
    if (!read_entry(name, bytes, size_limit))
        return false;
    // The bytes are copied one for one, with no encoding conversion.
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::string Data_Archive::where(const std::string& name) const
{
    // Only names held by the directory of an open archive get the file name; loose files are named
    // as given.
    if (file_.is_open() && positions_.count(to_lower_ascii(name)) != 0)
        return name + " in " + file_name_;
    return name;
}

bool Data_Archive::exists(const std::string& name)
{
    const std::string key = to_lower_ascii(name);
    if (positions_.count(key) != 0)
        return true;
    // Otherwise a loose file is tried under the lower-cased name, then under the name as given
    // when that differs.
    return file_opens(key) || (key != name && file_opens(name));
}

bool bzip2_decompress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out)
{
    // All input and the whole output buffer are handed over in one call, so a stream longer than
    // out cannot finish and fails.
    bz_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return false;
    // The dummy bytes give bzip2 a non-null pointer for an empty vector, while the available count
    // stays 0.
    char dummy_in = 0;
    char dummy_out = 0;
    stream.next_in = in.empty() ? &dummy_in : reinterpret_cast<char*>(const_cast<uint8_t*>(in.data()));
    stream.avail_in = static_cast<unsigned>(in.size());
    stream.next_out = out.empty() ? &dummy_out : reinterpret_cast<char*>(out.data());
    stream.avail_out = static_cast<unsigned>(out.size());
    const int result = BZ2_bzDecompress(&stream);
    // bzip2 keeps its output total in two 32-bit halves, joined here.
    const uint64_t total_out = (uint64_t(stream.total_out_hi32) << 32) | stream.total_out_lo32;
    BZ2_bzDecompressEnd(&stream);
    // BZ_OK also comes back for a cut or damaged stream that happened to fill the buffer.
    return result == BZ_STREAM_END && total_out == out.size();
}

bool bzip2_compress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out)
{
    const size_t n = in.size();
    // The output room is the input plus 1% plus 500 bytes, so one BZ_FINISH call can write the
    // whole stream. For example, 10000 bytes get 10600 bytes of room.
    out.resize(static_cast<size_t>(n + 0.01 * n + 500));
    bz_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (BZ2_bzCompressInit(&stream, 9, 0, 0) != BZ_OK)
        return false;
    char dummy_in = 0;
    stream.next_in = in.empty() ? &dummy_in : reinterpret_cast<char*>(const_cast<uint8_t*>(in.data()));
    stream.avail_in = static_cast<unsigned>(n);
    stream.next_out = reinterpret_cast<char*>(out.data());
    stream.avail_out = static_cast<unsigned>(out.size());
    const int result = BZ2_bzCompress(&stream, BZ_FINISH);
    const unsigned written = stream.total_out_lo32;
    BZ2_bzCompressEnd(&stream);
    // Any result other than BZ_STREAM_END clears out and fails.
    if (result != BZ_STREAM_END) {
        out.clear();
        return false;
    }
    // out is trimmed to the bytes actually written.
    out.resize(written);
    return true;
}

std::string xml_refusal(const char* text, size_t size, bool single_bytes)
{
    // The checks run in a fixed order and the first that fails gives the reason: nesting depth,
    // then attribute count, then the summed node depths.
    size_t most_attributes = 0;
    uint64_t node_depths = 0;
    if (xml_nesting_depth(text, size, single_bytes, xml_nesting_limit, &most_attributes, &node_depths) > xml_nesting_limit)
        return "elements nested deeper than " + std::to_string(xml_nesting_limit);
    if (most_attributes > xml_attribute_limit)
        return "an element with more than " + std::to_string(xml_attribute_limit) + " attributes";
    if (node_depths > xml_node_depth_limit)
        return "nodes nested " + std::to_string(node_depths) + " levels deep in all, more than " +
               std::to_string(xml_node_depth_limit);
    return "";
}

bool parse_xml_bytes(TiXmlDocument& document, std::vector<uint8_t>& bytes, bool single_bytes)
{
    const size_t size = bytes.size();
    // The refusal runs over the unpadded bytes, before anything is appended.
    const std::string refusal = xml_refusal(reinterpret_cast<const char*>(bytes.data()), size, single_bytes);
    if (!refusal.empty()) {
        // Both the refusal and the parse error go to standard output, flushed at once and naming
        // the document by its value.
        std::printf("Error in %s: %s\n", document.Value(), refusal.c_str());
        std::fflush(stdout);
        return false;
    }
    // The padding is added only now, so a refused text leaves bytes unchanged. The first zero byte
    // also ends the text for Parse.
    bytes.resize(size + xml_text_padding, 0);
    // With single_bytes each byte is read as one character.
    document.Parse(reinterpret_cast<const char*>(bytes.data()), nullptr,
                   single_bytes ? TIXML_ENCODING_LEGACY : TIXML_DEFAULT_ENCODING);
    if (document.Error()) {
        std::printf("Error in %s: %s\n", document.Value(), document.ErrorDesc());
        std::fflush(stdout);
        return false;
    }
    return true;
}

bool parse_xml_text(TiXmlDocument& document, const std::string& text, bool single_bytes)
{
    std::vector<uint8_t> bytes;
    // Reserving the padding here lets parse_xml_bytes append it without a second allocation.
    bytes.reserve(text.size() + xml_text_padding);
    bytes.assign(text.begin(), text.end());
    return parse_xml_bytes(document, bytes, single_bytes);
}

bool load_xml_from_archive(TiXmlDocument& document, Data_Archive& archive, const std::string& name)
{
    std::vector<uint8_t> bytes;
    // The read uses xml_text_limit, so a larger text fails in read_entry before it is unpacked.
    if (!archive.read_entry(name, bytes, xml_text_limit))
        return false;
    // Its refusal or parse error names the text (unless the caller named the document).
    if (document.ValueStr().empty())
        document.SetValue(archive.where(name));
    return parse_xml_bytes(document, bytes);
}
