// The score record: clearing, ranking, the projected time, identity and the text fields.
#include "game/Score_Record.h"

#include <cmath>
#include <cstring>

#include "base/Shared_Helpers.h"

Score_Record::Score_Record()
{
    // Zeroes every byte of the object, padding included, before clear() sets the fields, so the
    // byte image has no leftover bytes.
    std::memset(this, 0, sizeof(*this));
    clear();
}

void Score_Record::clear()
{
    profile_index = 0;
    cubes = score = lines = all_clears = level = time = 0;
    for (Score_Count& c : clear_statistics)
        c = Score_Count{0, 0};
    squares_4x4 = squares_4x8 = squares_8x8 = Score_Count{0, 0};
    extra_word1 = 0;
    level_integer = 0;
    // -1 marks the date as unset; a zero would look like a real day.
    minute = hour = day = month = year = -1;
    std::memset(name, 0, sizeof(name));
    std::memset(comment, 0, sizeof(comment));
    record_version = score_record_version;
    entry_time = 0;
    entry_clock = 0;
    volume_serial = 0;
    // The key is zeroed by bytes because game_profile_equal compares it with memcmp.
    std::memset(&key, 0, sizeof(key));
    online_marker = 0;
}

bool is_race_goal(int32_t goal)
{
    return goal == goal_400_cubes || goal == goal_level_999 || goal == goal_score_5000;
}

int32_t Score_Record::rank_value() const
{
    // For the three race goals the time is ranked, otherwise the score; ranks_before uses the same
    // choice.
    return is_race_goal(key.goal) ? time : score;
}

namespace {

// The time scaled to the target, truncated toward zero; records from a file or the network may
// hold any values, so the result is kept within the range of the field.
int32_t project(int32_t time, int32_t divisor, double target)
{
    if (divisor == 0)
        return 0;
    // Example: time 120 with 30 lines toward a target of 40 gives 120 / 30 * 40 = 160.
    const double t = std::trunc(static_cast<double>(time) / divisor * target);
    // Anything at or beyond either limit is clamped, so only values strictly inside the int32
    // range reach the cast.
    if (!(t > -2147483648.0))
        return INT32_MIN;
    if (!(t < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(t);
}

} // namespace

int32_t Score_Record::projected_time() const
{
    switch (key.goal) {
    case goal_400_cubes:
        return project(time, lines, 40.0);
    case goal_level_999:
        return project(time, level, 999.0);
    case goal_score_5000:
        return project(time, score, 5000.0);
    default:
        return time;
    }
}

bool Score_Record::ranks_before(const Score_Record& a, const Score_Record& b)
{
    // Only a's goal chooses the rule; both records are expected to share one variant.
    if (is_race_goal(a.key.goal))
        return a.time < b.time;
    return a.score > b.score;
}

bool Score_Record::same_entry(const Score_Record& a, const Score_Record& b)
{
    return a.profile_index == b.profile_index && a.score == b.score && a.all_clears == b.all_clears &&
           game_profile_equal(a.key, b.key) && a.minute == b.minute && a.hour == b.hour && a.day == b.day &&
           a.month == b.month && a.year == b.year && a.entry_time == b.entry_time;
}

namespace {

void tidy_text(char* field, size_t size)
{
    // The last byte is forced to NUL so that strlen stops inside the field even when the record's
    // text has no terminator.
    field[size - 1] = '\0';
    const size_t n = std::strlen(field);
    // Zeroes from the NUL to the end: "Bob" in 16 bytes clears bytes 3 to 15.
    std::memset(field + n, 0, size - n);
}

} // namespace

void Score_Record::set_name(const char* text)
{
    set_text_field(name, text);
}

void Score_Record::set_comment(const char* text)
{
    set_text_field(comment, text);
}

void Score_Record::tidy_texts()
{
    tidy_text(name, sizeof(name));
    tidy_text(comment, sizeof(comment));
}

bool goal_reached(const Score_Record& record, int32_t goal)
{
    switch (goal) {
    case goal_three_minutes:
        // The time is in whole seconds, so 180 is three minutes and 600 is ten.
        return record.time >= 180;
    case goal_ten_minutes:
        return record.time >= 600;
    case goal_400_cubes:
        return record.cubes >= 400;
    case goal_level_999:
        return record.level >= 999;
    case goal_score_5000:
        return record.score >= 5000;
    // Returning false means that no time or count ends the game.
    default: // the marathon and unknown goals: play until the well overflows
        return false;
    }
}

bool game_profile_equal(const Game_Profile_Key& a, const Game_Profile_Key& b)
{
    // A byte compare, so keys count as equal only when their padding bytes match too; clear()
    // zeroes the key for this reason.
    return std::memcmp(&a, &b, sizeof(Game_Profile_Key)) == 0;
}
