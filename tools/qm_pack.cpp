// The packer: builds a data archive from folders and writes it alone or appended to a host file.
//
//   qm_pack pack   <archive> <root> <folder>...        a stand-alone archive (music.pak)
//   qm_pack append <host> <output> <root> <folder>...  host bytes, then the archive
//   qm_pack list   <file>                              the entries of an archive
//
// Entry names are the files' paths relative to <root> ("data/wav/x.wav"), in sorted order so
// that builds are reproducible. Every written archive is read back and compared.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Shared_Helpers.h"
#include "platform/Files.h"
#include "tools/Archive_Writer.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message)
{
    std::cerr << "qm_pack: " << message << "\n";
    return 1;
}

bool collect(const fs::path& root, const std::vector<std::string>& folders, std::vector<Archive_Source>& sources,
             std::string& error)
{
    std::vector<std::string> names;
    for (const std::string& folder : folders) {
        const fs::path top = root / folder;
        std::error_code ec;
        if (!fs::is_directory(top, ec)) {
            error = "not a folder: " + top.string();
            return false;
        }
        for (auto it = fs::recursive_directory_iterator(top, ec); it != fs::recursive_directory_iterator(); ++it) {
            const std::string leaf = it->path().filename().string();
            if (!leaf.empty() && leaf[0] == '.') { // hidden files and folders stay out
                if (it->is_directory())
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file())
                names.push_back(fs::relative(it->path(), root).generic_string());
        }
        if (ec) {
            error = "cannot read " + top.string() + ": " + ec.message();
            return false;
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        Archive_Source source;
        source.name = name;
        if (!read_file_to_vector((root / name).string(), source.data)) {
            error = "cannot read " + name;
            return false;
        }
        source.compress = archive_should_compress(name, source.data.size());
        sources.push_back(std::move(source));
    }
    return true;
}

// The host's bytes, then the archive, written to a temporary file and renamed over the output.
// The output keeps the host's permission bits (an executable stays one).
bool write_file(const std::string& path, const std::string& host, const std::vector<uint8_t>& head,
                const std::vector<uint8_t>& tail)
{
    unsigned mode = 0644;
    if (!host.empty() && !platform::file_mode(host, mode))
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(head.size() + tail.size());
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return platform::write_file_atomic(path, bytes.data(), bytes.size(), mode);
}

bool verify(const std::string& path, const std::vector<Archive_Source>& sources, std::string& error)
{
    Data_Archive archive;
    if (!archive.open(path) || archive.names().size() != sources.size()) {
        error = "the written archive does not read back: " + path;
        return false;
    }
    for (const Archive_Source& source : sources) {
        std::vector<uint8_t> bytes;
        if (!archive.read_entry(source.name, bytes) || bytes != source.data) {
            error = "entry differs after writing: " + source.name;
            return false;
        }
    }
    return true;
}

int pack(const std::string& host, const std::string& output, const std::string& root,
         const std::vector<std::string>& folders)
{
    std::vector<uint8_t> head;
    if (!host.empty() && !read_file_to_vector(host, head))
        return fail("cannot read host file " + host);
    std::vector<Archive_Source> sources;
    std::string error;
    if (!collect(root, folders, sources, error))
        return fail(error);
    std::vector<uint8_t> archive;
    if (!build_archive(sources, head.size(), archive, error))
        return fail(error);
    if (!write_file(output, host, head, archive))
        return fail("cannot write " + output);
    if (!verify(output, sources, error))
        return fail(error);
    return 0;
}

int list(const std::string& path)
{
    Data_Archive archive;
    if (!archive.open(path))
        return fail("no archive in " + path);
    for (const std::string& name : archive.names()) {
        std::vector<uint8_t> bytes;
        const bool ok = archive.read_entry(name, bytes);
        std::printf("%10zu %s%s\n", bytes.size(), name.c_str(), ok ? "" : "  (damaged)");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "pack")
        return pack("", args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    if (args.size() >= 4 && args[0] == "append")
        return pack(args[1], args[2], args[3], std::vector<std::string>(args.begin() + 4, args.end()));
    if (args.size() == 2 && args[0] == "list")
        return list(args[1]);
    std::cerr << "usage: qm_pack pack <archive> <root> <folder>...\n"
                 "       qm_pack append <host> <output> <root> <folder>...\n"
                 "       qm_pack list <file>\n";
    return 2;
}
