// The platform layer: generator, clock, own path, web addresses, file modes and which files are
// read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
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

TEST(Random, GameAndMusicGeneratorsAreIndependent)
{
    platform::game_random().seed(1);
    platform::music_random().seed(99);
    platform::music_random().next();
    EXPECT_EQ(platform::game_random().next(), 41);
    EXPECT_NE(&platform::game_random(), &platform::music_random());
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

TEST(Clock, InjectableSource)
{
    uint32_t fake = 1000;
    platform::set_clock_ms_source([&] { return fake; });
    EXPECT_EQ(platform::clock_ms(), 1000u);
    fake += 20;
    EXPECT_EQ(platform::clock_ms(), 1020u);
    platform::set_clock_ms_source(nullptr);
    const uint32_t a = platform::clock_ms();
    EXPECT_LT(a, 24u * 3600u * 1000u); // counts from the program's start, not the epoch
    EXPECT_GE(platform::clock_ms(), a);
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
