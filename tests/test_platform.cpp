// The platform layer: generator, clock, own path, web addresses, file modes, leftovers of saves
// and which files are read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "base/Random.h"
#include "platform/System.h"
#include "tests/Test_Files.h"

TEST(Random, ReferenceSequenceAfterSeedOne)
{
    Random_Generator g;
    g.seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected)
        EXPECT_EQ(g.next(), e);
}

TEST(Random, InstancesShareNoState)
{
    // The game's generator and the music's are two instances: drawing from one never moves
    // the other.
    Random_Generator game(1);
    Random_Generator music(99);
    music.next();
    EXPECT_EQ(game.next(), 41);
}

TEST(Random, ValuesStayInRange)
{
    Random_Generator g(12345);
    for (int i = 0; i < 100000; ++i) {
        const int v = g.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, random_max);
    }
}

// Seeds mixed from clock readings a second apart (as starts a few seconds apart read the
// clock): the first draw falls into each third of its range about as often as chance says,
// where a raw reading moves it by only about 3 per second.
TEST(Random, MixedSeedsOfNearbyReadingsSpreadTheFirstDraw)
{
    const uint64_t start = 1765000000ull * 1000000000ull;
    struct Case { const char* name; uint64_t step; };
    const Case cases[] = {{"a second apart", 1000000000ull}, {"a millisecond apart", 1000000ull}, {"one apart", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int thirds[3] = {0, 0, 0};
        for (uint64_t i = 0; i < 300; ++i) {
            Random_Generator g(mixed_seed(start + i * c.step));
            ++thirds[g.next() * 3 / (random_max + 1)];
        }
        for (int count : thirds) { // 100 expected; beyond 65..135 is far outside chance
            EXPECT_GT(count, 65);
            EXPECT_LT(count, 135);
        }
    }
    EXPECT_EQ(mixed_seed(start), mixed_seed(start));
}

TEST(Clock, TheWallClockInNanosecondsIsTodaysAndMoves)
{
    const uint64_t a = platform::wall_clock_ns();
    int64_t seconds = 0;
    ASSERT_TRUE(platform::wall_clock_seconds(seconds));
    EXPECT_NEAR(static_cast<double>(a / 1000000000ull), static_cast<double>(seconds), 2.0);
    uint64_t b = platform::wall_clock_ns();
    for (int i = 0; i < 1000 && b == a; ++i)
        b = platform::wall_clock_ns();
    EXPECT_NE(a, b);
}

TEST(Clock, CountsFromTheStartAndNeverStepsBack)
{
    const uint32_t a = platform::clock_ms();
    EXPECT_LT(a, 24u * 3600u * 1000u); // counts from the program's start, not the epoch
    EXPECT_GE(platform::clock_ms(), a);
}

TEST(Clock, HeldClocksAreTheRealOnesUnlessReplaced)
{
    // What the program holds by default: the monotonic clock and the wall clock.
    const platform::Clocks clocks;
    const uint32_t a = platform::clock_ms();
    const uint32_t held = clocks.ms();
    EXPECT_GE(held, a);
    EXPECT_LE(held, platform::clock_ms());
    int64_t held_seconds = 0, real_seconds = 0;
    ASSERT_TRUE(clocks.wall_seconds(held_seconds));
    ASSERT_TRUE(platform::wall_clock_seconds(real_seconds));
    EXPECT_NEAR(static_cast<double>(held_seconds), static_cast<double>(real_seconds), 2.0);
}

TEST(System, OwnPathIsThisExecutable)
{
    const std::string path = platform::own_executable_path(nullptr);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    EXPECT_NE(path.find("test_base"), std::string::npos);
}

TEST(System, OpenUrlOnlyPassesWebAddresses)
{
    std::vector<std::string> opened;
    platform::set_open_url_handler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const struct { const char* url; bool ok; } cases[] = {
        {"http://example.org/", true},
        {"https://example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"http://a b", false},
        {"https://x/\n", false},
        {"HTTP://upper.case/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(platform::open_url(c.url), c.ok);
    }
    platform::set_open_url_handler(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/", "https://example.org/a?b=c"}));
}

TEST(Files, ModeOfAWrittenFile)
{
    Temp_Dir dir;
    const std::string path = dir.path() + "/file";
    unsigned mode = 0;
    EXPECT_FALSE(platform::file_mode(path, mode));
    const char bytes[] = "abc";
    ASSERT_TRUE(platform::write_file_atomic(path, bytes, 3, 0750));
    ASSERT_TRUE(platform::file_mode(path, mode));
    EXPECT_EQ(mode, 0750u);
}

TEST(Files, ReadsWholeFilesAndPositionedRanges)
{
    Temp_Dir dir;
    const std::string path = dir.path() + "/file";
    write_text(path, "0123456789");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::read_file(path, bytes));
    EXPECT_EQ(bytes, bytes_of("0123456789"));

    platform::Read_File file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(file.size(), 10u);
    char part[4] = {};
    ASSERT_TRUE(file.read_at(6, part, 4));
    EXPECT_EQ(std::string(part, 4), "6789");
    EXPECT_FALSE(file.read_at(7, part, 4)); // runs past the end
    EXPECT_FALSE(file.read_at(100, part, 1));
    EXPECT_TRUE(file.read_at(10, part, 0));

    write_text(dir.path() + "/empty", "");
    EXPECT_TRUE(platform::read_file(dir.path() + "/empty", bytes));
    EXPECT_TRUE(bytes.empty());
    // A folder or a missing file is no file to read.
    EXPECT_FALSE(platform::read_file(dir.path(), bytes));
    EXPECT_FALSE(platform::file_readable(dir.path()));
    EXPECT_FALSE(platform::read_file(dir.path() + "/none", bytes));
    EXPECT_FALSE(file.open(dir.path() + "/none"));
    EXPECT_FALSE(file.is_open());
}

// Only exactly the program's own temporary files of the one file go: a killed save's leftover.
TEST(Files, StaleTemporariesAreRemovedAndNothingElse)
{
    enum Kind { plain, folder, link, locked, other_owner };
    struct Case {
        const char* name;
        Kind kind;
        bool removed;
    };
    const Case cases[] = {
        {"quillmarn.dat.tmpAb3dE9", plain, true},
        {"quillmarn.dat.tmp000000", plain, true},
        {"quillmarn.dat.tmpAb3dE", plain, false},    // five letters
        {"quillmarn.dat.tmpAb3dE9x", plain, false},  // seven
        {"quillmarn.dat.tmpAb-dE9", plain, false},   // not a letter or digit
        {"quillmarn.dat.tmp\xE4" "b3dE9", plain, false}, // nor is a Latin-1 letter
        {"quillmarn.dat.TMPAb3dE9", plain, false},
        {"quillmarn.dat.tmp", plain, false},
        {"quillmarn.dat", plain, false},
        {"quillmarn.dat.bad", plain, false},
        {"xquillmarn.dat.tmpAb3dE9", plain, false},
        {"uillmarn.dat.tmpAb3dE9", plain, false},
        {"other.dat.tmpAb3dE9", plain, false},
        {"quillmarn.dat.tmpF0lder", folder, false},
        {"quillmarn.dat.tmpL1nked", link, false},    // the link and its target stay
        {"quillmarn.dat.tmpSav1ng", locked, false},  // a save of another run, still going on
        {"quillmarn.dat.tmp0thers", other_owner, false},
    };
    Temp_Dir dir;
    write_text(dir.file("target"), "target");
    std::vector<int> locks;
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        switch (c.kind) {
        case folder:
            std::filesystem::create_directory(path);
            break;
        case link:
            std::filesystem::create_symlink(dir.file("target"), path);
            break;
        default:
            write_text(path, c.name);
        }
        if (c.kind == locked) {
            locks.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
        }
        if (c.kind == other_owner && chown(path.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0)
            std::filesystem::remove(path); // only root may give a file away: that case is left out
    }

    EXPECT_EQ(platform::remove_stale_temporaries(dir.file("quillmarn.dat")), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.kind == other_owner && !std::filesystem::exists(path))
            continue;
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path)), !c.removed);
        if (!c.removed && (c.kind == plain || c.kind == locked || c.kind == other_owner)) {
            EXPECT_EQ(read_bytes(path), bytes_of(c.name));
        }
    }
    EXPECT_EQ(read_bytes(dir.file("target")), bytes_of("target"));
    for (int fd : locks)
        close(fd);

    // A name with no folder is looked for in the working folder; a missing folder has none.
    write_text(dir.file("settings.tmpAAAAAA"), "x");
    {
        Scoped_Cwd cwd(dir.path());
        EXPECT_EQ(platform::remove_stale_temporaries("settings"), 1);
    }
    EXPECT_EQ(platform::remove_stale_temporaries(dir.file("none/quillmarn.dat")), 0);
}

