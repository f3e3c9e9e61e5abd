// Demonstration games run for a long simulated time: every mode with one to three computer
// players, and a long stretch of the default mode. Nothing in the well points at a dead piece,
// the plan never changes the grid, the pieces, effects and particles stay bounded, and games end
// and restart as demonstrations do. In all about an hour of play; QM_DEMO_SOAK_SCALE=n makes
// every run n times as long (for runs of many hours, under the sanitizers too).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "settings/Game_Profile.h"
#include "game/Score_Record.h"
#include "tests/Demo_Soak.h"
#include "tests/Scripted_Player.h"

namespace {

// Generous bounds of what may live at once; a list that grew with time would pass them within
// minutes of play.
constexpr size_t most_particles = 2000;
constexpr size_t most_effects = 100;
constexpr size_t most_blocks = 2000;

void expect_bounded(const Demo_Census& c, size_t cells)
{
    EXPECT_LE(c.particles, most_particles);
    EXPECT_LE(c.effects, most_effects);
    EXPECT_LE(c.effect_blocks, most_blocks);
    EXPECT_LE(c.landed_pieces, cells);
}

void expect_a_demonstration(const Demo_Soak_Result& r)
{
    EXPECT_EQ(r.cells_astray, 0u);
    EXPECT_EQ(r.plans_that_changed_the_grid, 0u);
    EXPECT_GT(r.plans_checked, 0u);
    EXPECT_EQ(r.early_restarts, 0u);
    EXPECT_EQ(r.menus_shown, 0u);
    EXPECT_EQ(r.highscores_pushed, 0u);
    EXPECT_EQ(r.cell_logs_written, 0u);
    EXPECT_EQ(r.non_demonstration_starts, 0u);
    EXPECT_EQ(r.success_sounds, r.goals_met);
}

// QM_DEMO_SOAK_SCALE multiplies the length of every run (default 1).
uint32_t scaled(uint32_t steps)
{
    const char* text = std::getenv("QM_DEMO_SOAK_SCALE");
    const long scale = text ? std::strtol(text, nullptr, 10) : 0;
    return scale > 1 && scale < 1000 ? steps * static_cast<uint32_t>(scale) : steps;
}

} // namespace

TEST(Demo_Soak, EveryModeWithOneToThreeComputerPlayers)
{
    int with_an_end = 0;
    for (int32_t mode = 0; mode < game_mode_count; ++mode) {
        Game_Profile rules;
        rules.set_defaults(mode);
        const size_t cells = static_cast<size_t>(rules.width) * rules.height * rules.depth;
        for (int32_t players = 1; players <= 3; ++players) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", players " + std::to_string(players));
            Demo_Soak soak;
            soak.mode = mode;
            soak.players = players;
            soak.steps = scaled(2000);
            soak.seed = 11 + mode * 3 + players;
            soak.letter_font = &program_letter_font();
            soak.plan_check_interval = 25;
            const Demo_Soak_Result r = run_demo_soak(soak);
            EXPECT_EQ(r.steps, soak.steps);
            expect_a_demonstration(r);
            for (const Demo_Census& q : r.quarter_peaks)
                expect_bounded(q, cells);
            if (r.games_ended > 0)
                ++with_an_end;
        }
    }
    // Two or three computer players crowd one well: in most of these runs a game ends and the
    // next starts within the minute.
    EXPECT_GE(with_an_end, 20);
}

TEST(Demo_Soak, TheDefaultModeRunsLongWithFlatMemory)
{
    Demo_Soak soak;
    soak.steps = scaled(60000);
    soak.plan_check_interval = 100;
    const Demo_Soak_Result r = run_demo_soak(soak);
    expect_a_demonstration(r);
    // Games of ten minutes: each ends by its goal (or earlier, full), settles and starts again.
    EXPECT_GE(r.games_ended, soak.steps / 36000u);
    EXPECT_LE(r.longest_game, 30000u + 3000u);
    EXPECT_GT(r.lines, 0);
    // Flat: the last quarter holds no more than the earlier ones did (with room for one
    // game's end of fireworks and explosions).
    Demo_Census earlier;
    for (int q = 0; q < 3; ++q) {
        expect_bounded(r.quarter_peaks[q], 200);
        earlier.take_peak(r.quarter_peaks[q]);
    }
    const Demo_Census& late = r.quarter_peaks[3];
    expect_bounded(late, 200);
    EXPECT_LE(late.particles, earlier.particles + 150);
    EXPECT_LE(late.effects, earlier.effects + 20);
    EXPECT_LE(late.effect_blocks, earlier.effect_blocks + 200);
}

// The computer player clears lines and keeps its games going far longer than a game in which
// nobody moves the pieces (both endless, on the same seed).
TEST(Demo_Soak, TheComputerPlayerClearsLinesAndOutlastsNoInput)
{
    Demo_Soak soak;
    soak.goal = goal_marathon;
    soak.seed = 5;
    soak.steps = 40000;
    soak.plan_check_interval = 0;
    const Demo_Soak_Result played = run_demo_soak(soak);
    EXPECT_EQ(played.cells_astray, 0u);

    Demo_Soak idle = soak;
    idle.computer_players = false;
    const Demo_Soak_Result unplayed = run_demo_soak(idle);
    ASSERT_GE(unplayed.games_ended, 1u);
    EXPECT_EQ(unplayed.lines, 0);

    EXPECT_GE(played.longest_game, 4 * unplayed.longest_game);
    // Lines per game, the game still running counted too.
    EXPECT_GE(played.lines / (played.games_ended + 1), 50);
}
