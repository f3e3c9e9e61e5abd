// The settings file: a default block of the right size and version with the input's patches
// (u32 offset, u8 length, bytes; repeated), loaded from disk, then a demonstration game of the
// loaded profile for a few steps.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/Profiles_And_Settings.h"
#include "fuzz/Fuzz_Input.h"
#include "game/Game_Driver.h"
#include "game/Game_Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz_scratch_path("settings.dat");
    static const auto defaults = std::make_unique<Profiles_And_Settings>();
    std::vector<uint8_t> block(sizeof(Profiles_And_Settings));
    std::memcpy(block.data(), static_cast<const void*>(defaults.get()), block.size());
    Fuzz_Input in(data, size);
    while (in.left() > 5) {
        const size_t at = in.u32() % block.size();
        const std::vector<uint8_t> patch = in.bytes(in.u8());
        for (size_t i = 0; i < patch.size() && at + i < block.size(); ++i)
            block[at + i] = patch[i];
    }
    if (!write_scratch_file(path, block.data(), block.size()))
        return 0;
    auto settings = std::make_unique<Profiles_And_Settings>();
    if (!settings->load(path))
        return 0;
    Memory_Files files;
    Game_Driver driver(*settings, nullptr, &files);
    driver.start_game(1);
    for (int i = 0; i < 25; ++i)
        driver.game_step();
    return 0;
}
