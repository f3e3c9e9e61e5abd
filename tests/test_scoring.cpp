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

// Twenty-five stored records 2500, 2400, ..., 100 (best first), named p0 to p24. A game ranks
// after every stored record that beats or ties it, from its first frame on (before any
// refresh), and its row is always in the table, with at most ten records above and ten below;
// the records it beats follow it, each one place lower, so none drops out of view.
TEST(Live_Rank, AfterEveryRecordThatBeatsItAndAlwaysInTheTable)
{
    std::vector<Score_Record> stored(25);
    for (int i = 0; i < 25; ++i) {
        stored[static_cast<size_t>(i)].score = 2500 - 100 * i;
        stored[static_cast<size_t>(i)].set_name(("p" + std::to_string(i)).c_str());
    }
    struct Case { int32_t score, rank, first_row, last_row; };
    const Case cases[] = {
        {0, 25, 15, 25},    // a game that has just started: 26th, not 1st
        {100, 25, 15, 25},  // a tie ranks after the stored record
        {101, 24, 14, 25},
        {1650, 9, 0, 19},
        {2500, 1, 0, 11},
        {2501, 0, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Game_Stats stats;
        stats.record.set_name("live");
        stats.record.score = c.score;
        const std::vector<Live_Ranking_Row> before_refresh = live_ranking_rows(stats, stored);
        stats.update_live_rank(stored);
        EXPECT_EQ(stats.live_rank, c.rank);
        const std::vector<Live_Ranking_Row> rows = live_ranking_rows(stats, stored);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.last_row - c.first_row + 1));
        ASSERT_EQ(before_refresh.size(), rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const int32_t place = c.first_row + static_cast<int32_t>(r);
            SCOPED_TRACE(place);
            EXPECT_EQ(rows[r].index, place);
            EXPECT_EQ(before_refresh[r].index, place);
            EXPECT_EQ(before_refresh[r].live, rows[r].live);
            EXPECT_EQ(rows[r].live, place == c.rank ? 1 : 0);
            if (place == c.rank) {
                EXPECT_EQ(rows[r].value, c.score);
                EXPECT_STREQ(rows[r].name, "live");
                continue;
            }
            const int stored_index = place < c.rank ? place : place - 1;
            EXPECT_EQ(rows[r].value, 2500 - 100 * stored_index);
            EXPECT_EQ(std::string(rows[r].name), "p" + std::to_string(stored_index));
        }
    }

    // The rank moves as the score rises, and only then.
    Game_Stats stats;
    stats.update_live_rank(stored);
    EXPECT_EQ(stats.live_rank, 25);
    stats.record.score = 1650;
    stats.update_live_rank(stored);
    EXPECT_EQ(stats.live_rank, 9);
    stats.reset(0);
    EXPECT_EQ(live_ranking_rows(stats, stored).back().live, 1) << "a new game starts at the end again";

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
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].value, 100);
    EXPECT_EQ(rows[1].value, 10); // the live row shows the live record's own rank value
    EXPECT_EQ(rows[1].live, 1);
    EXPECT_EQ(rows[2].value, 150);
    EXPECT_EQ(rows[3].value, 200);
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
