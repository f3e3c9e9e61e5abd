// Scoring: clears, squares, the displayed score and the live rank; the per-step update of a
// player's piece (lock timer, auto-repeat).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game_Stats.h"
#include "game/Playfield.h"
#include "tests/Well_Fixture.h"

namespace {

// A w x h block of one landed piece at (x, y).
std::vector<Vec3> block(int w, int h)
{
    std::vector<Vec3> out;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.push_back(Vec3(static_cast<float>(i), static_cast<float>(j), 0.0f));
    return out;
}

} // namespace

TEST(Scoring, ClearsScoreTheirCubesTimesTheirNumber)
{
    struct Case {
        int32_t clears, cubes;
        int32_t score, pair;
        int32_t voice; // -1: none
        const char* popup;
    };
    const Case cases[] = {
        {1, 10, 10, 0, -1, "1x : +10"},
        {2, 20, 40, 1, -1, "2x : +40"},
        {4, 40, 160, 3, 32, "4x : +160"},
        {5, 50, 250, 4, 33, "5x : +250"},
        {6, 60, 360, 5, 34, "6x : +360"},
        {7, 70, 490, 6, 35, "7x : +490"},
        {300, 300, 90000, 255, 35, "300x : +90000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clears << " clears");
        Well_Fixture w(10, 20);
        Event_Recorder events;
        w.field.set_events(&events);
        w.field.stats.record.score = 5;
        w.field.pending_clears = c.clears;
        w.field.clear_points = c.cubes;
        w.field.clear_cube_count = c.cubes;
        w.field.settle_wait = 0.3f;
        w.field.clear_found = 1;
        w.field.score_clear();
        const Score_Record& r = w.field.stats.record;
        EXPECT_EQ(r.score, 5 + c.score);
        EXPECT_EQ(r.cubes, c.cubes);
        EXPECT_EQ(r.clear_statistics[c.pair].count, 1);
        EXPECT_EQ(r.clear_statistics[c.pair].points, c.score);
        std::vector<int32_t> expected;
        if (c.voice >= 0)
            expected.push_back(c.voice);
        expected.push_back(sound_points);
        EXPECT_EQ(events.entries(), expected);
        EXPECT_FLOAT_EQ(events.sounds.back().gain, 0.5f);
        EXPECT_EQ(events.sounds.back().loops, c.clears);
        ASSERT_EQ(events.popups.size(), 1u);
        EXPECT_EQ(events.popups[0], c.popup);
        EXPECT_EQ(w.field.pending_clears, 0);
        EXPECT_EQ(w.field.clear_points, 0);
        EXPECT_EQ(w.field.clear_cube_count, 0);
        EXPECT_EQ(w.field.settle_wait, 0.0f);
        EXPECT_EQ(w.field.clear_found, 0);
    }
}

TEST(Scoring, SquaresByTheDeletionSetting)
{
    struct Case {
        int32_t setting;
        bool deleted;
        int32_t pending_points, score, slot_points;
    };
    const Case cases[] = {
        {0, false, 0, 128, 128},   // squares stay: points at once
        {1, true, 128, 0, 0},      // deleted: its points wait with the clears
        {16, true, 128, 0, 0},
        {17, false, 128, 0, 128},  // a 4x4 stays, but squares count as clears
        {64, false, 128, 0, 128},
        {65, false, 0, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting);
        Well_Fixture w(8, 8);
        Event_Recorder events;
        w.field.set_events(&events);
        w.field.game_profile.square_bonus = c.setting;
        w.add_landed(block(4, 4), Vec3());
        w.field.score_squares();
        const Score_Record& r = w.field.stats.record;
        EXPECT_EQ(r.squares_4x4.count, 1);
        EXPECT_EQ(r.squares_4x4.points, c.slot_points);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(w.field.clear_points, c.pending_points);
        EXPECT_EQ(w.field.pending_clears, c.pending_points ? 1 : 0);
        EXPECT_EQ(w.field.clear_found, c.deleted ? 1 : 0);
        EXPECT_EQ(events.entries(), std::vector<int32_t>({15}));
        ASSERT_EQ(events.popups.size(), 1u);
        EXPECT_EQ(events.popups[0], "Silver Cube: +128");

        // Found once: the next scan does not score it again.
        w.field.rebuild_grid();
        w.field.score_squares();
        EXPECT_EQ(r.squares_4x4.count, 1);
    }
}

TEST(Scoring, SquareSizes)
{
    struct Size_Case {
        const char* name;
        int w, h;
        int32_t count_4x4, count_4x8, count_8x8;
        int32_t points;
        int32_t sound;
        const char* text;
    };
    const Size_Case cases[] = {
        {"4 x 8", 4, 8, 0, 1, 0, 512, 15, "Gold Cube: +512"},
        {"8 x 4", 8, 4, 0, 1, 0, 512, 15, "Gold Cube: +512"},
        {"8 x 8", 8, 8, 0, 0, 1, 2048, 16, "BIG GOLD Cube: +2048"},
    };
    for (const Size_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture w(8, 8);
        Event_Recorder events;
        w.field.set_events(&events);
        w.field.game_profile.square_bonus = 0;
        w.add_landed(block(c.w, c.h), Vec3());
        w.field.score_squares();
        const Score_Record& r = w.field.stats.record;
        EXPECT_EQ(r.squares_4x4.count, c.count_4x4);
        EXPECT_EQ(r.squares_4x8.count, c.count_4x8);
        EXPECT_EQ(r.squares_8x8.count, c.count_8x8);
        EXPECT_EQ(r.score, c.points);
        EXPECT_EQ(events.entries(), std::vector<int32_t>({c.sound}));
        ASSERT_EQ(events.popups.size(), 1u);
        EXPECT_EQ(events.popups[0], c.text);
    }
}

TEST(Scoring, TheDisplayedScoreClimbsBehindTheScore)
{
    Game_Stats stats;
    stats.record.score = 25;
    std::vector<int32_t> shown;
    for (int i = 0; i < 40; ++i) {
        const int32_t before = stats.displayed_score;
        stats.update_displayed_score(0.02f);
        EXPECT_LE(stats.displayed_score - before, 10);
        EXPECT_LE(stats.displayed_score, stats.record.score);
        if (stats.displayed_score != before)
            shown.push_back(stats.displayed_score);
    }
    EXPECT_EQ(shown, std::vector<int32_t>({10, 20, 25}));
}

TEST(Live_Rank, AgainstTheStoredRecords)
{
    // Stored scores 1000, 990, ..., 10 (best first).
    std::vector<Score_Record> stored(100);
    for (int i = 0; i < 100; ++i) {
        stored[static_cast<size_t>(i)].score = 1000 - 10 * i;
        stored[static_cast<size_t>(i)].set_name(("p" + std::to_string(i)).c_str());
    }
    Game_Stats stats;
    stats.record.set_name("live");

    // A score that has never risen keeps the first place.
    stats.update_live_rank(stored);
    EXPECT_EQ(stats.live_rank, 0);
    std::vector<Live_Ranking_Row> rows = live_ranking_rows(stats, stored);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].live, 1);

    stats.record.score = 845; // beats 840 at index 16, after 850 at index 15
    stats.update_live_rank(stored);
    EXPECT_EQ(stats.live_rank, 16);
    stats.record.score = 855;
    stats.update_live_rank(stored);
    EXPECT_EQ(stats.live_rank, 15);
    rows = live_ranking_rows(stats, stored);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows.front().index, 5); // ranks 6 to 26
    EXPECT_EQ(rows.back().index, 25);
    EXPECT_EQ(rows[10].index, 15);
    EXPECT_EQ(rows[10].live, 1);
    EXPECT_EQ(rows[10].value, 855);
    EXPECT_STREQ(rows[10].name, "live");
    EXPECT_EQ(rows[9].value, 860);
    EXPECT_STREQ(rows[9].name, "p14");
    EXPECT_EQ(rows[11].value, 840); // the records after it keep their own ranks

    // A score below every stored one: rank n, not in the table.
    Game_Stats low;
    low.record.score = 1;
    low.update_live_rank(stored);
    EXPECT_EQ(low.live_rank, 100);
    rows = live_ranking_rows(low, stored);
    ASSERT_EQ(rows.size(), 10u);
    for (const Live_Ranking_Row& row : rows)
        EXPECT_EQ(row.live, 0);

    // No stored record: no table.
    EXPECT_TRUE(live_ranking_rows(stats, {}).empty());
}

