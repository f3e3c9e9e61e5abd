// The real program under Xvfb with music archives whose playlists name song files made to hold
// its loop. Serial: it compares the program's start and frame pace with those of a start with the
// game's own music, which other programs drawing at the same time would disturb.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/Display_Check.h"
#include "tests/Frame_Watch.h"
#include "tests/Measured_Program.h"
#include "tests/Program_Runner.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

std::string playlist_text(const std::vector<std::string>& songs)
{
    std::string text = "<music>";
    for (const std::string& song : songs)
        text += "<song fname='" + song + "'/>";
    return text + "</music>";
}

std::vector<std::string> repeated(const std::string& song, size_t count)
{
    return std::vector<std::string>(count, song);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Music archives whose playlists name song files made to hold the game's loop: false page heads,
// megabytes of nothing after a song's headers, a song that never sounds listed thousands of
// times, thousands of files that are no songs before a good one. Against the game's own music:
// the first song starts within half a second as late, frames keep coming (no gap over 0.2 s),
// the peak memory stays within 64 MiB, and where a good song is listed it is the one that plays.
TEST(Damaged_Music_Program, SongFilesHoldNeitherTheLoopNorTheMusic)
{
    if (!display_for_test())
        return;
    const std::vector<uint8_t> good = read_bytes(std::string(QM_SOURCE_DIR) + "/data/music/floating.ogg");
    const std::vector<uint8_t> headers = ogg_header_pages(good);
    const std::vector<uint8_t> false_heads = with_false_page_heads(headers, 2u << 20);
    std::vector<std::string> junk;
    for (int i = 0; i < 5000; ++i)
        junk.push_back("junk/" + std::to_string(i) + ".ogg");
    std::vector<std::string> big;
    for (int i = 0; i < 4; ++i)
        big.push_back("big" + std::to_string(i) + ".ogg");
    std::vector<std::string> missing;
    for (int i = 0; i < 100; ++i)
        missing.push_back("gone" + std::to_string(i) + ".ogg");
    struct Case {
        const char* name;
        std::vector<std::string> songs; // empty: the game's own music
        const char* plays;              // the song that must start; null: none can
    };
    const Case cases[] = {
        {"the game's own music", {}, ""},
        {"false page heads to 2 MiB, the only song", {"false.ogg"}, nullptr},
        {"false page heads to 2 MiB, then a good song", {"false.ogg", "good.ogg"}, "good.ogg"},
        {"64 MiB of nothing after the headers, then a good song", {"zeros.ogg", "good.ogg"}, "good.ogg"},
        {"a song that never sounds listed 9999 times, then a good one",
         repeated("silent.ogg", 9999) + std::vector<std::string>{"good.ogg"}, "good.ogg"},
        {"three good songs, then 100 missing ones", repeated("good.ogg", 3) + missing, "good.ogg"},
        {"5000 files that are no songs, then a good song", junk + std::vector<std::string>{"good.ogg"}, "good.ogg"},
        {"four 64 MiB songs without sound, then a good song", big + std::vector<std::string>{"good.ogg"}, "good.ogg"},
    };
    constexpr double timeout = 60.0;
    X11_Client x11;
    long normal_peak = 0;
    double normal_music = 0.0;
    double normal_gap = 0.0;
    // On a quiet machine the game's own music starts at about 0.6 s and its frames come every
    // 20 to 50 ms; a machine loaded by other work stretches both, and the limits with them.
    double music_limit = 0.5;
    double gap_limit = 0.2;
    const auto run = [&](const Case& c) {
        Temp_Dir dir;
        std::filesystem::copy_file(QM_EXECUTABLE, dir.file("quillmarn"));
        std::filesystem::create_directory(dir.file("Desktop"));
        if (c.songs.empty()) {
            std::filesystem::create_directories(dir.file("data/music"));
            std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/data/music/floating.ogg",
                                       dir.file("data/music/floating.ogg"));
        } else {
            write_sparse_archive(dir.file("music.pak"), "data/music/music.xml", bytes_of(playlist_text(c.songs)), 0, 0);
            write_bytes(dir.file("good.ogg"), good);
            write_bytes(dir.file("false.ogg"), false_heads);
            write_sparse_file(dir.file("zeros.ogg"), headers, uint64_t(64) << 20);
            write_sparse_file(dir.file("silent.ogg"), headers, uint64_t(8) << 20);
            for (const std::string& name : big)
                write_sparse_file(dir.file(name), headers, uint64_t(64) << 20);
            std::filesystem::create_directory(dir.file("junk"));
            for (const std::string& name : junk)
                write_text(dir.file(name), "no song");
        }
        const auto started = std::chrono::steady_clock::now();
        Program_Runner program({dir.file("quillmarn")}, dir.path(), measured_program_environment(dir));
        const std::string line = std::string("\nmusic: ") + (c.plays ? c.plays : "");
        ASSERT_TRUE(program.wait_for_output(c.plays ? line : "\n entering vantomel...", timeout)) << program.err();
        const double music = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (normal_music == 0.0) {
            normal_music = music;
            music_limit = 0.5 * std::max(1.0, normal_music / 0.6);
        }
        std::printf("\n%s: music at %.2f s, %+.2f s against the game's own\n", c.name, music, music - normal_music);
        EXPECT_LT(music - normal_music, music_limit);
        const unsigned long window = x11.wait_for_window(program.pid(), timeout);
        ASSERT_NE(window, 0u);
        Frame_Watch frames(window);
        ASSERT_TRUE(frames.ok());
        // The first frames come as the data loads; from then on the steps must keep their time.
        std::this_thread::sleep_for(std::chrono::seconds(6));
        const double gap = frames.longest_gap(1.0, frames.now());
        if (normal_gap == 0.0) {
            normal_gap = gap;
            gap_limit = std::max(0.2, 2.0 * normal_gap);
        }
        std::printf("%s: longest gap between frames %.3f s (the game's own music: %.3f s)\n", c.name, gap, normal_gap);
        EXPECT_LT(gap, gap_limit);
        ASSERT_NO_FATAL_FAILURE(expect_peak_near_normal(program, normal_peak, c.name, "the game's own music"));
        if (!c.plays) {
            EXPECT_NE(program.err().find("\nsong refused: "), std::string::npos) << program.err().substr(0, 600);
        }
        close_and_expect_clean_exit(x11, window, program, timeout);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}
