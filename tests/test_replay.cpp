// The replay and the cell log: file images, reading them back, writing and its failures.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "game/Cell_Cache.h"
#include "game/Game_Files.h"
#include "game/Replay.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Events.h"
#include "tests/Test_Files.h"

namespace {

// A key event with every field of its key set, as a replay must keep them.
SDL_Event full_key_event(uint8_t type, int32_t sym)
{
    // Fills the key fields that key_event leaves out (scancode, modifier and unicode) so that the
    // layout test can find each one at its own offset: scancode at +4, sym at +8, mod at +12,
    // unicode at +16 of the event bytes.
    SDL_Event e = key_event(type, sym);
    e.key.keysym.scancode = 42;
    e.key.keysym.mod = KMOD_LSHIFT;
    e.key.keysym.unicode = 0x41;
    return e;
}

// Reads a little-endian 32-bit word. The top byte is cast to uint32_t first, so shifting 0xFF by
// 24 stays in unsigned arithmetic instead of going past a signed int. The caller must keep at + 3
// inside b.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Two events, at ticks 7 and 12. The tick counter is then moved on to 99, which the header stores
// apart from the events' own ticks.
Replay sample_replay()
{
    Replay r;
    r.version = replay_version;
    r.seed = 4321;
    r.rules.set_defaults(3);
    r.rules.goal = 5;
    r.rules.gravity_direction[1] = 0.5f;
    r.tick_counter = 7;
    r.record(full_key_event(SDL_KEYDOWN, SDLK_LEFT));
    r.tick_counter = 12;
    r.record(full_key_event(SDL_KEYUP, SDLK_LEFT));
    r.tick_counter = 99;
    return r;
}

} // namespace

// The image is a 136-byte header followed by 24 bytes per event. The header holds the version at
// 0, the seed at 4, the tick counter at 8, the 96-byte profile at 12 and the event count at 132.
// Each event is a 4-byte tick and then 20 event bytes, so two events give 136 + 48 = 184.
TEST(Replay, FileImageLayout)
{
    const Replay r = sample_replay();
    const std::vector<uint8_t> b = r.file_bytes();
    ASSERT_EQ(b.size(), 136u + 24u * 2u);
    EXPECT_EQ(u32_at(b, 0), 20090305u);
    EXPECT_EQ(u32_at(b, 4), 4321u);
    EXPECT_EQ(u32_at(b, 8), 99u);
    EXPECT_EQ(std::memcmp(b.data() + 12, &r.rules, 96), 0); // the profile as it lies in memory
    EXPECT_EQ(u32_at(b, 12 + 16), 5u);                       // its goal word
    // Bytes 108 to 131, between the profile's end and the count, must be zero.
    for (size_t at = 108; at < 132; ++at)
        EXPECT_EQ(b[at], 0) << at;
    EXPECT_EQ(u32_at(b, 132), 2u);
    // The first event: its tick, then the SDL keyboard event's first 20 bytes.
    EXPECT_EQ(u32_at(b, 136), 7u);
    EXPECT_EQ(b[140], SDL_KEYDOWN);
    EXPECT_EQ(b[140 + 2], SDL_PRESSED);
    EXPECT_EQ(b[140 + 4], 42);
    EXPECT_EQ(u32_at(b, 140 + 8), static_cast<uint32_t>(SDLK_LEFT));
    EXPECT_EQ(u32_at(b, 140 + 12), static_cast<uint32_t>(KMOD_LSHIFT));
    EXPECT_EQ(b[140 + 16], 0x41);
    // The second event starts at 136 + 24 = 160, so its type byte sits at 164.
    EXPECT_EQ(u32_at(b, 160), 12u);
    EXPECT_EQ(b[164], SDL_KEYUP);
}

TEST(Replay, ParsesBackWhatWasRecorded)
{
    const Replay r = sample_replay();
    Replay back;
    ASSERT_TRUE(parse_replay(r.file_bytes(), back));
    EXPECT_EQ(back.version, r.version);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.tick_counter, r.tick_counter);
    EXPECT_EQ(std::memcmp(&back.rules, &r.rules, sizeof(Game_Profile)), 0);
    ASSERT_EQ(back.events.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.events[i].tick, r.events[i].tick);
        EXPECT_EQ(std::memcmp(back.events[i].event, r.events[i].event, 20), 0);
    }
}