TEST(Live_Rank, RaceRecordsAreBeatenByTime)
{
    std::vector<Score_Record> stored(3);
    for (int i = 0; i < 3; ++i) {
        stored[static_cast<size_t>(i)].key.goal = goal_400_cubes;
        stored[static_cast<size_t>(i)].time = 100 + 50 * i;
    }
    Game_Stats stats;
    stats.record.score = 10;
    stats.record.time = 120;
    stats.update_live_rank(stored);
    EXPECT_EQ(stats.live_rank, 1); // the first stored time above the live time
    const std::vector<Live_Ranking_Row> rows = live_ranking_rows(stats, stored);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, 100);
    EXPECT_EQ(rows[1].value, 10); // the live row shows the live record's own rank value
}

TEST(Player_Piece, LockTimerAndLockSound)
{
    Well_Fixture w(10, 5);
    Piece& p = w.add_player({Vec3()}, Vec3(5.0f, 0.0f, 0.0f));
    p.lock_timer = 0.05f;
    p.lock_sound = 1;
    w.field.lock_delay_cap = 0.5f;
    w.field.update_player_piece(0);
    EXPECT_EQ(p.landed, 1);
    EXPECT_NEAR(p.lock_timer, 0.03f, 1e-6f);
    EXPECT_NEAR(p.previous_lock_timer, 0.03f, 1e-6f); // taken before the count, then counted too
    w.field.update_player_piece(0);
    w.field.update_player_piece(0);
    EXPECT_LE(p.lock_timer, 0.0f);
    w.field.update_player_piece(0);
    int locks = 0;
    for (int32_t s : w.events.entries())
        locks += s == sound_lock;
    EXPECT_EQ(locks, 1);

    // Off the floor the lock timer is held at the lock delay.
    Well_Fixture air(10, 5);
    air.field.gravity = 0.0f;
    Piece& q = air.add_player({Vec3()}, Vec3(5.0f, 3.0f, 0.0f));
    air.field.lock_delay_cap = 0.4f;
    air.field.update_player_piece(0);
    EXPECT_EQ(q.landed, 0);
    EXPECT_FLOAT_EQ(q.lock_timer, 0.4f);
}

