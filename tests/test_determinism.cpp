// Determinism: a game is fixed by its seed, its rules and its input. Every mode and player count
// played twice on the same input, or played again from its own replay file, gives the same score
// record, replay file and cell log, byte for byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "settings/Game_Profile.h"
#include "game/Game_Driver.h"
#include "game/Replay.h"
#include "input/Default_Bindings.h"
#include "tests/Scripted_Player.h"

namespace {

// Who presses the keys.
enum class Keys {
    bot,        // the drop bot (with its own seed) on the scripted keys
    expert_keys // the expert layout's keys on a fixed rhythm, through the player control
};
// How the game is played the second time.
enum class Again {
    same_input, // the same seed, rules and player
    replay      // the first game's replay file: its seed, rules and events alone
};

struct Repeat_Case {
    std::string name;
    int mode;
    int32_t players;
    int32_t seed;
    Keys keys;
    uint32_t bot_seed;
    Again again;
    int32_t min_level; // the first game reaches it: a long game, not one that ends at once
};

// Test names and failure messages show the case's name.
void PrintTo(const Repeat_Case& c, std::ostream* os)
{
    *os << c.name;
}

// Every game of the table ends well before this.
constexpr uint32_t most_steps = 200000;

std::vector<Repeat_Case> repeat_cases()
{
    std::vector<Repeat_Case> cases = {
        {"Mode0_Bot", 0, 1, 1234, Keys::bot, 5, Again::same_input, 21},
        {"Mode0_TwoPlayers", 0, 2, 4242, Keys::bot, 8, Again::same_input, 0},
        {"Mode0_ThreePlayers", 0, 3, 4242, Keys::bot, 8, Again::same_input, 0},
        {"Mode0_Bot_Replayed", 0, 1, 321, Keys::bot, 9, Again::replay, 0},
        {"Mode0_ExpertKeys_Replayed", 0, 1, 2024, Keys::expert_keys, 0, Again::replay, 11},
    };
    for (int mode = 0; mode < game_mode_count; ++mode)
        cases.push_back({"Mode" + std::to_string(mode) + "_Bot_Seed" + std::to_string(2000 + mode), mode, 1,
                         2000 + mode, Keys::bot, 11, Again::same_input, 0});
    return cases;
}

// A player who presses the expert keys on a fixed rhythm until the well is full: left and right,
// turns, and instant drops that lock.
void expert_rhythm(Game_Driver& d, std::vector<SDL_Event>& out)
{
    const uint32_t t = d.field.replay.tick_counter;
    if (t % 37 == 3)
        out.push_back(key_down(t % 74 == 3 ? SDLK_LEFT : SDLK_RIGHT));
    if (t % 37 == 14)
        out.push_back(key_up(t % 74 == 14 ? SDLK_LEFT : SDLK_RIGHT));
    if (t % 23 == 5)
        out.push_back(key_down(SDLK_x));
    if (t % 23 == 6)
        out.push_back(key_up(SDLK_x));
    if (t % 41 == 30)
        out.push_back(key_down(SDLK_DOWN));
    if (t % 41 == 31)
        out.push_back(key_up(SDLK_DOWN));
}

// The case's game, ready to run.
void set_up(const Repeat_Case& c, Bot_Game& g)
{
    g.game.players = c.players;
    g.game.max_steps = most_steps;
    if (c.keys == Keys::expert_keys) {
        default_bindings(g.game.bindings, 1);
        g.game.input = nullptr;
        g.game.live_input = expert_rhythm;
    }
}

class Same_Game : public testing::TestWithParam<Repeat_Case> {};

} // namespace

TEST_P(Same_Game, GivesTheSameBytes)
{
    const Repeat_Case& c = GetParam();
    Bot_Game first(c.mode, c.seed, c.bot_seed);
    set_up(c, first);
    size_t pieces = 0;
    first.game.after_step = [&](Game_Driver& d) { pieces = d.field.player_pieces.size(); };
    const Headless_Result a = run_headless_game(first.game);
    ASSERT_TRUE(a.finished);
    EXPECT_GE(a.record.level, c.min_level);
    EXPECT_EQ(pieces, static_cast<size_t>(c.players));
    ASSERT_FALSE(a.replay_file.empty());

    Headless_Result b;
    if (c.again == Again::same_input) {
        Bot_Game second(c.mode, c.seed, c.bot_seed);
        set_up(c, second);
        b = run_headless_game(second.game);
    } else {
        Replay replay;
        ASSERT_TRUE(parse_replay(a.replay_file, replay));
        // The same player, with nobody pressing keys: the replay's events come at their ticks.
        Headless_Game again = first.game;
        again.seed = replay.seed;
        again.rules = replay.rules;
        again.live_input = nullptr;
        again.after_step = nullptr;
        again.events = timed_events_of(replay);
        b = run_headless_game(again);
    }
    EXPECT_TRUE(b.finished);
    EXPECT_EQ(bytes_of(a.record), bytes_of(b.record));
    EXPECT_EQ(a.replay_file, b.replay_file); // a replayed game records its events again as they came
    EXPECT_EQ(a.cell_log_file, b.cell_log_file);
    EXPECT_EQ(a.cell_log, b.cell_log);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.ticks, b.ticks);
}

INSTANTIATE_TEST_SUITE_P(Modes_And_Players, Same_Game, testing::ValuesIn(repeat_cases()),
                         [](const testing::TestParamInfo<Repeat_Case>& info) { return info.param.name; });