// The temporary file of a save that still runs is not a leftover: its save holds it locked.
TEST(Files, ATemporaryFileIsNotStaleWhileItsSaveRuns)
{
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat");
    auto temporaries = [&dir] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            count += entry.path().filename().string().rfind("quillmarn.dat.tmp", 0) == 0 ? 1 : 0;
        return count;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A write past the size limit stops the child in the middle of its save.
        struct sigaction stop {};
        stop.sa_handler = [](int) { raise(SIGSTOP); };
        sigaction(SIGXFSZ, &stop, nullptr);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(2);
        const std::vector<char> bytes(5000, 'x');
        _exit(platform::write_file_atomic(path, bytes.data(), bytes.size(), 0600) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended with " << status;
    EXPECT_EQ(temporaries(), 1);
    EXPECT_EQ(platform::remove_stale_temporaries(path), 0);
    EXPECT_EQ(temporaries(), 1);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed: " << status;
    EXPECT_EQ(temporaries(), 0) << "the failed save removed its own";
    EXPECT_FALSE(platform::file_exists(path));
}

// The lock of a run: held by one holder at a time (each holder opens the file anew, as another
// copy of the program does), free again once its holder is gone; a link at its path is not
// followed, so nothing is made or locked where it points.
TEST(Files, ARunLockHasOneHolderAndFollowsNoLink)
{
    using Result = platform::File_Lock::Result;
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat.lock");
    {
        platform::File_Lock first;
        EXPECT_EQ(first.take(path), Result::taken);
        platform::File_Lock second;
        EXPECT_EQ(second.take(path), Result::held_elsewhere);
    }
    platform::File_Lock again;
    EXPECT_EQ(again.take(path), Result::taken);

    const std::string planted = dir.file("highscore.dat.lock");
    std::filesystem::create_symlink(dir.file("elsewhere"), planted);
    platform::File_Lock linked;
    EXPECT_EQ(linked.take(planted), Result::failed);
    EXPECT_FALSE(platform::file_exists(dir.file("elsewhere")));
}

TEST(Files, MoveAsideTakesTheFirstFreeBadName)
{
    Temp_Dir dir;
    const std::string path = dir.file("highscore.dat");
    write_text(dir.file("highscore.dat.bad"), "first");
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("highscore.dat.bad1")); // a link counts too
    write_text(path, "third");
    EXPECT_EQ(platform::move_aside_as_bad(path), path + ".bad2");
    EXPECT_FALSE(platform::file_exists(path));
    EXPECT_EQ(read_bytes(path + ".bad"), bytes_of("first"));
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".bad1"));
    EXPECT_EQ(read_bytes(path + ".bad2"), bytes_of("third"));

    write_text(path, "fourth");
    EXPECT_EQ(platform::move_aside_as_bad(path), path + ".bad3");
    EXPECT_EQ(read_bytes(path + ".bad3"), bytes_of("fourth"));
    EXPECT_EQ(platform::move_aside_as_bad(path), "") << "nothing there to move";

    // All hundred names taken: the file stays where it is.
    write_text(path, "last");
    for (int n = 4; n < 100; ++n)
        write_text(path + ".bad" + std::to_string(n), "");
    EXPECT_EQ(platform::move_aside_as_bad(path), "");
    EXPECT_EQ(read_bytes(path), bytes_of("last"));
}

TEST(Files, ANamedPipeIsNoFileToReadAndNothingWaitsForIt)
{
    Temp_Dir dir;
    const std::string pipe = dir.file("music.pak");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Each check runs on a thread; one that waits for a writer is let go by opening the pipe for
    // writing, and fails.
    const auto without_waiting = [&pipe](const std::function<bool()>& check) {
        auto result = std::async(std::launch::async, check);
        if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return result.get() ? "read" : "refused";
        const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        result.wait();
        if (writer >= 0)
            close(writer);
        return "waited";
    };
    std::vector<uint8_t> bytes;
    platform::Read_File file;
    EXPECT_STREQ(without_waiting([&] { return platform::file_readable(pipe); }), "refused");
    EXPECT_STREQ(without_waiting([&] { return file.open(pipe); }), "refused");
    EXPECT_STREQ(without_waiting([&] { return platform::read_file(pipe, bytes); }), "refused");
    testing::internal::CaptureStderr();
    EXPECT_STREQ(without_waiting([&] { return Data_Archive().open(pipe); }), "refused");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not open archive file"), std::string::npos);
}
