#pragma once
// Builds data archives in the format that Data_Archive reads.

#include <cstdint>
#include <string>
#include <vector>

struct Archive_Source {
    std::string name;          // "data/..." with "/" separators, stored as given
    std::vector<uint8_t> data;
    bool compress = false;     // bzip2 record (kind 1) when true and the data is not empty
};

// True for data worth compressing: not empty and not already a compressed format.
bool archive_should_compress(const std::string& name, size_t size);

// The archive bytes for an archive that will start at byte `base` of its final file, so that
// every position (the trailer's included) is right once it is appended there. False with a
// reason for names that clash ignoring case, bad names, or a file that would pass 4 GiB.
bool build_archive(const std::vector<Archive_Source>& sources, uint64_t base, std::vector<uint8_t>& out,
                   std::string& error);
