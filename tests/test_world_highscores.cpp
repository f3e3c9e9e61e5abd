// The highscores through the WORLD (under the X server that test.sh starts): a player's game
// that ends is stored in "highscore.dat" and "highscore.html" in the working directory, and the
// next start of the world reads it again; the demonstration games are never stored.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/base/Program_Context.h"
#include "app/Main_Loop.h"
#include "app/settings/Profiles_And_Settings.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "online/Highscore_File.h"
#include "platform/Clock.h"
#include "tests/Display_Check.h"
#include "tests/Test_Files.h"

namespace {

class World_Highscores : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        profiles_and_settings().set_defaults();
        std::strcpy(profiles_and_settings().current_profile().online.name, "<b>&\"x\"");
        exe_path() = dir_.file("quillmarn");
        platform::set_clock_ms_source([this] { return now_; });
        prefer_x11_video();
        ASSERT_TRUE(start_sdl_video()) << SDL_GetError();
        open_world();
    }
    void TearDown() override
    {
        world_.reset();
        platform::set_clock_ms_source({});
    }

    void open_world()
    {
        world_ = std::make_unique<WORLD>(exe_path(), 0, 0, 320, 240, false, 0, "");
        ASSERT_TRUE(world_->has_surface());
    }

    // Runs the logic as the main loop's ticks do (the clock 20 ms a step) until the game's end is
    // handled; false when it did not end within the steps.
    bool run_to_end(int max_steps)
    {
        for (int step = 0; step < max_steps; ++step) {
            now_ += 20;
            physics_tick(*world_);
            if (!world_->game.result_pending)
                return true;
        }
        return false;
    }

    std::vector<Score_Record> records_in_file()
    {
        const std::vector<uint8_t> bytes = read_bytes(dir_.file("highscore.dat"));
        std::vector<Score_Record> records;
        EXPECT_TRUE(read_highscore_file(bytes.data(), bytes.size(), records));
        return records;
    }

    Temp_Dir dir_;
    Scoped_Cwd cwd_{dir_.path()}; // the highscore files go to the working directory
    uint32_t now_ = 1000;
    std::unique_ptr<WORLD> world_;
};

} // namespace

TEST_F(World_Highscores, AFinishedPlayersGameIsStoredAndReadAtTheNextStart)
{
    // A demonstration game played to its end (and the next one begun) stores nothing.
    world_->game.next_seed = 77;
    start_game(*world_, true);
    const auto first_seed = world_->game.field.replay.seed;
    int step = 0;
    for (; step < 200000 && world_->game.field.replay.seed == first_seed; ++step) {
        now_ += 20;
        physics_tick(*world_);
    }
    ASSERT_LT(step, 200000) << "the demonstration never ended";
    EXPECT_TRUE(world_->highscores.stored.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.file("highscore.dat")));

    // A player's game left alone: the pieces pile up until the well overflows.
    world_->game.next_seed = 55;
    start_game(*world_, false);
    world_->gui.visible = false;
    ASSERT_TRUE(world_->game.result_pending);
    ASSERT_TRUE(run_to_end(200000)) << "the game never ended";
    const Score_Record played = world_->game.field.stats.record;

    std::vector<Score_Record> records = records_in_file();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].score, played.score);
    EXPECT_EQ(records[0].time, played.time);
    EXPECT_STREQ(records[0].name, "<b>&\"x\"");
    EXPECT_TRUE(game_profile_equal(records[0].key, profiles_and_settings().current_profile().current_game_profile().key()));
    const std::vector<uint8_t> page = read_bytes(dir_.file("highscore.html"));
    EXPECT_NE(std::string(page.begin(), page.end()).find("<td>&lt;b&gt;&amp;&quot;x&quot;</td>"), std::string::npos);

    // The next start reads it; the end of the world writes the same file again.
    const std::vector<uint8_t> file = read_bytes(dir_.file("highscore.dat"));
    world_.reset();
    EXPECT_EQ(read_bytes(dir_.file("highscore.dat")), file);
    open_world();
    ASSERT_EQ(world_->highscores.stored.size(), 1u);
    EXPECT_EQ(world_->highscores.stored[0].score, played.score);
}
