// The online services against the test score server on 127.0.0.1: an upload checked field by
// field on the server's side, online lists merged into the stored highscores and kept across a
// restart, the version and update checks; a table of server faults, each ending in a logged
// reason within the time limit with nothing stored lost; https; the reply decoders on small
// fixtures of every limit.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "settings/Profiles_And_Settings.h"
#include "online/Highscore_List.h"
#include "online/Online_Scores.h"
#include "online/Update_Check.h"
#include "platform/System.h"
#include "base/Image.h"
#include "tests/Log_Capture.h"
#include "tests/Score_Server.h"
#include "tests/Test_Files.h"

namespace {

// Little-endian replies built by hand.
struct Bytes {
    // Holds the reply in the order it is built; each helper appends to it and returns the same
    // builder, so calls chain.
    std::vector<uint8_t> b;
    // Appends v as four bytes, lowest first: 0x01020304 becomes 04 03 02 01, the order the
    // decoders read.
    Bytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Signed words reuse the same bytes by reinterpretation, so -1 is written as FF FF FF FF.
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    // Appends raw characters with no count or terminator; the uncounted description of the update
    // reply and hand-made short fields use it.
    Bytes& text(const std::string& t)
    {
        b.insert(b.end(), t.begin(), t.end());
        return *this;
    }
    // Length-prefixed text: a four-byte count, then the bytes, so "hi" adds 02 00 00 00 'h' 'i'.
    Bytes& counted(const std::string& t) { return u32(static_cast<uint32_t>(t.size())).text(t); }
};

// One list entry: the 13 words from `first` upwards, then name, comment, pairs and squares.
Bytes& entry(Bytes& out, int32_t first, const std::string& name, const std::string& comment,
             const std::vector<std::array<int32_t, 3>>& pairs = {}, const std::string& squares = "")
{
    // The 13 words count up from first, so a field's place can be read off its value: with first
    // 400 the fifth word is 404 and the thirteenth is 412.
    for (int32_t w = 0; w < 13; ++w)
        out.i32(first + w);
    // The pair count is taken from pairs.size(), so it always matches the pairs that follow unless
    // a test writes the words by hand.
    out.counted(name).counted(comment).i32(static_cast<int32_t>(pairs.size()));
    // Each pair is three words; the decoding tests read them as an index into clear_statistics,
    // then its count and its points.
    for (const auto& p : pairs)
        out.i32(p[0]).i32(p[1]).i32(p[2]);
    // For one entry with a three-letter name, a two-letter comment, one pair and no squares this
    // is 52 + 7 + 6 + 4 + 12 + 4 = 85 bytes; with the 12-byte header it gives the 97 checked in
    // the limits test.
    return out.counted(squares);
}

// Copies the whole object, padding and any bytes after the texts' terminators included, so
// comparing these bytes compares records exactly as they lie in memory.
std::vector<uint8_t> record_bytes(const Score_Record& r)
{
    std::vector<uint8_t> out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

// Reads a whole file, such as one the test server wrote about a request, as text.
std::string text_of(const std::string& path)
{
    const std::vector<uint8_t> b = read_bytes(path);
    return std::string(b.begin(), b.end());
}

// The game's JPEG encoder, for tests that compare what the real upload path sends.
Avatar_Encoder real_encoder() { return encode_jpeg_to_memory; }

// A highscore list in a folder of its own with the settings of player 1 ("Ann").
class Online : public testing::Test {
protected:
    // Each test gets its own folder, so the highscore files of one test never reach another.
    Temp_Dir dir;
    // Declared before list, so it is destroyed after it: the list is handed these settings by
    // reference.
    std::unique_ptr<Profiles_And_Settings> settings = std::make_unique<Profiles_And_Settings>();
    Random_Generator jingle_random; // no jingle player: never drawn from
    std::unique_ptr<Highscore_List> list;

    // Profile 1 is made current and given a name and an e-mail, which the upload sends and
    // own_record relies on.
    void SetUp() override
    {
        settings->set_defaults();
        settings->current_profile_index = 1;
        std::strcpy(settings->current_profile().online.name, "Ann");
        std::strcpy(settings->current_profile().online.email, "ann@example.org");
        open_list();
    }
    void open_list()
    {
        // The old list is destroyed first, which saves it, so the new list reads what the old one
        // wrote.
        list.reset();
        list = std::make_unique<Highscore_List>(*settings, nullptr, jingle_random, dir.file("highscore.dat"),
                                                dir.file("highscore.html"));
    }
    // The key of the current game variant; online lists are stored and merged per key.
    Game_Profile_Key variant() { return settings->current_profile().current_game_profile().key(); }

    // The player's own record, as the list stores it after a game.
    Score_Record own_record(int32_t score)
    {
        // online_marker keeps its default, which count_marker(0) counts as a local record in the
        // tests below.
        Score_Record r;
        r.profile_index = 1;
        r.score = score;
        r.time = 95;
        r.lines = 12;
        r.hour = 9;
        r.minute = 5;
        r.set_name("Ann");
        r.set_comment("well played");
        // The key ties the record to the current variant, which the upload sends and the merge
        // compares.
        r.key = variant();
        return r;
    }
    // Counts stored records by online marker: 0 for local ones in these tests, the server's marker
    // for downloaded ones.
    size_t count_marker(uint32_t marker) const
    {
        size_t n = 0;
        for (const Score_Record& r : list->stored)
            n += r.online_marker == marker ? 1 : 0;
        return n;
    }
};

} // namespace

// Pins the check value for edge inputs: a zero score with an empty name, hour and minute of -1,
// and a name at the 15-character limit.
TEST(Online_Values, CheckValueTable)
{
    struct Case {
        int32_t score;
        const char* name;
        int32_t hour, minute, mc;
    };
    const Case cases[] = {
        {0, "", 0, 0, 120},         {0, "", -1, -1, 115},           {1234, "Ann", 9, 5, -209},
        {5000, "ABCDEFGHIJKLMNO", 23, 59, -6681}, {99999, "Richard", 12, 30, -1706},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Score_Record r;
        r.score = c.score;
        r.set_name(c.name);
        r.hour = c.hour;
        r.minute = c.minute;
        EXPECT_EQ(upload_check_value(r), c.mc);
    }
}

TEST(Online_Values, ProfileForUploadTakesTheJpegOnlyWhenSmallEnough)
{
    auto profile = std::make_unique<Profile_online>();
    // Every byte is set to 0x5A, so any byte the function rewrites stands out against the
    // original.
    std::memset(profile.get(), 0x5A, sizeof *profile);
    const std::vector<uint8_t> original = [&] {
        std::vector<uint8_t> b(sizeof *profile);
        std::memcpy(b.data(), profile.get(), b.size());
        return b;
    }();
    // Builds an encoder that writes size bytes of 0xEE and returns ok, so each case chooses the
    // JPEG length and the outcome.
    auto encoder_of = [](size_t size, bool ok) {
        return [size, ok](const uint8_t*, std::vector<uint8_t>& jpeg) {
            jpeg.assign(size, 0xEE);
            return ok;
        };
    };
    {
        SCOPED_TRACE("small JPEG");
        // With an 883-byte JPEG the output is 50725 bytes: the original bytes up to 36, the JPEG
        // length as a word at 36, the original bytes 40 to 1573, the JPEG from 1573 and zeros to
        // the end.
        const std::vector<uint8_t> out = profile_for_upload(*profile, encoder_of(883, true));
        ASSERT_EQ(out.size(), 50725u);
        uint32_t size = 0;
        std::memcpy(&size, out.data() + 36, 4);
        EXPECT_EQ(size, 883u);
        EXPECT_EQ(out[1573], 0xEE);
        EXPECT_EQ(out[1573 + 882], 0xEE);
        for (size_t i = 1573 + 883; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0) << i;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + 36, original.begin()));
        EXPECT_TRUE(std::equal(out.begin() + 40, out.begin() + 1573, original.begin() + 40));
    }
    {
        SCOPED_TRACE("JPEG of half the pixels or more");
        // A JPEG of avatar_jpeg_limit bytes is not taken: the length word becomes 0 and the raw
        // pixels go out as they are.
        const std::vector<uint8_t> out = profile_for_upload(*profile, encoder_of(avatar_jpeg_limit, true));
        uint32_t size = 1;
        std::memcpy(&size, out.data() + 36, 4);
        EXPECT_EQ(size, 0u);
        EXPECT_TRUE(std::equal(out.begin() + 40, out.end(), original.begin() + 40)) << "the raw pixels stay";
    }
    {
        SCOPED_TRACE("encoder fails");
        // A failed encoding gives back the profile's bytes unchanged, length word included.
        EXPECT_EQ(profile_for_upload(*profile, encoder_of(10, false)), original);
    }
}

