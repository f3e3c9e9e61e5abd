// The highscore file: its reader on any bytes. What it accepts is whole records whose text fields
// end in a zero byte; a refused file gives no records.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/Score_Record.h"
#include "online/Highscore_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<Score_Record> records;
    const bool read = read_highscore_file(data, size, records);
    if (!read && !records.empty())
        __builtin_trap();
    for (const Score_Record& r : records)
        if (strnlen(r.name, sizeof(r.name)) == sizeof(r.name) || strnlen(r.comment, sizeof(r.comment)) == sizeof(r.comment))
            __builtin_trap();
    return 0;
}
