// The game driver and whole games run headless: replays and cell logs read back, the ends of
// games (goals and top-outs), levels, pause, demonstrations and scoring. That the same input
// gives the same game is checked in test_determinism.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Crc32.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Headless_Runner.h"
#include "game/Letter_Font.h"
#include "game/Logic_Step.h"
#include "tests/Event_Recorder.h"
#include "tests/Log_Capture.h"
#include "tests/Scripted_Player.h"

namespace {

// The settings and the clock of a game driven step by step.
class Driver_Fixture : public testing::Test {
protected:
    uint32_t now = 1000;
    std::unique_ptr<Profiles_And_Settings> settings = std::make_unique<Profiles_And_Settings>();
    Event_Recorder events;
    Memory_Files files;
    std::unique_ptr<Game_Driver> driver;


    Game_Profile& rules() { return settings->current_profile().current_game_profile(); }

    void start(uint8_t demo = 0)
    {
        driver = std::make_unique<Game_Driver>(*settings, &events, &files, 1u, now);
        driver->next_seed = 77;
        driver->start_game(demo, now);
    }
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            now += logic_step_ms;
            driver->game_step(now);
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Whole games

TEST(Whole_Games, TheBotClearsLinesAndAnotherSeedIsAnotherGame)
{
    Bot_Game a(0, 1234, 5);
    const Headless_Result ra = run_headless_game(a.game);
    ASSERT_TRUE(ra.finished);
    EXPECT_GT(ra.record.score, 0); // the bot clears something
    EXPECT_FALSE(ra.cell_log_file.empty());

    Bot_Game c(0, 1235, 5);
    const Headless_Result rc = run_headless_game(c.game);
    EXPECT_NE(ra.cell_log, rc.cell_log);
}

TEST(Whole_Games, TheReplayFileHoldsTheSeedTheRulesAndEveryEvent)
{
    Bot_Game played(0, 321, 9);
    const Headless_Result first = run_headless_game(played.game);
    ASSERT_TRUE(first.finished);

    Replay replay;
    ASSERT_TRUE(parse_replay(first.replay_file, replay));
    EXPECT_EQ(replay.version, 20090305u);
    EXPECT_EQ(replay.seed, 321);
    EXPECT_EQ(std::memcmp(&replay.rules, &played.game.rules, sizeof(Game_Profile)), 0);
    // Saved when the next piece did not fit, before that step's count.
    EXPECT_EQ(replay.tick_counter + 1, first.ticks);
    EXPECT_EQ(first.replay_file.size(), 136u + 24u * replay.events.size());
}

TEST(Whole_Games, TheCellLogRetellsTheWell)
{
    Bot_Game played(1, 99, 3);
    std::vector<std::vector<uint8_t>> colours; // the cache's colours after every step of the rules
    uint32_t ticks_seen = 0;
    played.game.after_step = [&](Game_Driver& d) {
        const Cell_Cache& cache = d.field.cell_cache;
        if (cache.update_counter == ticks_seen)
            return;
        ticks_seen = cache.update_counter;
        std::vector<uint8_t> c;
        for (const Cell_Cache_Entry& e : cache.cells)
            c.push_back(e.color);
        colours.push_back(c);
    };
    const Headless_Result r = run_headless_game(played.game);
    ASSERT_FALSE(colours.empty());

    Cell_Log log;
    ASSERT_TRUE(parse_cell_log(r.cell_log_file, log));
    EXPECT_EQ(r.cell_log_file.size(), 3u + 12u * log.changes.size());
    EXPECT_EQ(log.width, 10);
    EXPECT_EQ(log.height, 20);
    EXPECT_EQ(log.depth, 1);
    std::vector<uint8_t> well(static_cast<size_t>(log.width) * log.height * log.depth, 0);
    size_t next = 0;
    for (uint32_t step = 0; step < colours.size(); ++step) {
        while (next < log.changes.size() && log.changes[next].counter == step) {
            const Cell_Cache_Entry& c = log.changes[next++];
            well[(static_cast<size_t>(c.z) * log.height + c.y) * log.width + c.x] = c.color;
        }
        ASSERT_EQ(well, colours[step]) << "after step " << step;
    }
    EXPECT_EQ(next, log.changes.size());
}

TEST(Whole_Games, GoldenDigest)
{
    // One game's bytes, summed up. A change here means that games now run differently: when
    // that is meant (new rules, a changed random draw), put the new digest here.
    Bot_Game played(0, 2009, 7);
    const Headless_Result r = run_headless_game(played.game);
    std::vector<uint8_t> all = bytes_of(r.record);
    all.insert(all.end(), r.replay_file.begin(), r.replay_file.end());
    all.insert(all.end(), r.cell_log_file.begin(), r.cell_log_file.end());
    Crc32 crc;
    crc.build_table();
    EXPECT_EQ(crc.checksum(static_cast<uint32_t>(all.size()), all.data()), 0xe7d543e3u)
        << "ticks " << r.ticks << ", score " << r.record.score << ", level " << r.record.level;
}

TEST(Whole_Games, TheLetterFontIsThere)
{
    // The word mode's pieces are letters: without the font they would have no cubes.
    const Letter_Font& font = program_letter_font();
    EXPECT_GT(font.glyphs['A'].width, 0);
    EXPECT_FALSE(font.pixels.empty());
}

// ---------------------------------------------------------------------------------------------
// The end of a game

TEST(Game_End, EachGoalEndsTheGameInItsStep)
{
    struct Case {
        int32_t goal;
        void (*reach)(Score_Record&); // the target is reached before the step of tick 500
        uint32_t ticks;
    };
    const Case cases[] = {
        {goal_three_minutes, nullptr, 9000},
        {goal_ten_minutes, nullptr, 30000},
        {goal_400_cubes, [](Score_Record& r) { r.cubes = 400; }, 500},
        {goal_level_999, [](Score_Record& r) { r.level = 999; }, 500},
        {goal_score_5000, [](Score_Record& r) { r.score = 5000; }, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal " << c.goal);
        // Floater: with nobody playing, the piece stays where it entered.
        Headless_Game g = game_of_mode(4, 17);
        g.rules.goal = c.goal;
        Event_Recorder events;
        g.game_events = &events;
        auto reach = c.reach;
        g.live_input = [reach](Game_Driver& d, std::vector<SDL_Event>&) {
            if (reach && d.field.replay.tick_counter == 500)
                reach(d.field.stats.record);
        };
        size_t billboards = 0;
        g.after_step = [&](Game_Driver& d) { billboards = d.field.effects.billboards.size(); };
        const Headless_Result r = run_headless_game(g);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.ticks, c.ticks);
        EXPECT_EQ(r.record.time, static_cast<int32_t>(c.ticks / 50));
        EXPECT_EQ(r.steps, c.ticks + 1); // the step that found the goal met
        EXPECT_EQ(events.count(sound_game_voice), 1);
        EXPECT_EQ(events.count(sound_game_over_success), 1);
        EXPECT_EQ(billboards, 150u); // three bursts of 50
        EXPECT_EQ(events.highscores.size(), 1u);
        EXPECT_EQ(events.menus, 1);
    }
}

TEST(Game_End, MarathonDoesNotEndByTime)
{
    Headless_Game g = game_of_mode(4, 17);
    g.rules.goal = goal_marathon;
    g.max_steps = 40000;
    const Headless_Result r = run_headless_game(g);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.ticks, 40000u);
    EXPECT_EQ(r.record.time, 800);
}

TEST(Game_End, TopOutEntriesByGoal)
{
    // Sun: every piece falls to the floor at once; nobody moves them, so the well fills.
    for (int32_t goal = 0; goal <= 5; ++goal) {
        SCOPED_TRACE(testing::Message() << "goal " << goal);
        Headless_Game g = game_of_mode(0, 5);
        g.rules.environment = 4;
        g.rules.goal = goal;
        Event_Recorder events;
        g.game_events = &events;
        const Headless_Result r = run_headless_game(g);
        ASSERT_TRUE(r.finished);
        EXPECT_LT(r.ticks, 9000u);
        EXPECT_EQ(events.count(sound_game_over_success), 0);
        EXPECT_EQ(events.highscores.size(), goal <= 2 ? 1u : 0u);
        EXPECT_EQ(events.menus, 1);
        EXPECT_TRUE(r.replay_file.empty()); // no input event: no replay file
        EXPECT_FALSE(r.cell_log_file.empty());
        EXPECT_EQ(r.record.level_integer, r.record.level);
    }
}

TEST(Game_End, LevelsRiseOnePerPiece)
{
    Bot_Game played(0, 808, 1);
    int32_t last = 0;
    int rises = 0;
    bool consistent = true;
    played.game.after_step = [&](Game_Driver& d) {
        const Score_Record& r = d.field.stats.record;
        if (r.level != last) {
            consistent = consistent && r.level == last + 1;
            ++rises;
            last = r.level;
        }
        consistent = consistent && r.level_integer == r.level && d.field.level == static_cast<float>(r.level) &&
                     d.field.level_counter == r.level;
    };
    const Headless_Result r = run_headless_game(played.game);
    EXPECT_TRUE(consistent);
    EXPECT_EQ(rises, r.record.level);
    EXPECT_GT(r.record.level, 20);
}

// ---------------------------------------------------------------------------------------------
// Starts, pause and demonstrations

TEST_F(Driver_Fixture, StartOfAPlayersGame)
{
    start(0);
    EXPECT_EQ(driver->result_pending, 1);
    EXPECT_EQ(driver->demonstration, 0);
    EXPECT_EQ(driver->field.replay.seed, 77);
    EXPECT_EQ(driver->field.replay.version, 20090305u);
    EXPECT_EQ(driver->field.replay.tick_counter, 0u);
    EXPECT_EQ(std::memcmp(&driver->field.replay.rules, &rules(), sizeof(Game_Profile)), 0);
    EXPECT_EQ(driver->field.stats.record.key.start_level, rules().start_level);
    EXPECT_EQ(std::string(driver->field.stats.record.name).substr(0, 15),
              std::string(settings->current_profile().online.name).substr(0, 15));
    EXPECT_EQ(driver->field.player_pieces.size(), 1u);
    EXPECT_GT(driver->field.player_pieces[0].cube_count, 0u);
    ASSERT_FALSE(events.key_repeats.empty());
    EXPECT_EQ(events.key_repeats.back(), std::make_pair(0, 0));
    EXPECT_EQ(events.starts.back(), 0);
}

TEST_F(Driver_Fixture, SeedsAreDrawnBetween1And10000)
{
    start(0);
    driver->random.seed(1);
    int32_t low = 10000, high = 1;
    for (int i = 0; i < 3000; ++i) {
        driver->start_game_from_menu(now);
        low = std::min(low, driver->field.replay.seed);
        high = std::max(high, driver->field.replay.seed);
    }
    EXPECT_GE(low, 1);
    EXPECT_LE(high, 10000);
    EXPECT_LT(low, 50);
    EXPECT_GT(high, 9950);
}

TEST_F(Driver_Fixture, EachGameRecordsOnlyItsOwnEvents)
{
    start(0);
    driver->record_and_dispatch_event(key_down(SDLK_a));
    driver->record_and_dispatch_event(key_down(SDLK_b));
    ASSERT_EQ(driver->field.replay.events.size(), 2u);
    driver->start_game(0, now);
    EXPECT_TRUE(driver->field.replay.events.empty());
    driver->record_and_dispatch_event(key_down(SDLK_c));
    ASSERT_EQ(driver->field.replay.events.size(), 1u);
    EXPECT_EQ(driver->field.replay.events[0].event[8], SDLK_c);
}

TEST_F(Driver_Fixture, PauseStopsTheGameAndItsTime)
{
    rules().environment = 0; // Floater: nothing ends the game meanwhile
    rules().goal = goal_marathon;
    start(0);
    step(100);
    driver->pause(now);
    EXPECT_EQ(events.grabs.back(), 0);
    step(1500); // 30 s paused
    EXPECT_EQ(driver->field.replay.tick_counter, 100u);
    driver->resume(now);
    EXPECT_EQ(events.grabs.back(), 0); // the profile does not grab the mouse
    step(100);
    EXPECT_EQ(driver->field.replay.tick_counter, 200u);
    EXPECT_EQ(driver->field.stats.record.time, 4);

    settings->current_profile().grab_mouse = 1;
    driver->pause(now);
    driver->resume(now);
    EXPECT_EQ(events.grabs.back(), 1);
}

TEST_F(Driver_Fixture, TheStepAgesEffectsAndParticlesPausedOrNot)
{
    // The game's own step ages them: a game without a window sees them age and go, as the window
    // does, and a pause stops the rules but not the fireworks.
    rules().environment = 0;
    rules().goal = goal_marathon;
    start(0);
    Game_Effects& fx = driver->field.effects;
    spawn_sparkle_blocks(fx, 3, 1, 0.0f, Vec3(), driver->random);
    create_random_effect(fx, 0.0f, driver->random)->add_block(Cube{}, Vec3(), driver->random);
    step(1);
    ASSERT_EQ(fx.billboards.size(), 3u);
    EXPECT_LT(fx.billboards[0].color[3], 1.0f);
    EXPECT_LT(fx.effects.at(0)->blocks.at(0).cube.scale, 1.0f);
    driver->pause(now);
    step(150); // 3 s: every spark and block has run its course
    EXPECT_EQ(driver->field.replay.tick_counter, 1u);
    EXPECT_TRUE(fx.billboards.empty());
    EXPECT_TRUE(fx.effects.empty());
}

TEST_F(Driver_Fixture, ADemonstrationRestartsAtItsEnd)
{
    // The computer player keeps the well from filling: each game ends by its goal of three
    // minutes (9,000 steps) and the settling after it.
    rules().goal = goal_three_minutes;
    start(1);
    EXPECT_EQ(driver->result_pending, 0);
    const int32_t first_seed = driver->field.replay.seed;
    int restarts = 0;
    for (int i = 0; i < 40000 && restarts < 2; ++i) {
        const size_t before = events.starts.size();
        step();
        restarts += static_cast<int>(events.starts.size() - before);
    }
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(events.starts, std::vector<uint8_t>({1, 1, 1}));
    EXPECT_NE(driver->field.replay.seed, first_seed);
    EXPECT_EQ(driver->result_pending, 0);
    EXPECT_EQ(events.menus, 0);
    EXPECT_TRUE(events.highscores.empty());
    EXPECT_TRUE(files.files.count(cell_log_file_name) == 0);
}

TEST_F(Driver_Fixture, AnOverGameStaysOver)
{
    rules().environment = 4;
    rules().goal = goal_marathon;
    start(0);
    for (int i = 0; i < 20000 && driver->result_pending; ++i)
        step();
    ASSERT_EQ(driver->result_pending, 0);
    const uint32_t ticks = driver->field.replay.tick_counter;
    const int menus = events.menus;
    step(500);
    EXPECT_EQ(driver->field.replay.tick_counter, ticks);
    EXPECT_EQ(events.menus, menus);
    EXPECT_EQ(events.highscores.size(), 1u);
    EXPECT_EQ(events.key_repeats.back(), std::make_pair(500, 30));
}

TEST_F(Driver_Fixture, TheStepKeepsTheLiveRankAmongTheStoredResults)
{
    // The rank is the game's to keep, paused or not; the statistics panel only shows it.
    rules().environment = 0;
    rules().goal = goal_marathon;
    start(0);
    std::vector<Score_Record> stored(3);
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i].score = 300 - 100 * static_cast<int32_t>(i); // best first
    Score_Record& live = driver->field.stats.record;
    live.score = 250;
    step();
    EXPECT_EQ(driver->field.stats.live_rank, 0) << "no stored results handed in: the rank stays";
    driver->ranked_among = &stored;
    step();
    EXPECT_EQ(driver->field.stats.live_rank, 1) << "between 300 and 200";
    live.score = 350;
    driver->pause(now);
    step();
    EXPECT_EQ(driver->field.stats.live_rank, 0);
}