TEST_F(Online, UploadArrivesFieldByFieldAndTheListComesBackMerged)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    // A picture in the avatar, and leftovers after the texts' ends that must not go out.
    for (size_t i = 0; i < sizeof settings->current_profile().online.avatar; ++i)
        settings->current_profile().online.avatar[i] = static_cast<uint8_t>(i * 7 / 384);
    Score_Record local = own_record(1234);
    // Bytes after the name's and the comment's terminators; the server must receive the record
    // without them, as the comparison with tidy below shows.
    local.name[10] = 'x';
    local.comment[200] = 'y';
    list->stored.push_back(local);

    // The upload works on a copy, so the record in the list stays as stored.
    Score_Record sent = local;
    Log_Capture log;
    // Each click is a session of its own, with its own time budget.
    Server_Session click(server.server());
    ASSERT_TRUE(upload_score_record(sent, *list, *settings, real_encoder(), click)) << log.err;
    ASSERT_EQ(server.uploads(), 1);
    EXPECT_EQ(text_of(server.file("upload-1/verdict")), "ok\n");
    const std::string fields = text_of(server.file("upload-1/fields"));
    // The server's field list gives each field's name and size: a 33-byte score_md5, and mc of 4
    // characters.
    EXPECT_NE(fields.find("score_md5 33\nscore "), std::string::npos) << fields;
    EXPECT_NE(fields.find("\nmc 4\nsubmit 4\n"), std::string::npos) << fields; // "-209"

    Score_Record tidy = local;
    tidy.tidy_texts();
    // tidy_texts clears what follows the texts' ends; record_bytes compares every byte, so any
    // leftover would fail here.
    EXPECT_EQ(read_bytes(server.file("upload-1/score")), record_bytes(tidy));
    EXPECT_EQ(read_bytes(server.file("upload-1/profile")),
              profile_for_upload(settings->current_profile().online, real_encoder()));
    EXPECT_EQ(list->upload_result, "score saved");
    EXPECT_NE(log.out.find("\nscore upload result code:0"), std::string::npos);

    // The server's list of the variant now holds the record; it was fetched after the upload.
    ASSERT_EQ(list->stored.size(), 2u);
    // Entries of the test server's list carry marker 7, so exactly one such entry shows the list
    // was fetched and merged after the upload.
    EXPECT_EQ(count_marker(7), 1u);
    const Score_Record& online = list->stored[1];
    EXPECT_EQ(online.score, 1234);
    EXPECT_STREQ(online.name, "Ann");
    EXPECT_STREQ(online.comment, "well played");
    EXPECT_TRUE(game_profile_equal(online.key, variant()));
    // Downloaded records belong to no local profile.
    EXPECT_EQ(online.profile_index, 0);
    EXPECT_EQ(list->shown.size(), 2u) << "the shown list was rebuilt";
}

