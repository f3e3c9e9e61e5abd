// The settings file: a default block of the right size and version with the input's patches
// (u32 offset, u8 length, bytes; repeated), loaded from disk, then a demonstration game of the
// loaded profile for a few steps, then a player's game of its players.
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
    const Scratch_File file("settings.dat");
    if (!file.write(block.data(), block.size()))
        return 0;
    auto settings = std::make_unique<Profiles_And_Settings>();
    if (!settings->load(file.path()))
        return 0;
    // A game of its own for each input: the same seed and a clock of 20 ms a step.
    Memory_Files files;
    uint32_t now = 0;
    Game_Driver driver(*settings, nullptr, &files, 1u, now);
    driver.start_game(1, now);
    for (int i = 0; i < 25; ++i) {
        now += 20;
        driver.game_step(now);
    }
    // A player's game of the loaded players, whose start parts their binding sets.
    driver.start_game(0, now);
    for (int i = 0; i < 5; ++i) {
        now += 20;
        driver.game_step(now);
    }
    return 0;
}