// A race to 400 cubes against three stored races of 120, 180 and 240 s: the running game has no
// result yet, so it stands after all three with the time it has played, whatever its score;
// once it reaches its goal it takes its place by the time it took (after a tie).
TEST_F(Driver_Fixture, AnUnfinishedRaceRanksAfterEveryFinishedOne)
{
    rules().environment = 0; // Floater: nothing ends the game meanwhile
    rules().goal = goal_400_cubes;
    start(0);
    std::vector<Score_Record> stored(3);
    for (size_t i = 0; i < stored.size(); ++i) {
        stored[i].key.goal = goal_400_cubes;
        stored[i].time = 120 + 60 * static_cast<int32_t>(i);
        stored[i].set_name(("racer" + std::to_string(i + 1)).c_str());
    }
    driver->ranked_among = &stored;
    Score_Record& live = driver->field.stats.record;
    for (int second = 1; second <= 3; ++second) {
        step(50);
        live.score += 40; // points do not make a race's result
        SCOPED_TRACE(second);
        ASSERT_EQ(live.time, second);
        EXPECT_EQ(driver->field.stats.live_rank, 3);
        const std::vector<Live_Ranking_Row> rows = live_ranking_rows(driver->field.stats, stored);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[3].live, 1);
        EXPECT_EQ(rows[3].value, second) << "the time played, not the score";
        EXPECT_EQ(rows[0].value, 120);
    }

    struct Finish { int32_t time, rank; };
    const Finish finishes[] = {{100, 0}, {150, 1}, {180, 2}, {300, 3}};
    for (const Finish& f : finishes) {
        SCOPED_TRACE(f.time);
        Game_Stats stats;
        stats.goal = goal_400_cubes;
        stats.update_live_rank(stored);
        EXPECT_EQ(stats.live_rank, 3);
        stats.record.cubes = 400;
        stats.record.time = f.time;
        stats.update_live_rank(stored);
        EXPECT_EQ(stats.live_rank, f.rank);
        const std::vector<Live_Ranking_Row> rows = live_ranking_rows(stats, stored);
        EXPECT_EQ(rows[static_cast<size_t>(f.rank)].live, 1);
        EXPECT_EQ(rows[static_cast<size_t>(f.rank)].value, f.time);
    }
}

