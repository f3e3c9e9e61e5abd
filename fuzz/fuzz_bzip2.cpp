// A bzip2 record: the stated unpacked size (first four bytes) and the packed stream.
#include <cstdint>
#include <vector>

#include "base/Data_Archive.h"
#include "fuzz/Fuzz_Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Input in(data, size);
    // The archive allows far more; a few megabytes find the same faults much faster.
    const uint32_t stated = in.u32() % (4u << 20);
    const std::vector<uint8_t> packed = in.rest();
    std::vector<uint8_t> out(stated);
    if (bzip2_decompress(packed, out)) {
        std::vector<uint8_t> again;
        if (!bzip2_compress(out, again))
            __builtin_trap();
    }
    return 0;
}
