// Writing the game's files into a directory.
#include "game/Game_Files.h"

#include "platform/Files.h"

namespace {

// Replays are no secret: readable by everyone, written by their owner.
constexpr unsigned game_file_mode = 0644;

} // namespace

bool Directory_Files::write(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = directory_.empty() ? name : directory_ + "/" + name;
    // A temporary file renamed over the old one: an interrupted write leaves the old file, and
    // a symbolic link at the path is replaced, not followed.
    return platform::write_file_atomic(path, bytes.data(), bytes.size(), game_file_mode);
}