// ---------------------------------------------------------------------------------------------
// Scoring inside the game step

TEST_F(Driver_Fixture, AnAllClearEarnsTheWellBeforeTheClears)
{
    start(0);
    Playfield& f = driver->field;
    ASSERT_TRUE(f.landed_pieces.empty());
    f.pending_clears = 1;
    f.clear_points = 10;
    f.clear_cube_count = 10;
    f.settle_wait = 0.0f;
    events.sounds.clear();
    driver->update_game(now);
    EXPECT_EQ(f.stats.record.all_clears, 1);
    EXPECT_EQ(f.stats.record.score, 10 * 20 * 1 + 10);
    EXPECT_EQ(f.stats.record.cubes, 10);
    EXPECT_EQ(f.pending_clears, 0);
    int cheer = -1, all_clear = -1;
    for (size_t i = 0; i < events.sounds.size(); ++i) {
        if (events.sounds[i].entry == sound_cheer) {
            cheer = static_cast<int>(i);
            EXPECT_FLOAT_EQ(events.sounds[i].delay, 0.6f);
        }
        if (events.sounds[i].entry == sound_all_clear)
            all_clear = static_cast<int>(i);
    }
    ASSERT_GE(cheer, 0);
    EXPECT_EQ(all_clear, cheer + 1);
    ASSERT_GE(events.popups.size(), 2u);
    EXPECT_EQ(events.popups[0], "all clear! +200");
    EXPECT_EQ(events.popups[1], "1x : +10");
    // The profile's own delay of the cheer is left as it was.
    EXPECT_FLOAT_EQ(settings->current_profile().sounds[sound_cheer].delay, 0.0f);
}

TEST_F(Driver_Fixture, ClearsWaitForTheWellToSettle)
{
    start(0);
    Playfield& f = driver->field;
    // A landed piece keeps the well from being empty; the clear waits while settle time is left.
    Piece_Base block;
    Cube c;
    block.add_cube(c);
    block.position = Vec3(0.0f, 0.0f, 0.0f);
    block.landed = 1;
    f.add_landed_piece(block);
    f.pending_clears = 2;
    f.clear_points = 20;
    f.settle_wait = 0.1f;
    driver->update_game(now);
    EXPECT_EQ(f.pending_clears, 2);
    EXPECT_EQ(f.stats.record.score, 0);
    for (int i = 0; i < 10 && f.pending_clears; ++i)
        driver->update_game(now);
    EXPECT_EQ(f.pending_clears, 0);
    EXPECT_EQ(f.stats.record.score, 40);
    EXPECT_EQ(f.stats.record.all_clears, 0);
    EXPECT_EQ(f.stats.record.clear_statistics[1].count, 1);
}