TEST_F(Online, OnlyTheCurrentProfilesOwnLocalRecordsAreUploaded)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    // One record of profile 2 while profile 1 is current, and one carrying a server marker: both
    // must be refused before anything is sent.
    Score_Record other_profile = own_record(10);
    other_profile.profile_index = 2;
    Score_Record downloaded = own_record(20);
    downloaded.online_marker = 7;
    for (Score_Record* r : {&other_profile, &downloaded}) {
        Log_Capture log;
        Server_Session click(server.server());
        EXPECT_FALSE(upload_score_record(*r, *list, *settings, real_encoder(), click));
        EXPECT_NE(log.err.find("only the current profile's own scores"), std::string::npos);
    }
    EXPECT_EQ(server.uploads(), 0);
    // The server writes list-requests only on a list request, so its absence shows no request
    // reached it.
    EXPECT_FALSE(std::filesystem::exists(server.file("list-requests"))) << "nothing was sent at all";
}

TEST_F(Online, DownloadingTwiceKeepsOneCopyAndLocalRecordsAndSurvivesARestart)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Bytes reply;
    // The header: a zero word, a count of two entries and marker 9.
    reply.u32(0).u32(2).i32(9);
    entry(reply, 500, "Bob", "first");
    entry(reply, 400, "Cy", "second", {{0, 3, 30}, {255, 1, 2}}, std::string(30, '\x01'));
    server.serve("list.bin", reply.b);
    list->stored.push_back(own_record(77));
    // Same variant and marker as the server's list, so the merge must replace it rather than keep
    // it beside the new entries.
    Score_Record stale = own_record(1);
    stale.online_marker = 9; // an entry of an older copy of the same list
    list->stored.push_back(stale);

    // Two refreshes with the same reply: the variant's list is replaced each time, so afterwards
    // it holds the two server entries once.
    for (int i = 0; i < 2; ++i) {
        Server_Session click(server.server());
        ASSERT_TRUE(download_online_scores(*list, variant(), click));
    }
    EXPECT_EQ(count_marker(9), 2u);
    EXPECT_EQ(count_marker(0), 1u) << "the local record stays";
    // Each list request leaves 112 characters and a line end on the server, once per refresh.
    EXPECT_EQ(text_of(server.file("list-requests")).size(), 2 * (112 + 1)) << "the 56 key bytes, twice";

    list.reset(); // saves, as the program does when it ends
    // Reading the saved file back gives the local record and the two server entries.
    open_list();
    ASSERT_EQ(list->stored.size(), 3u);
    std::vector<std::string> names;
    for (const Score_Record& r : list->stored)
        names.push_back(r.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    for (const Score_Record& r : list->stored)
        if (std::string(r.name) == "Cy") {
            EXPECT_EQ(r.score, 400);
            EXPECT_EQ(r.cubes, 404) << "cubes is the fifth word";
            EXPECT_EQ(r.minute, 412);
            // The pair {255, 1, 2} set the points of index 255 to 2; the 30 bytes of 0x01 make the
            // squares word 0x01010101, read little-endian from the first four.
            EXPECT_EQ(r.clear_statistics[255].points, 2);
            EXPECT_EQ(r.squares_8x8.points, 0x01010101);
        }
}