TEST(Player_Piece, HeldDirectionsRepeat)
{
    Well_Fixture w(10, 5);
    Piece& p = w.add_player({Vec3()}, Vec3(8.0f, 0.0f, 0.0f));
    p.lock_timer = 10.0f;
    w.field.lock_delay_cap = 10.0f;
    w.field.controls[0].slots[repeat_left] = Auto_Repeat_Slot{0.1f, 0.0f}; // left, due now
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {
        w.field.update_player_piece(0);
        xs.push_back(p.position.x);
    }
    EXPECT_EQ(xs.front(), 7.0f);
    // One cell every 0.1 s (five or six steps, as the float timer falls).
    EXPECT_GE(xs.back(), 2.0f);
    EXPECT_LE(xs.back(), 3.0f);
    int repeats = 0;
    for (int32_t s : w.events.entries())
        repeats += s == sound_move_repeat;
    EXPECT_EQ(static_cast<float>(repeats), 8.0f - xs.back());
    // A stopped slot moves nothing.
    w.field.controls[0].slots[repeat_left] = Auto_Repeat_Slot{0.0f, 0.0f};
    const float x = p.position.x;
    for (int i = 0; i < 20; ++i)
        w.field.update_player_piece(0);
    EXPECT_EQ(p.position.x, x);
}