TEST(Replay, BadImagesAreRefused)
{
    const std::vector<uint8_t> good = sample_replay().file_bytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Only 100 bytes, which is less than the 136-byte header.
    std::vector<uint8_t> short_header(good.begin(), good.begin() + 100);
    std::vector<uint8_t> cut_event(good.begin(), good.end() - 1);
    std::vector<uint8_t> wrong_count = good;
    // Claims three events while the bytes hold only two.
    wrong_count[132] = 3;
    std::vector<uint8_t> huge_count = good;
    // Byte 135 is the count's top byte, which turns the count of 2 into 0xFF000002. That is far
    // more events than any buffer could hold.
    huge_count[135] = 0xFF;
    const Case cases[] = {
        {"empty", {}}, {"short header", short_header}, {"cut event", cut_event},
        {"count too large", wrong_count}, {"count far too large", huge_count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        Replay out;
        out.seed = 55;
        // A refused image must leave the target untouched (seed still 55) and write something to
        // the error log.
        EXPECT_FALSE(parse_replay(c.bytes, out));
        EXPECT_EQ(out.seed, 55);
        EXPECT_FALSE(log.err.empty());
    }
}

TEST(Replay, EventsOfTypeZeroAreNotRecorded)
{
    Replay r;
    SDL_Event none;
    std::memset(&none, 0, sizeof(none));
    // An event whose type is zero is dropped by record, so events stays empty.
    r.record(none);
    EXPECT_TRUE(r.events.empty());
}

TEST(Replay, SaveWritesOnlyWithEvents)
{
    Memory_Files files;
    Replay empty;
    // Saving with no events counts as success but creates no file.
    EXPECT_TRUE(empty.save(files));
    EXPECT_TRUE(files.files.empty());

    const Replay r = sample_replay();
    EXPECT_TRUE(r.save(files));
    EXPECT_EQ(files.files.at("replay_last.dat"), r.file_bytes());
}

TEST(Replay, SaveIntoADirectoryAndFailures)
{
    Temp_Dir dir;
    const Replay r = sample_replay();
    Directory_Files here(dir.path());
    EXPECT_TRUE(r.save(here));
    EXPECT_EQ(read_bytes(dir.file("replay_last.dat")), r.file_bytes());

    Log_Capture log;
    // The folder does not exist, so the write fails, save returns false, and the file name is
    // logged.
    Directory_Files nowhere(dir.file("no such folder"));
    EXPECT_FALSE(r.save(nowhere));
    EXPECT_EQ(log.err, "\n could not write replay to: replay_last.dat");
}

TEST(Replay, WriteErrorsAreReported)
{
    // A file size limit below the file: creating works, writing fails (as on a full disk). The
    // old file stays and no temporary file is left behind.
    Temp_Dir dir;
    write_bytes(dir.file("replay_last.dat"), {1, 2, 3});
    Directory_Files here(dir.path());
    const std::vector<uint8_t> bytes(1 << 16, 1);
    // SIGXFSZ is ignored so that going over the size limit makes the write fail instead of ending
    // the test process.
    const auto previous_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // 1000 bytes against the 65536 to be written: the file can be created, but the write cannot
    // finish.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = here.write("replay_last.dat", bytes);
    // The limit and the signal are put back straight after the write, before any check, so the
    // following tests run without them.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_signal);
    EXPECT_FALSE(written);
    EXPECT_EQ(read_bytes(dir.file("replay_last.dat")), (std::vector<uint8_t>{1, 2, 3}));
    const std::filesystem::directory_iterator listing(dir.path());
    // A single entry in the folder means the old file is still there and no temporary file is left
    // behind.
    EXPECT_EQ(std::distance(begin(listing), end(listing)), 1);
}

TEST(CellLog, ImageAndParse)
{
    Cell_Cache cache;
    cache.resize(10, 20, 1);
    Cell_Cache_Entry a;
    a.x = 1;
    a.y = 2;
    a.z = 0;
    a.color = 5;
    a.counter = 3;
    Cell_Cache_Entry b = a;
    b.color = 0;
    b.counter = 0x01020304;
    cache.changes = {a, b};
    const std::vector<uint8_t> bytes = cell_log_bytes(cache);
    // A 3-byte header of width, height and depth, then 12 bytes per change: x, y, z and color as
    // single bytes (3 to 6), followed by two 32-bit words. The counter is the second of these
    // words.
    ASSERT_EQ(bytes.size(), 3u + 12u * 2u);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[6], 5);
    EXPECT_EQ(u32_at(bytes, 7), 0u);
    EXPECT_EQ(u32_at(bytes, 11), 3u);
    // The second change starts at 15, and its counter sits 8 bytes in, at 23.
    EXPECT_EQ(u32_at(bytes, 23), 0x01020304u);

    Cell_Log log;
    ASSERT_TRUE(parse_cell_log(bytes, log));
    EXPECT_EQ(log.width, 10);
    EXPECT_EQ(log.height, 20);
    EXPECT_EQ(log.depth, 1);
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[1].counter, 0x01020304u);
    EXPECT_EQ(log.changes[0].color, 5);

    Log_Capture quiet;
    EXPECT_FALSE(parse_cell_log(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), log));
    // Both a cut last entry and a buffer shorter than the 3-byte header are refused.
    EXPECT_FALSE(parse_cell_log({1, 2}, log));
}

TEST(CellLog, SavedOnlyWhenSomethingChanged)
{
    Memory_Files files;
    Cell_Cache cache;
    cache.resize(4, 4, 1);
    EXPECT_TRUE(cache.save_changes(files));
    EXPECT_TRUE(files.files.empty());
    cache.changes.push_back(Cell_Cache_Entry{});
    EXPECT_TRUE(cache.save_changes(files));
    // One default entry gives 3 + 12 = 15 bytes.
    EXPECT_EQ(files.files.at("qm_last_replay.replay").size(), 15u);

    Temp_Dir dir;
    Log_Capture log;
    Directory_Files nowhere(dir.file("missing"));
    EXPECT_FALSE(cache.save_changes(nowhere));
    EXPECT_EQ(log.err, "\n could not write replay to: qm_last_replay.replay");
}
