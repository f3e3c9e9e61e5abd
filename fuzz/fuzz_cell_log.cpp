// "qm_last_replay.replay", the cell log: read, and written back byte for byte.
#include <cstdint>
#include <vector>

#include "game/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Cell_Log log;
    if (!parse_cell_log(bytes, log))
        return 0;
    if (log.changes.size() != (size - cell_log_header_size) / cell_log_record_size)
        __builtin_trap();
    // Written back, the log is the same bytes.
    Cell_Cache cache;
    cache.width_byte = log.width;
    cache.height_byte = log.height;
    cache.depth_byte = log.depth;
    cache.changes = log.changes;
    if (cell_log_bytes(cache) != bytes)
        __builtin_trap();
    return 0;
}
