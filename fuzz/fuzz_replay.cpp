// "replay_last.dat": read, and written back byte for byte.
#include <cstdint>
#include <vector>

#include "game/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Replay replay;
    if (parse_replay(bytes, replay) && replay.file_bytes() != bytes)
        __builtin_trap();
    return 0;
}
