// Archive building: records, the compressed directory and the trailer.
#include "tools/Archive_Writer.h"

#include <set>

#include "base/Data_Archive.h"
#include "base/Shared_Helpers.h"

namespace {

// Writes the value little-endian, low byte first, so 0x01020304 becomes the bytes 04 03 02 01.
void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Rejects empty and absolute names, control characters, bytes of 0x7F and above, backslashes, and
// any "..", even inside a name such as "a..b".
bool valid_name(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c >= 0x7F || c == '\\')
            return false;
    return name.find("..") == std::string::npos;
}

} // namespace

bool archive_should_compress(const std::string& name, size_t size)
{
    if (size == 0)
        return false;
    static const std::set<std::string> packed_formats = {"jpg", "jpeg", "png", "gif", "ogg", "pak", "bz2", "gz", "zip"};
    // The extension is lowercased before the lookup, so "Photo.JPG" counts as packed and is not
    // compressed.
    return packed_formats.count(to_lower_ascii(file_extension(name))) == 0;
}

bool build_archive(const std::vector<Archive_Source>& sources, uint64_t base, std::vector<uint8_t>& out,
                   std::string& error)
{
    // Records go straight into out, and the directory is built in body, which starts with the
    // entry count.
    out.clear();
    std::set<std::string> seen;
    std::vector<uint8_t> body;
    put_u32(body, static_cast<uint32_t>(sources.size()));
    for (const Archive_Source& source : sources) {
        if (!valid_name(source.name)) {
            error = "bad entry name: " + source.name;
            return false;
        }
        // The lowercase name is the key, so "Data/A.txt" after "data/a.txt" fails, and so does an
        // exact duplicate.
        if (!seen.insert(to_lower_ascii(source.name)).second) {
            error = "two entries differ only in case: " + source.name;
            return false;
        }
        // The record's offset in the final file: with base 100, the first record is at 100 and a
        // following stored 3-byte record at 108.
        const uint64_t position = base + out.size();
        // Only the record's start and its raw size are checked here; the directory check below
        // covers the end of the archive.
        if (position > 0xFFFFFFFFull || source.data.size() > 0xFFFFFFFFull) {
            error = "archive passes 4 GiB at " + source.name;
            return false;
        }
        std::vector<uint8_t> packed;
        // A record is compressed only if asked, non-empty, bzip2 succeeds and the result is
        // strictly smaller; otherwise it is stored as kind 0.
        const bool compress = source.compress && !source.data.empty() && bzip2_compress(source.data, packed) &&
                              packed.size() < source.data.size();
        if (compress) {
            out.push_back(1);
            put_u32(out, static_cast<uint32_t>(source.data.size()));
            put_u32(out, static_cast<uint32_t>(packed.size()));
            out.insert(out.end(), packed.begin(), packed.end());
        } else {
            out.push_back(0);
            put_u32(out, static_cast<uint32_t>(source.data.size()));
            out.insert(out.end(), source.data.begin(), source.data.end());
        }
        // Each directory entry is the name length counting its terminating zero, the name, the
        // zero, then the record offset.
        put_u32(body, static_cast<uint32_t>(source.name.size() + 1));
        body.insert(body.end(), source.name.begin(), source.name.end());
        body.push_back(0);
        put_u32(body, static_cast<uint32_t>(position));
    }
    // The directory's offset is taken before it is written; the trailer repeats it.
    const uint64_t directory = base + out.size();
    std::vector<uint8_t> packed_body;
    if (!bzip2_compress(body, packed_body)) {
        error = "directory does not compress";
        return false;
    }
    // The end of the archive is the directory offset, plus its 8 size bytes, the packed bytes and
    // the 4-byte trailer.
    if (directory + 8 + packed_body.size() + 4 > 0xFFFFFFFFull) {
        error = "archive passes 4 GiB";
        return false;
    }
    put_u32(out, static_cast<uint32_t>(body.size()));
    put_u32(out, static_cast<uint32_t>(packed_body.size()));
    out.insert(out.end(), packed_body.begin(), packed_body.end());
    // The last 4 bytes hold the directory's offset in the final file.
    put_u32(out, static_cast<uint32_t>(directory));
    return true;
}