// Each case feeds one reply into a vector that already holds one record; a refused reply must
// leave only that record, so decoding is all or nothing even when earlier entries were good.
TEST(Online_Decoder, LimitsOfTheOnlineList)
{
    // The header is a zero word, the entry count and the list's marker.
    auto header = [](uint32_t n, int32_t marker) {
        Bytes b;
        b.u32(0).u32(n).i32(marker);
        return b;
    };
    Bytes good = header(1, 3);
    entry(good, 1, "Ann", "hi", {{4, 5, 6}});
    ASSERT_EQ(good.b.size(), 97u);
    Bytes two = header(2, 3);
    entry(two, 1, "Ann", "hi");
    entry(two, 1, "Bob", "ho");
    // The decoder takes at most 100 entries, and it refuses marker 0 even for an empty list.
    Bytes count_0 = header(0, 3), count_101 = header(101, 3), marker_0 = header(1, 0);
    for (int i = 0; i < 101; ++i)
        entry(count_101, 1, "A", "");
    entry(marker_0, 1, "A", "");
    // After the 13 words, a name length of -1.
    Bytes negative = header(1, 3);
    for (int w = 0; w < 13; ++w)
        negative.i32(0);
    negative.i32(-1);
    // A name length of 40 with only three bytes following.
    Bytes past_end = header(1, 3);
    for (int w = 0; w < 13; ++w)
        past_end.i32(0);
    past_end.i32(40).text("Ann");
    Bytes pair_256 = header(1, 3), pair_minus = header(1, 3);
    entry(pair_256, 1, "A", "", {{256, 1, 1}});
    entry(pair_minus, 1, "A", "", {{-1, 1, 1}});
    // Two good entries with the final byte dropped: the first entry would decode, but the whole
    // reply is refused.
    Bytes second_cut = two;
    second_cut.b.resize(second_cut.b.size() - 1);
    // A pair count near the 32-bit maximum with nothing after it; the case expects a refusal.
    Bytes huge_pairs = header(1, 3);
    for (int w = 0; w < 13; ++w)
        huge_pairs.i32(0);
    huge_pairs.counted("").counted("").i32(0x7FFFFFFF);

    // header(-1, 3) stores -1 as the unsigned count 0xFFFFFFFF.
    Bytes count_minus = header(-1, 3), empty_marker_0 = header(0, 0);
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
        bool valid;
        size_t entries;
    };
    const Case cases[] = {
        {"one entry", good.b, true, 1},
        {"two entries", two.b, true, 2},
        {"count 0: an empty list", count_0.b, true, 0},
        {"count 0 with marker 0", empty_marker_0.b, false, 0},
        {"count -1", count_minus.b, false, 0},
        {"count 101", count_101.b, false, 0},
        {"marker 0", marker_0.b, false, 0},
        {"negative name length", negative.b, false, 0},
        {"name without an end", past_end.b, false, 0},
        {"pair index 256", pair_256.b, false, 0},
        {"pair index -1", pair_minus.b, false, 0},
        {"second entry cut", second_cut.b, false, 0},
        {"pair count past the end", huge_pairs.b, false, 0},
        {"header only", header(1, 3).b, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        std::vector<Score_Record> out(1); // what was there stays
        EXPECT_EQ(decode_online_score_list(c.reply.data(), c.reply.size(), out), c.valid);
        ASSERT_EQ(out.size(), 1 + c.entries);
        if (!c.valid) {
            // Every refusal logs a reason.
            EXPECT_FALSE(log.err.empty());
        }
        // Decoded entries take the list's marker from the header.
        for (size_t i = 1; i < out.size(); ++i)
            EXPECT_EQ(out[i].online_marker, 3u);
    }
}

