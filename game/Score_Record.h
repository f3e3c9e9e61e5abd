#pragma once
// Score_Record: the 2,476-byte result of one game. The same bytes are the live record that the
// game fills, an element of the highscore file and the payload of a score upload, so the layout
// is a file and wire format (little-endian, fields back to back).

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "settings/Game_Profile.h"

constexpr uint32_t score_record_version = 20090305;
constexpr int clear_statistics_count = 256;
constexpr int score_name_size = 16;
constexpr int score_comment_size = 256;

// Goals of a game profile (the goal list of the option tables).
enum Game_Goal : int32_t {
    goal_three_minutes = 0,
    goal_ten_minutes = 1,
    goal_marathon = 2,
    goal_400_cubes = 3,
    goal_level_999 = 4,
    goal_score_5000 = 5,
};

// A count and the points earned with it.
struct Score_Count {
    int32_t count;
    int32_t points;
};

struct Score_Record {
    int32_t profile_index;          // 0: profile (0..3) that made the record
    int32_t cubes;                  // 4: cubes removed by clears
    int32_t score;                  // 8
    int32_t lines;                  // 12: lines or planes cleared
    int32_t all_clears;             // 16: times the well was emptied
    int32_t level;                  // 20: pieces that entered the well
    int32_t time;                   // 24: game time in whole seconds
    Score_Count clear_statistics[clear_statistics_count]; // 28: entry k-1: clears of k lines at once
    Score_Count squares_4x4;        // 2076
    Score_Count squares_4x8;        // 2084: 4x8 and 8x4
    Score_Count squares_8x8;        // 2092
    int32_t extra_word1;            // 2100: 0 locally; carried from online lists
    int32_t level_integer;          // 2104
    int32_t minute;                 // 2108: local time at entry, -1 when unset
    int32_t hour;                   // 2112
    int32_t day;                    // 2116
    int32_t month;                  // 2120: 1..12
    int32_t year;                   // 2124
    char name[score_name_size];     // 2128: at most 15 characters and a NUL
    char comment[score_comment_size]; // 2144: at most 255 characters and a NUL
    uint32_t record_version;        // 2400: 20090305
    int32_t entry_time;             // 2404: seconds since 1 January 2008, local time
    uint32_t entry_clock;           // 2408: milliseconds since the program started
    uint32_t volume_serial;         // 2412
    Game_Profile_Key key;           // 2416: the rules the game was played under
    uint32_t online_marker;         // 2472: 0 in a local record

    // Every byte zero, then clear().
    Score_Record();

    // A fresh record: counters 0, dates -1, empty texts, version set, key and stamps 0. The
    // texts are zeroed whole (not only their first byte), so that equal records are equal bytes.
    void clear();

    // What records of one game variant are ranked by: the time for the goals that end at a
    // target (less is better), otherwise the score (more is better).
    int32_t rank_value() const;
    // The time extrapolated to the goal's target (truncated toward zero); 0 when the divisor
    // is 0; the time itself for goals without a target.
    int32_t projected_time() const;
    // True when `a` ranks before `b` (both of one variant).
    static bool ranks_before(const Score_Record& a, const Score_Record& b);
    // True when both records stand for the same result: profile, score, all clears, key, date
    // and entry time equal. Finds a result again after the list was sorted.
    static bool same_entry(const Score_Record& a, const Score_Record& b);

    // The first 15 characters of the text and a NUL; the rest of the field zero.
    void set_name(const char* text);
    // The first 255 characters of the text and a NUL; the rest of the field zero.
    void set_comment(const char* text);
    // Zeroes every byte after the first NUL of the name and the comment, and makes sure both
    // end within their fields (records that came from a file or the network).
    void tidy_texts();
};

// True when the goal of the game is met by the record.
bool goal_reached(const Score_Record& record, int32_t goal);
// True when the goal ends a game at a target (cubes, level or score), where less time is better.
bool is_race_goal(int32_t goal);

// True when the two keys are equal byte for byte.
bool game_profile_equal(const Game_Profile_Key& a, const Game_Profile_Key& b);

static_assert(sizeof(Score_Count) == 8, "score count pair");
static_assert(sizeof(Score_Record) == 2476, "Score_Record is 2,476 bytes");
static_assert(std::is_trivially_copyable_v<Score_Record> && std::is_standard_layout_v<Score_Record>,
              "the score record is a byte image");
static_assert(offsetof(Score_Record, profile_index) == 0 && offsetof(Score_Record, cubes) == 4 &&
                  offsetof(Score_Record, score) == 8 && offsetof(Score_Record, lines) == 12 &&
                  offsetof(Score_Record, all_clears) == 16 && offsetof(Score_Record, level) == 20 &&
                  offsetof(Score_Record, time) == 24 && offsetof(Score_Record, clear_statistics) == 28,
              "Score_Record counters");
static_assert(offsetof(Score_Record, squares_4x4) == 2076 && offsetof(Score_Record, squares_4x8) == 2084 &&
                  offsetof(Score_Record, squares_8x8) == 2092 && offsetof(Score_Record, extra_word1) == 2100 &&
                  offsetof(Score_Record, level_integer) == 2104,
              "Score_Record squares");
static_assert(offsetof(Score_Record, minute) == 2108 && offsetof(Score_Record, hour) == 2112 &&
                  offsetof(Score_Record, day) == 2116 && offsetof(Score_Record, month) == 2120 &&
                  offsetof(Score_Record, year) == 2124 && offsetof(Score_Record, name) == 2128 &&
                  offsetof(Score_Record, comment) == 2144,
              "Score_Record date and texts");
static_assert(offsetof(Score_Record, record_version) == 2400 && offsetof(Score_Record, entry_time) == 2404 &&
                  offsetof(Score_Record, entry_clock) == 2408 && offsetof(Score_Record, volume_serial) == 2412 &&
                  offsetof(Score_Record, key) == 2416 && offsetof(Score_Record, online_marker) == 2472,
              "Score_Record stamps and key");
static_assert(offsetof(Score_Record, key) + offsetof(Game_Profile_Key, goal) == 2416 + 16,
              "the goal is bytes 16..19 of the key");
