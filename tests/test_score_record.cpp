// The score record: its byte image, ranking, projection, identity and texts; goals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/Score_Record.h"

namespace {

// Copies the record's whole object image, padding included, so the tests below can check every
// byte of it and not only its named fields.
std::vector<uint8_t> bytes_of(const Score_Record& r)
{
    std::vector<uint8_t> out(sizeof(r));
    std::memcpy(out.data(), &r, sizeof(r));
    return out;
}

// Reads four bytes at offset at as a little-endian 32-bit value. The top byte is cast to uint32_t
// before its shift because a promoted int shifted left by 24 would overflow when that byte is 0x80
// or more. For example, bytes FF FF FF FF give 0xFFFFFFFF.
uint32_t word_at(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

} // namespace

// Sets a field in several parts of the record, then clear() must reset all of them. The whole
// 2476-byte image is checked: zeros, five all-ones words at 2108 to 2127, zeros, four fixed bytes
// at 2400, then zeros to the end.
TEST(Score_Record, ClearedRecordImage)
{
    Score_Record r;
    r.score = 77;
    r.set_name("Somebody");
    r.key.goal = 3;
    r.online_marker = 9;
    r.clear_statistics[255].count = 4;
    r.clear();
    const std::vector<uint8_t> b = bytes_of(r);
    ASSERT_EQ(b.size(), 2476u);
    for (size_t at = 0; at < 2108; ++at)
        ASSERT_EQ(b[at], 0) << at;
    for (size_t at = 2108; at < 2128; at += 4)
        EXPECT_EQ(word_at(b, at), 0xFFFFFFFFu) << at;
    for (size_t at = 2128; at < 2400; ++at)
        ASSERT_EQ(b[at], 0) << at; // the whole texts, not only their first byte
    EXPECT_EQ(b[2400], 0xc1);
    EXPECT_EQ(b[2401], 0x8d);
    EXPECT_EQ(b[2402], 0x32);
    EXPECT_EQ(b[2403], 0x01);
    for (size_t at = 2404; at < 2476; ++at)
        ASSERT_EQ(b[at], 0) << at;
}

// Goals 0 and 2 rank by score; goals 3, 4 and 5 rank by time. Worked projections: level 999 gives
// 100 × 999 / 300 = 333; score 5000 gives 100 × 5000 / 3000 = 166.67, cut to 166. A zero count of
// lines or score projects 0 rather than dividing by zero. The last case expects the projection to
// stop at INT32_MAX where 2000000000 × 5000 does not fit.
TEST(Score_Record, RankValueAndProjectedTime)
{
    struct Case {
        const char* name;
        int32_t goal, time, lines, level, score;
        int32_t rank, projected;
    };
    const Case cases[] = {
        {"3 minutes ranks by score", 0, 100, 10, 50, 1234, 1234, 100},
        {"marathon ranks by score", 2, 100, 10, 50, 1234, 1234, 100},
        {"400 cubes: by time, lines extrapolated", 3, 100, 10, 50, 1234, 100, 400},
        {"400 cubes without lines", 3, 100, 0, 50, 1234, 100, 0},
        {"level 999", 4, 100, 10, 300, 1234, 100, 333},
        {"score 5000, truncated", 5, 100, 10, 50, 3000, 100, 166},
        {"score 5000 without score", 5, 100, 10, 50, 0, 100, 0},
        {"too large for the field", 5, 2000000000, 0, 0, 1, 2000000000, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Score_Record r;
        r.key.goal = c.goal;
        r.time = c.time;
        r.lines = c.lines;
        r.level = c.level;
        r.score = c.score;
        EXPECT_EQ(r.rank_value(), c.rank);
        EXPECT_EQ(r.projected_time(), c.projected);
    }
}

// a has the lower score and the shorter time, so the same pair orders the opposite way once goal 4
// switches the comparison from score to time.
TEST(Score_Record, RanksBeforeByTimeOrScore)
{
    Score_Record a, b;
    a.score = 10;
    b.score = 20;
    a.time = 50;
    b.time = 60;
    EXPECT_TRUE(Score_Record::ranks_before(b, a)); // more score first
    a.key.goal = b.key.goal = 4;
    EXPECT_TRUE(Score_Record::ranks_before(a, b)); // less time first
}

TEST(Score_Record, SameEntry)
{
    Score_Record a;
    a.profile_index = 1;
    a.score = 500;
    a.minute = 3;
    a.hour = 4;
    a.day = 5;
    a.month = 6;
    a.year = 2009;
    a.entry_time = 1000;
    a.key.width = 10;

    // b differs from a only in its comment, entry clock and volume serial, and still counts as the
    // same entry; each change listed below instead makes it a different entry.
    Score_Record b = a;
    b.set_comment("another comment");
    b.entry_clock = 99;
    b.volume_serial = 1234;
    EXPECT_TRUE(Score_Record::same_entry(a, b));

    struct Change {
        const char* name;
        void (*apply)(Score_Record&);
    };
    const Change changes[] = {
        {"entry time", [](Score_Record& r) { r.entry_time += 1; }},
        {"score", [](Score_Record& r) { r.score += 1; }},
        {"all clears", [](Score_Record& r) { r.all_clears += 1; }},
        {"profile", [](Score_Record& r) { r.profile_index = 2; }},
        {"key", [](Score_Record& r) { r.key.goal = 5; }},
        {"minute", [](Score_Record& r) { r.minute = 4; }},
        {"year", [](Score_Record& r) { r.year = 2010; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Score_Record d = a;
        c.apply(d);
        EXPECT_FALSE(Score_Record::same_entry(a, d));
    }
}

// The name keeps at most 15 characters plus its NUL, and the comment at most 255.
TEST(Score_Record, TextsAreCutAndTidied)
{
    Score_Record r;
    r.set_name("Twentycharacterslong");
    EXPECT_EQ(std::string(r.name), "Twentycharacter");
    EXPECT_EQ(r.name[15], '\0');
    r.set_comment(std::string(300, 'c').c_str());
    EXPECT_EQ(std::string(r.comment), std::string(255, 'c'));

    // A record from outside: no NUL at all in the name, rubbish after the comment's NUL.
    std::memset(r.name, 'x', sizeof(r.name));
    std::memcpy(r.comment, "hi\0zzzz", 7);
    // tidy_texts puts a NUL at the name's last byte and zeroes every comment byte after the first
    // NUL, so the checks below find no stray bytes.
    r.tidy_texts();
    EXPECT_EQ(std::string(r.name), std::string(15, 'x'));
    EXPECT_EQ(std::string(r.comment), "hi");
    for (size_t i = 2; i < sizeof(r.comment); ++i)
        ASSERT_EQ(r.comment[i], '\0');
}

// Each goal is met from its threshold on: goal 0 at time 180, goal 1 at 600, goal 3 at 400 cubes,
// goal 4 at level 999 and goal 5 at score 5000. Goal 2 and goals outside 0 to 5 are never met,
// even with every counter at 1000000.
TEST(Goals, BoundaryValues)
{
    struct Case {
        int32_t goal;
        int32_t time, cubes, level, score;
        bool met;
    };
    const Case cases[] = {
        {0, 179, 0, 0, 0, false}, {0, 180, 0, 0, 0, true},
        {1, 599, 0, 0, 0, false}, {1, 600, 0, 0, 0, true},
        {2, 1000000, 1000000, 1000000, 1000000, false},
        {3, 0, 399, 0, 0, false}, {3, 0, 400, 0, 0, true},
        {4, 0, 0, 998, 0, false}, {4, 0, 0, 999, 0, true},
        {5, 0, 0, 0, 4999, false}, {5, 0, 0, 0, 5000, true},
        {-1, 1000000, 1000000, 1000000, 1000000, false},
        {6, 1000000, 1000000, 1000000, 1000000, false},
        {1000, 1000000, 1000000, 1000000, 1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal " << c.goal);
        Score_Record r;
        r.time = c.time;
        r.cubes = c.cubes;
        r.level = c.level;
        r.score = c.score;
        EXPECT_EQ(goal_reached(r, c.goal), c.met);
    }
}
