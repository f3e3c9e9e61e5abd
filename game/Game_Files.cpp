// Writing the game's files into a directory.
#include "game/Game_Files.h"

#include <fstream>

bool Directory_Files::write(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = directory_.empty() ? name : directory_ + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // A full disk shows only when the buffer is flushed: close() reports it.
    return !out.fail();
}
