// The platform layer: generator, clock, own path, web addresses and file modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/System.h"
#include "tests/Test_Files.h"

TEST(Random, ReferenceSequenceAfterSeedOne)
{
    platform::Random_Generator g;
    g.seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected)
        EXPECT_EQ(g.next(), e);
}

TEST(Random, InstancesShareNoState)
{
    // The game's generator and the music's are two instances: drawing from one never moves
    // the other.
    platform::Random_Generator game(1);
    platform::Random_Generator music(99);
    music.next();
    EXPECT_EQ(game.next(), 41);
}

TEST(Random, ValuesStayInRange)
{
    platform::Random_Generator g(12345);
    for (int i = 0; i < 100000; ++i) {
        const int v = g.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, platform::random_max);
    }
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