TEST(Online_Decoder, NamesAndCommentsLoseTheirControlBytes)
{
    Bytes reply;
    reply.u32(0).u32(1).i32(5);
    // Escape, the byte 0x9B, CR, LF and BEL are dropped while 0xE4 stays, so only control bytes go
    // and other high bytes survive.
    entry(reply, 10, "\x1b[31mEve\x9b", "gg\r\n\x07 w\xe4ll");
    std::vector<Score_Record> out;
    ASSERT_TRUE(decode_online_score_list(reply.b.data(), reply.b.size(), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_STREQ(out[0].name, "[31mEve");
    EXPECT_STREQ(out[0].comment, "gg w\xe4ll");
    // The name is seven characters; byte 8 is zero too, so nothing of the raw input remains past
    // the end.
    EXPECT_EQ(out[0].name[8], 0) << "no bytes after the end";
}

TEST(Online_Decoder, LongNamesAreCutAndSkippedWhole)
{
    Bytes reply;
    reply.u32(0).u32(2).i32(5);
    // A 20-character name is cut to 15 and a 300-character comment to 255; the rest of each is
    // skipped, so the pair and the next entry are read from the right place.
    entry(reply, 10, "ABCDEFGHIJKLMNOPQRST", std::string(300, 'c') + "\0tail", {{1, 2, 3}});
    entry(reply, 20, "Next", "");
    std::vector<Score_Record> out;
    ASSERT_TRUE(decode_online_score_list(reply.b.data(), reply.b.size(), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::string(out[0].name), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(std::strlen(out[0].comment), 255u);
    EXPECT_EQ(out[0].clear_statistics[1].count, 2);
    EXPECT_EQ(out[0].key.width, 0) << "the key waits for the merge";
    EXPECT_EQ(std::string(out[1].name), "Next");
    EXPECT_EQ(out[1].score, 20);
    // The next entry's first word is 20, so its thirteenth, the minute, is 32, which shows the cut
    // fields were skipped whole.
    EXPECT_EQ(out[1].minute, 32);
}

TEST(Online_Update, UpdateReplyTable)
{
    // The update reply: a zero word, the version, the description length L1 and its L1 bytes, then
    // the full and patch links as counted texts.
    auto reply = [](uint32_t l1, const std::string& t1, const std::string& full, const std::string& patch) {
        Bytes b;
        b.u32(0).u32(20090401).u32(l1).text(t1).counted(full).counted(patch);
        return b.b;
    };
    const std::string good_link = "http://127.0.0.1/full.zip";
    // eleven is one byte short of the fixed 12-byte start; twelve holds that start with L1 0 but
    // no links.
    std::vector<uint8_t> eleven(11, 0), twelve = Bytes().u32(0).u32(20090401).u32(0).b;
    std::vector<uint8_t> cut_in_link = reply(2, "hi", good_link, "");
    // 12 + 2 + 4 + 5 keeps the start, the two description bytes, the link's count and 5 of its
    // bytes.
    cut_in_link.resize(12 + 2 + 4 + 5);
    // L1 of 0xFFFFFFF8 with only 8 bytes after it, so the 32-bit offset plus length wraps around;
    // the case expects a refusal.
    std::vector<uint8_t> wraps = Bytes().u32(0).u32(20090401).u32(0xFFFFFFF8u).text("abcdefgh").b;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t version;
        bool flag;
        std::string description, full;
    };
    const Case cases[] = {
        {"11 bytes", eleven, 1, false, "old", "http://old"},
        {"12 bytes, L1 0", twelve, 20090401, false, "old", "http://old"},
        {"L1 1025", reply(1025, std::string(1025, 'a'), "", ""), 20090401, false, "old", "http://old"},
        {"complete, empty", reply(0, "", "", ""), 20090401, true, "", ""},
        {"normal", reply(2, "hi", good_link, "https://x/p"), 20090401, true, "hi", good_link},
        {"cut in the link", cut_in_link, 20090401, false, "old", "http://old"},
        {"link 257", reply(0, "", "http://" + std::string(250, 'a'), ""), 20090401, false, "old", "http://old"},
        {"file link", reply(0, "", "file:///etc/passwd", ""), 20090401, false, "old", "http://old"},
        {"length wraps", wraps, 20090401, false, "old", "http://old"},
        {"control bytes", reply(10, "a\x1b[2J\x07" "b\nc\x85", "", ""), 20090401, true, "a[2Jbc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply starts from known old values, so each case shows which fields the callback
        // changed: under 12 bytes none, from 12 bytes the version, and the rest only for a whole
        // valid reply.
        Update_Check_Reply r;
        r.latest_version = 1;
        r.description = "old";
        r.full_update_link = "http://old";
        r.update_info_present = 1;
        updatecheck_callback(c.bytes.data(), c.bytes.size(), r);
        EXPECT_EQ(r.latest_version, c.version);
        // Under 12 bytes the flag keeps its old 1; otherwise it is set only for a valid reply.
        EXPECT_EQ(r.update_info_present != 0, c.flag || c.bytes.size() < 12);
        EXPECT_EQ(r.description, c.description);
        EXPECT_EQ(r.full_update_link, c.full);
    }
}

TEST(Online_Update, VersionFileAgainstTheServer)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    struct Case {
        const char* body;
        float latest;
    };
    // The body is read as a float, whose steps are 2 at this size, so odd versions come back as an
    // even neighbour; leading spaces and trailing text are passed over, and empty, non-numeric or
    // out-of-range bodies give the same value as the first case while the read still succeeds.
    const Case cases[] = {
        {"20090305", 20090304.0f}, {"20090306\n", 20090306.0f}, {"", 20090304.0f},
        {"abc", 20090304.0f},      {" 20100101 and more", 20100100.0f}, {"1e99", 20090304.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.serve("version.txt", bytes_of(c.body));
        float latest = 0.0f;
        Server_Session click(server.server());
        ASSERT_TRUE(get_latest_version(latest, click));
        EXPECT_EQ(latest, c.latest);
    }
    // The value of those failed bodies is not above the game's own version, so they offer no
    // update.
    EXPECT_FALSE(20090304.0f > own_version_as_float) << "the own version offers nothing";
    EXPECT_TRUE(20090306.0f > own_version_as_float);

    Online_Server closed = server.server();
    // Nothing listens on port 1 of the loopback address, so the connection is refused.
    closed.base = "http://127.0.0.1:1";
    float untouched = 5.0f;
    Log_Capture log;
    Server_Session click(closed);
    EXPECT_FALSE(get_latest_version(untouched, click));
    // A failed read leaves latest as it was.
    EXPECT_EQ(untouched, 5.0f);
    EXPECT_NE(log.err.find("version check error"), std::string::npos);
}

TEST(Online_Update, CheckForUpdateAndALaterFailure)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Update_Check_Reply reply;
    Server_Session click(server.server());
    ASSERT_TRUE(check_for_update(reply, click)) << reply.error;
    // The server writes "ok" when it got the version and submit fields it expects.
    EXPECT_EQ(text_of(server.file("update-requests")), "ok\n") << "qm_version and submit as sent";
    EXPECT_EQ(reply.latest_version, 20090401u);
    EXPECT_EQ(reply.description, "Version 20090401 is out.<br>It plays faster.");
    EXPECT_EQ(reply.full_update_link, server.server().base + "/full.zip");
    EXPECT_EQ(reply.patch_link, server.server().base + "/patch.zip");

    // After a 500 the check fails and clears the flag, yet keeps the links of the earlier success.
    server.set_mode("500");
    Server_Session later(server.server());
    EXPECT_FALSE(check_for_update(reply, later)) << "an earlier success does not count";
    EXPECT_EQ(reply.update_info_present, 0);
    EXPECT_NE(reply.error.find("500"), std::string::npos) << reply.error;
    EXPECT_EQ(reply.full_update_link, server.server().base + "/full.zip") << "the links stay";
}

// Every request against every fault: it fails within the time limit with a logged reason and
// leaves what is stored as it was.
TEST_F(Online, ServerFaultsEndInAMessageWithinTheLimitAndLoseNothing)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    list->stored.push_back(own_record(300));
    Score_Record online = own_record(200);
    online.online_marker = 7;
    list->stored.push_back(online);
    // The stored records' raw bytes, to show later that a failing click changed nothing.
    const std::vector<uint8_t> before = [&] {
        std::vector<uint8_t> b;
        for (const Score_Record& r : list->stored) {
            const std::vector<uint8_t> one = record_bytes(r);
            b.insert(b.end(), one.begin(), one.end());
        }
        return b;
    }();
    const Online_Server s = server.server();
    Online_Server refused = s;
    refused.base = "http://127.0.0.1:1";

    struct Case {
        const char* mode;
        bool version_file_ok; // a version file served whole but meaningless still counts as read
        // What the player reads of the update check's failure: a sentence of the game's own;
        // the library's words of the click's failure are in the log (null: not checked).
        const char* update_failure;
        const char* logged;
    };
    const Case cases[] = {
        {"refused", false, "the score server could not be reached", "Couldn't connect to server"},
        {"hang", false, "the score server did not answer in time", "Timeout was reached"},
        {"slow", false, "the score server did not answer in time", "Timeout was reached"},
        {"404", false, "the score server answered with an error (HTTP status 404)", nullptr},
        {"500", false, "the score server answered with an error (HTTP status 500)", nullptr},
        {"garbage", true, "the update reply is damaged", nullptr},
        {"cut", false, "the connection to the score server failed", nullptr},
        {"long", false, "the score server's reply was too long", nullptr},
        {"noend", true, "the update reply is damaged", nullptr},
        {"scheme", true, "a link of the update reply is not a web address", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string mode = c.mode;
        server.set_mode(mode);
        // "refused" needs a base no server listens on; every other mode is served by the test
        // server.
        const Online_Server& target = mode == "refused" ? refused : s;
        // Only the update reply is wrong in "scheme": the list is good and merges.
        const bool list_ok = mode == "scheme";
        // In these modes the upload's own reply is still acceptable, so only the later requests
        // show the fault.
        const bool upload_ok = mode == "noend" || mode == "scheme" || mode == "garbage";
        // A value that a failed upload must leave in place.
        list->upload_result = "before";
        Log_Capture log;
        const auto start = std::chrono::steady_clock::now();

        // Four clicks, each a session of its own.
        Score_Record r = own_record(300);
        // Four sessions, so one click giving up does not stop the others from trying.
        Server_Session upload_click(target), refresh_click(target), version_click(target), update_click(target);
        const bool uploaded = upload_score_record(r, *list, *settings, real_encoder(), upload_click);
        const bool downloaded = download_online_scores(*list, variant(), refresh_click);
        float latest = own_version_as_float;
        const bool version = get_latest_version(latest, version_click);
        Update_Check_Reply update;
        const bool checked = check_for_update(update, update_click);

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Four clicks, each ending at the 2 s limit at most.
        EXPECT_LT(seconds, 4 * 2.0 + 5.0);
        EXPECT_EQ(uploaded, upload_ok);
        if (!upload_ok) {
            EXPECT_EQ(list->upload_result, "before") << "no error page as the server's result";
        }
        EXPECT_EQ(downloaded, list_ok);
        EXPECT_EQ(version, c.version_file_ok);
        // latest starts at the own version and must not rise above it.
        EXPECT_FALSE(latest > own_version_as_float) << "no update is offered";
        EXPECT_FALSE(checked);
        EXPECT_TRUE(update.full_update_link.empty());
        EXPECT_EQ(update.error, c.update_failure);
        if (c.logged) {
            EXPECT_NE(log.err.find(c.logged), std::string::npos) << log.err;
        }
        if (!list_ok) {
            EXPECT_NE(log.err.find("online highscore list"), std::string::npos) << log.err;
        }
        EXPECT_NE(log.err.find("update check"), std::string::npos) << log.err;
        EXPECT_EQ(count_marker(0), 1u) << "the local record stays";
        // In "scheme" the list merged, so the stored bytes differ from the snapshot as expected.
        if (list_ok)
            continue;
        std::vector<uint8_t> now;
        for (const Score_Record& rec : list->stored) {
            const std::vector<uint8_t> one = record_bytes(rec);
            now.insert(now.end(), one.begin(), one.end());
        }
        EXPECT_EQ(now, before) << "the stored records are untouched";
    }
}

// An upload is one click: its requests end together within the click's time, and after one got no
// answer the list is not asked for (the server answered with an error: it is).
TEST_F(Online, OneClickWaitsOnceAndAsksNoMoreOfAServerThatGaveNoAnswer)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Online_Server refused = server.server();
    refused.base = "http://127.0.0.1:1";
    struct Case {
        const char* mode;
        bool list_asked;
    };
    // Where no answer arrives (mute, hang, trickle, refused) the session gives up; 404 is an
    // answer, so the list request still goes out.
    const Case cases[] = {{"mute", false}, {"hang", false}, {"trickle", false}, {"refused", false}, {"404", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        server.set_mode(c.mode);
        const Online_Server target = std::string(c.mode) == "refused" ? refused : server.server();
        Score_Record r = own_record(300);
        Log_Capture log;
        const auto start = std::chrono::steady_clock::now();
        Server_Session click(target);
        EXPECT_FALSE(upload_score_record(r, *list, *settings, real_encoder(), click));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The whole click, upload and list request together, stays within one timeout plus a
        // second.
        EXPECT_LT(seconds, target.timeout_ms / 1000.0 + 1.0) << "one wait for the whole click";
        EXPECT_EQ(click.given_up(), !c.list_asked);
        EXPECT_EQ(log.err.find("online highscore list") != std::string::npos, c.list_asked) << log.err;
    }
    // The list of the 404 click reached the server; no other did.
    EXPECT_EQ(text_of(server.file("list-requests")).size(), 112u + 1u);
}

TEST_F(Online, ARequestAfterTheClicksTimeIsNotSent)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Online_Server quick = server.server();
    // A 1 ms budget followed by 20 ms of sleep leaves no time at all.
    quick.timeout_ms = 1;
    Server_Session click(quick);
    usleep(20000);
    EXPECT_EQ(click.time_left_ms(), 0);
    EXPECT_FALSE(click.may_send());
    Log_Capture log;
    EXPECT_FALSE(download_online_scores(*list, variant(), click));
    EXPECT_NE(log.err.find("the time for this action is up"), std::string::npos) << log.err;
    EXPECT_FALSE(std::filesystem::exists(server.file("list-requests"))) << "nothing was sent";
}

// A server that numbers its list anew at every refresh: the variant keeps one list, local records
// and other variants' lists stay.
TEST_F(Online, AVariantKeepsOneListHoweverTheServerMarksIt)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Bytes reply;
    reply.u32(0).u32(2).i32(9);
    entry(reply, 500, "Bob", "first");
    entry(reply, 400, "Cy", "second");
    server.serve("list.bin", reply.b);
    // In this mode the server gives its list a new marker at every refresh, so merging by marker
    // alone would pile up copies.
    server.set_mode("newmarker");
    list->stored.push_back(own_record(77));
    Score_Record elsewhere = own_record(66);
    // A different width makes a different variant key, so this entry must survive every refresh.
    elsewhere.key.width += 1; // another variant's online entry
    elsewhere.online_marker = 3;
    list->stored.push_back(elsewhere);

    std::vector<uint32_t> markers;
    for (int i = 0; i < 5; ++i) {
        Server_Session click(server.server());
        ASSERT_TRUE(download_online_scores(*list, variant(), click));
        size_t variant_entries = 0;
        for (const Score_Record& r : list->stored)
            if (r.online_marker != 0 && game_profile_equal(r.key, variant())) {
                ++variant_entries;
                markers.push_back(r.online_marker);
            }
        // After every refresh the variant holds exactly the two server entries.
        EXPECT_EQ(variant_entries, 2u);
    }
    EXPECT_EQ(std::set<uint32_t>(markers.begin(), markers.end()).size(), 5u) << "a new marker each time";
    // One local record, the other variant's entry and the two current entries.
    EXPECT_EQ(list->stored.size(), 4u);
    EXPECT_EQ(count_marker(0), 1u);
    EXPECT_EQ(count_marker(3), 1u) << "the other variant's list stays";
    list.reset();
    // The saved file: a 12-byte start and 2476 bytes for each of the four records.
    EXPECT_EQ(std::filesystem::file_size(dir.file("highscore.dat")), 12u + 4u * 2476u);
}

TEST_F(Online, HttpsWorksAndItsCertificateIsChecked)
{
    // true starts the server with https; its certificate is made with openssl, and the test is
    // skipped when that fails.
    Score_Server server(true);
    if (!server.running())
        GTEST_SKIP() << "openssl could not make a certificate";
    Score_Record r = own_record(55);
    Server_Session click(server.server());
    ASSERT_TRUE(upload_score_record(r, *list, *settings, real_encoder(), click));
    EXPECT_EQ(text_of(server.file("upload-1/verdict")), "ok\n");
    EXPECT_EQ(count_marker(7), 1u);
    float latest = 0.0f;
    Server_Session version_click(server.server());
    EXPECT_TRUE(get_latest_version(latest, version_click));

    Online_Server unknown_authority = server.server();
    // Without the test's certificate authority the server's certificate cannot be verified, so the
    // request fails and the session gives up.
    unknown_authority.ca_file.clear();
    Log_Capture log;
    Server_Session untrusted(unknown_authority);
    EXPECT_FALSE(get_latest_version(latest, untrusted)) << "the certificate is not trusted blindly";
    EXPECT_TRUE(untrusted.given_up()) << "no answer came through";
}

TEST(Online_Values, ServerAddressFromTheEnvironment)
{
    // Saved and restored, so later tests see the environment as it was.
    const std::string saved = platform::environment_value(server_environment_variable);
    struct Case {
        const char* value;
        const char* base;
    };
    // Only http and https addresses are taken, with a trailing slash removed; any other value, or
    // none, falls back to the default.
    const Case cases[] = {
        {"", default_server_address},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://scores.example/", "https://scores.example"},
        {"ftp://127.0.0.1", default_server_address},
        {"127.0.0.1:80", default_server_address},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        platform::set_environment(server_environment_variable, c.value);
        Log_Capture log;
        EXPECT_EQ(Online_Server::from_environment().base, c.base);
    }
    platform::set_environment(server_environment_variable, saved);
    // The upload path is appended to the base address.
    EXPECT_EQ(Online_Server().url(score_upload_path),
              std::string(default_server_address) + "/savescore_quillmarn_alpha09.php");

    // The wait of a click may only be shortened.
    const std::string saved_wait = platform::environment_value(server_wait_environment_variable);
    struct Wait_Case {
        const char* value;
        long timeout_ms;
    };
    // Values from 1 to 15000 are taken as milliseconds; larger ones are cut to 15000, and zero,
    // negative or non-numeric values give the default of 15000.
    const Wait_Case waits[] = {{"", 15000},       {"3000", 3000}, {"1", 1},         {"15000", 15000},
                               {"15001", 15000}, {"0", 15000},   {"-5", 15000},    {"3s", 15000}};
    for (const Wait_Case& c : waits) {
        SCOPED_TRACE(c.value);
        platform::set_environment(server_wait_environment_variable, c.value);
        Log_Capture log;
        EXPECT_EQ(Online_Server::from_environment().timeout_ms, c.timeout_ms);
    }
    platform::set_environment(server_wait_environment_variable, saved_wait);
}

TEST(Online_Values, UploadResultTextAfterFourBytesUpToANul)
{
    struct Case {
        std::string reply;
        bool taken;
        const char* text;
    };
    // The text starts after four bytes, so four or fewer leave the old text; it ends at the first
    // NUL, and control bytes such as escape, BEL, CR, LF, DEL and 0x9B are dropped while 0xFC
    // stays.
    const Case cases[] = {
        {"", false, "old"},
        {std::string("\0\0\0\0", 4), false, "old"},
        {std::string("\0\0\0\0x", 5), true, "x"},
        {std::string("abcdscore saved\0junk", 20), true, "score saved"},
        {std::string("\0\0\0\0\x1b]0;owned\x07\x1b[2Jsaved\x9b\r\n\x7f \xfc", 29), true, "]0;owned[2Jsaved \xfc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.size());
        std::string text = "old";
        EXPECT_EQ(upload_result_text(bytes_of(c.reply), text), c.taken);
        EXPECT_EQ(text, c.text);
    }
}

// A server whose queue of connections is full drops the connection request: the connect limit
// ends the wait, well before the overall limit.
TEST(Online_Values, ConnectLimitEndsAConnectionThatNeverOpens)
{
    // A listening socket that never accepts.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    // Backlog 0 keeps the queue as short as it can be; bind took port 0, so getsockname reads back
    // the port the system chose.
    ASSERT_EQ(listen(listener, 0), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Fill the queue (it holds one more than the backlog) with connections nobody accepts.
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, so connect returns at once; three exceed the queue, and the later requests
        // stay pending.
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(s);
    }
    // 200 ms for the fillers' handshakes to settle before the measured connection.
    usleep(200000);

    Online_Server server;
    server.base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // A 1 s connect limit under a 30 s overall limit; ending well under 10 s shows the connect
    // limit ended the wait.
    server.connect_timeout_ms = 1000;
    server.timeout_ms = 30000;
    float latest = 0.0f;
    Log_Capture log;
    const auto start = std::chrono::steady_clock::now();
    Server_Session click(server);
    EXPECT_FALSE(get_latest_version(latest, click));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0) << "the connect limit, not the overall one";
    EXPECT_NE(log.err.find("version check error"), std::string::npos);
    for (int s : fillers)
        close(s);
    close(listener);
}

// Replies damaged at random (bytes changed, ends cut) are refused or decoded within their limits;
// under the sanitizers no byte outside a reply is read.
TEST(Online_Decoder, DamagedRepliesStayWithinTheirLimits)
{
    // A valid two-entry list with marker 4 and a valid update reply are the starting points of the
    // damage.
    Bytes list;
    list.u32(0).u32(2).i32(4);
    entry(list, 1, "Ann", "hi", {{3, 1, 2}}, std::string(24, 'q'));
    entry(list, 9, "Bob", std::string(40, 'c'));
    Bytes update;
    // counted("text") writes both the L1 word and the description, the same layout as the reply
    // table's.
    update.u32(0).u32(20090401).counted("text").counted("http://a/full").counted("https://a/patch");
    // A fixed seed makes every run damage the same bytes, so a failure repeats.
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) {
        const std::vector<uint8_t>& good = round % 2 ? list.b : update.b;
        std::vector<uint8_t> damaged = good;
        // One to four bytes are changed, one in four to 0xFF, which makes huge or negative lengths
        // likely.
        for (uint32_t n = random() % 4 + 1; n > 0; --n)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random() % 4 == 0 ? 0xFF : random());
        // One round in three is also cut to a random length from 0 to the whole size.
        damaged.resize(random() % 3 == 0 ? random() % (damaged.size() + 1) : damaged.size());
        const std::vector<uint8_t> exact(damaged.begin(), damaged.end()); // no spare capacity
        Log_Capture quiet;
        if (round % 2) {
            std::vector<Score_Record> out;
            if (decode_online_score_list(exact.data(), exact.size(), out)) {
                // Whatever a damaged list decodes to keeps the limits: at most 100 entries, with
                // terminated name and comment.
                ASSERT_LE(out.size(), 100u);
                for (const Score_Record& r : out) {
                    ASSERT_EQ(r.name[15], 0);
                    ASSERT_EQ(r.comment[255], 0);
                }
            }
        } else {
            Update_Check_Reply reply;
            updatecheck_callback(exact.data(), exact.size(), reply);
            // A reply taken as valid keeps its description within 1024 bytes and any link a web
            // address.
            if (reply.update_info_present) {
                ASSERT_LE(reply.description.size(), 1024u);
                ASSERT_TRUE(reply.full_update_link.empty() || platform::is_web_address(reply.full_update_link));
                ASSERT_TRUE(reply.patch_link.empty() || platform::is_web_address(reply.patch_link));
            }
        }
    }
}
