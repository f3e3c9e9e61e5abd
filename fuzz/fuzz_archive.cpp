// The data archive appended to a file: the trailer, the packed directory and every record.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "fuzz/Fuzz_Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Scratch_File file("archive.pak");
    if (!file.write(data, size))
        return 0;
    Data_Archive archive;
    if (!archive.open(file.path()))
        return 0;
    const std::vector<std::string> names = archive.names();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < names.size() && i < 64; ++i) {
        archive.exists(names[i]);
        archive.read_entry(names[i], bytes);
    }
    return 0;
}
