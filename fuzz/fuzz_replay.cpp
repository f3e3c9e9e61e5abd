// "replay_last.dat": read, and written back byte for byte (its reserved bytes as zero).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    Replay replay;
    if (!parse_replay(bytes, replay))
        return 0;
    // The 24 reserved bytes before the event count are not kept.
    std::fill(bytes.begin() + replay_header_size - 28, bytes.begin() + replay_header_size - 4, 0);
    if (replay.file_bytes() != bytes)
        __builtin_trap();
    return 0;
}
