// The built program's sound, recorded by OpenAL Soft's wave-file output while the
// demonstration game runs under the X server: the music plays on without a pause with the
// game's sound events over it, the events alone come and go, and without an audio device the
// game runs silent. A damaged music source in the working folder leaves the game running.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include "tests/Display_Check.h"
#include "tests/Log_Text.h"
#include "tests/Measured_Program.h"
#include "tests/Program_Runner.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

constexpr double start_timeout = 60.0;

// The 16-bit stereo samples of a wave file that OpenAL Soft wrote; empty when it is not one.
std::vector<int16_t> wave_samples(const std::string& path, int& rate)
{
    const std::vector<uint8_t> b = read_bytes(path);
    auto u32 = [&b](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
    auto u16 = [&b](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; };
    std::vector<int16_t> samples;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && at + 24 <= b.size()) {
            rate = int(u32(at + 12));
            if (u16(at + 10) != 2 || u16(at + 22) != 16)
                return {};
        }
        if (std::memcmp(&b[at], "data", 4) == 0) {
            const size_t end = std::min(b.size(), at + 8 + size_t(size));
            samples.resize((end - at - 8) / 2);
            std::memcpy(samples.data(), &b[at + 8], samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// Loudness of each quarter second.
std::vector<double> levels(const std::vector<int16_t>& samples, int rate)
{
    if (rate < 4)
        return {};
    const size_t window = size_t(rate / 4) * 2;
    std::vector<double> out;
    for (size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0.0;
        for (size_t i = at; i < at + window; ++i)
            sum += double(samples[i]) * samples[i];
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

// Loudness of each tenth of a second above 17 kHz (left channel, three high-pass sections). The
// game's effects reach up there; the Ogg Vorbis music stops near 15 kHz.
std::vector<double> high_levels(const std::vector<int16_t>& samples, int rate)
{
    const double pi = 3.14159265358979323846;
    const double w = 2.0 * pi * 17000.0 / rate;
    const double alpha = std::sin(w) / (2.0 * 0.7071);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w)) / 2.0 / a0, b1 = -(1.0 + std::cos(w)) / a0, b2 = b0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> x(samples.size() / 2);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = samples[i * 2];
    for (int section = 0; section < 3; ++section) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    const size_t window = size_t(rate / 10);
    std::vector<double> out;
    for (size_t at = 0; window > 0 && at + window <= x.size(); at += window) {
        double sum = 0.0;
        for (size_t i = at; i < at + window; ++i)
            sum += x[i] * x[i];
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

class Sound_Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        std::filesystem::copy_file(QM_EXECUTABLE, dir_.file("quillmarn"));
        std::filesystem::create_directory(dir_.file("Desktop"));
    }

    // The songs of the default playlist, where it looks for them: beside the working folder
    // (only the one named, when one is; the playlist passes over the songs it cannot open).
    void add_songs(const std::string& only = "")
    {
        std::filesystem::create_directories(dir_.file("data/music"));
        for (const auto& entry : std::filesystem::directory_iterator(std::string(QM_SOURCE_DIR) + "/data/music")) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".ogg" && (only.empty() || name == only))
                std::filesystem::copy_file(entry.path(), dir_.file("data/music/" + name));
        }
    }

    // Runs the demonstration game for `seconds` with OpenAL Soft writing to `wave_file` (empty:
    // the wave output has no file and no device opens), then closes the window.
    std::unique_ptr<Program_Runner> run(const std::string& wave_file, double seconds)
    {
        write_text(dir_.file("alsoft.conf"), "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                                             "sample-type = int16\n[wave]\nfile = " + wave_file + "\n");
        auto program = std::make_unique<Program_Runner>(
            std::vector<std::string>{dir_.file("quillmarn")}, dir_.path(),
            std::vector<std::string>{"QM_QUESTION_ANSWER=0", "XDG_DESKTOP_DIR=" + dir_.file("Desktop"),
                                     "ALSOFT_DRIVERS=", "ALSOFT_CONF=" + dir_.file("alsoft.conf")});
        EXPECT_TRUE(program->wait_for_output("\n entering vantomel...", start_timeout)) << program->err();
        const unsigned long window = x11_.wait_for_window(program->pid(), start_timeout);
        EXPECT_NE(window, 0u);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        x11_.send_delete_window(window);
        EXPECT_TRUE(program->wait_for_exit(start_timeout)) << program->out();
        EXPECT_EQ(program->exit_status(), 0);
        return program;
    }

    Temp_Dir dir_;
    X11_Client x11_;
};

} // namespace

TEST_F(Sound_Program, TheDemonstrationsMusicAndSoundEventsAreHeard)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The music generator starts from the clock, so any song may come first: only "Floating",
    // which has nothing above 17 kHz, is there to be played.
    add_songs("floating.ogg");
    auto program = run(dir_.file("music.wav"), 8.0);
    int rate = 0;
    const std::vector<int16_t> samples = wave_samples(dir_.file("music.wav"), rate);
    const std::vector<double> level = levels(samples, rate);
    ASSERT_EQ(rate, 44100);
    ASSERT_GE(level.size(), 24u) << "at least 6 s recorded";
    // The music starts within the first second; from then on no quarter second is quiet.
    for (size_t i = 4; i + 1 < level.size(); ++i)
        EXPECT_GT(level[i], 1000.0) << "quarter second " << i;
    EXPECT_EQ(program->err().find("no song"), std::string::npos) << program->err();
    // Over the music, the sound events: bursts above 17 kHz with nothing there between them.
    const std::vector<double> high = high_levels(samples, rate);
    int bursts = 0;
    int quiet = 0;
    for (size_t i = 1; i < high.size(); ++i) {
        bursts += high[i] > 5.0 && high[i - 1] <= 5.0;
        quiet += high[i] < 1.5;
    }
    EXPECT_GE(bursts, 3);
    EXPECT_GE(quiet, 20);
}

TEST_F(Sound_Program, TheDemonstrationsSoundEventsComeAndGo)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // No songs where the playlist names them: the effects alone, and the log says why.
    auto program = run(dir_.file("effects.wav"), 8.0);
    EXPECT_NE(program->err().find("\nno song of the playlist can be played: the music stops."), std::string::npos);
    int rate = 0;
    const std::vector<int16_t> samples = wave_samples(dir_.file("effects.wav"), rate);
    const std::vector<double> level = levels(samples, rate);
    ASSERT_GE(level.size(), 24u) << read_bytes(dir_.file("effects.wav")).size() << program->err();
    // The first frame's sound, then the computer player's moves, locks and clears: bursts of
    // sound with silence between them. The first frame comes within two seconds of the device
    // opening, later on a slow or loaded machine (a sanitizer build loads its data slowly).
    EXPECT_GT(*std::max_element(level.begin(), level.begin() + 8), 300.0);
    int bursts = 0;
    int quiet = 0;
    for (size_t i = 1; i < level.size(); ++i) {
        bursts += level[i] > 300.0 && level[i - 1] <= 300.0;
        quiet += level[i] < 5.0;
    }
    EXPECT_GE(bursts, 3);
    EXPECT_GE(quiet, 5);
}

TEST_F(Sound_Program, WithoutAnAudioDeviceTheGameRunsSilent)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    add_songs();
    auto program = run("", 2.0);
    EXPECT_NE(program->err().find("\nno audio device: the game runs without sound."), std::string::npos)
        << program->err();
    EXPECT_NE(program->out().find("\nworld free'd"), std::string::npos);
}

namespace {

// A playlist text of `count` songs, each named `song`.
std::vector<uint8_t> playlist_of(size_t count, const std::string& song)
{
    std::string text = "<music>";
    for (size_t i = 0; i < count; ++i)
        text += "<song fname='" + song + "'/>";
    return bytes_of(text + "</music>");
}

} // namespace

// Damaged music sources and score files in the working folder, each at the start: the music
// archives that fuzzing found (kept in the fuzz corpus), a named pipe, archives and a highscore
// file that state or take 1 GiB (sparse files), a playlist whose nodes lie 1000 deep and
// playlists of thousands of songs that are no songs. The program starts as soon as without
// them (within a second), says why in a log line, plays on and ends normally, and its peak
// memory stays within 64 MiB of a start without them.
TEST(Damaged_Music_Program, EachDamagedMusicSourceEndsInALogLineAndTheGamePlaysOn)
{
    if (!display_for_test())
        return;
    const std::string playlist = "data/music/music.xml";
    const uint64_t gib = uint64_t(1) << 30;
    const auto corpus_file = [](const char* name) {
        return [name](const Temp_Dir& dir) {
            write_bytes(dir.file("music.pak"), read_bytes(std::string(QM_SOURCE_DIR) + "/fuzz/corpus/music_archive/" + name));
        };
    };
    const auto archive_of = [playlist](std::vector<uint8_t> text, uint64_t record_packed, uint64_t directory_packed) {
        return [=](const Temp_Dir& dir) {
            write_sparse_archive(dir.file("music.pak"), playlist, text, record_packed, directory_packed);
        };
    };
    // 258000 empty unknown tags ("<>") in 999 nested elements, a few hundred bytes packed: the
    // elements weigh 1 + 2 + ... + 999, the tags 1000 each.
    std::string deep_text = "<music>";
    for (int i = 0; i < 998; ++i)
        deep_text += "<a>";
    for (int i = 0; i < 258000; ++i)
        deep_text += "<>";
    for (int i = 0; i < 998; ++i)
        deep_text += "</a>";
    deep_text += "</music>";
    const std::vector<uint8_t> one_song = playlist_of(1, "a.ogg");
    struct Case {
        const char* name;
        std::function<void(const Temp_Dir&)> prepare; // empty: nothing in the folder
        std::string log_line;
        size_t times = 1; // the line's count on the failure stream
    };
    const Case cases[] = {
        {"no music archive", {}, "\nno song of the playlist can be played: the music stops."},
        {"a processing instruction hides 60000 levels", corpus_file("finding-processing-instruction-hides-nesting"),
         "\nplaylist data/music/music.xml in music.pak: elements nested deeper than 1000"},
        {"the playlist states 512 MiB", corpus_file("finding-record-states-512mib"),
         "\nrecord too large: data/music/music.xml in music.pak (536870912 bytes)"},
        {"the directory states 512 MiB", corpus_file("finding-directory-states-512mib"),
         "\ndamaged data archive music.pak: its directory states 536870912 bytes."},
        {"3.9 million songs in 7 KB", corpus_file("finding-playlist-of-3.9-million-songs"),
         "\nrecord too large: data/music/music.xml in music.pak (67108864 bytes)"},
        {"30000 songs", corpus_file("finding-30000-songs-within-half-a-megabyte"),
         "\nplaylist data/music/music.xml in music.pak: more than 10000 songs, the rest is left out."},
        {"66000 attributes in one tag", corpus_file("finding-66000-attributes-in-one-tag"),
         "\nplaylist data/music/music.xml in music.pak: an element with more than 100 attributes"},
        {"a named pipe", [](const Temp_Dir& dir) { ASSERT_EQ(mkfifo(dir.file("music.pak").c_str(), 0644), 0); },
         "\nmusic source passed over, not a readable file: music.pak"},
        {"258000 nodes 1000 deep", archive_of(bytes_of(deep_text), 0, 0),
         "\nplaylist data/music/music.xml in music.pak: nodes nested 258499500 levels deep in all, more than 4194304"},
        {"a sparse archive states 1 GiB packed for its playlist", archive_of(one_song, gib, 0),
         "\ndamaged record data/music/music.xml in music.pak: 1073741824 packed bytes for " +
             std::to_string(one_song.size())},
        {"a sparse archive states 1 GiB packed for its directory", archive_of(one_song, 0, gib),
         "\ndamaged data archive music.pak: its directory states 1073741824 packed bytes for 33."},
        {"8800 songs name a 25 MB library",
         [&](const Temp_Dir& dir) {
             write_sparse_file(dir.file("library.so"), bytes_of("\x7F" "ELF"), 25000000);
             archive_of(playlist_of(8800, "library.so"), 0, 0)(dir);
         },
         "\nnot an Ogg file: library.so"},
        {"10000 songs name the program itself",
         [&](const Temp_Dir& dir) { archive_of(playlist_of(10000, "quillmarn"), 0, 0)(dir); },
         "\nno song of the playlist can be played: the music stops."},
        {"a sparse highscore file of 1 GiB",
         [](const Temp_Dir& dir) { write_sparse_file(dir.file("highscore.dat"), std::vector<uint8_t>(12, 0), gib); },
         "\nhighscore file too large: highscore.dat (1073741824 bytes)"},
    };
    constexpr double timeout = 60.0;
    X11_Client x11;
    long normal_peak = 0;
    double normal_start = 0.0;
    // One run; a failed assertion ends this case only.
    const auto run = [&](const Case& c) {
        Temp_Dir dir;
        std::filesystem::copy_file(QM_EXECUTABLE, dir.file("quillmarn"));
        std::filesystem::create_directory(dir.file("Desktop"));
        if (c.prepare)
            c.prepare(dir);
        Program_Runner program({dir.file("quillmarn")}, dir.path(), measured_program_environment(dir));
        // The main loop starts right after the music source is read.
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(program.wait_for_output("\n entering vantomel...", timeout)) << program.err();
        const double start = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (normal_start == 0.0)
            normal_start = start;
        std::printf("\n%s: started in %.2f s, %+.2f s against a start without music\n", c.name, start, start - normal_start);
        EXPECT_LT(start - normal_start, 1.0);
        const unsigned long window = x11.wait_for_window(program.pid(), timeout);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(count_of(program.err(), c.log_line), c.times) << program.err().substr(0, 600);
        // It plays on for a while.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_NO_FATAL_FAILURE(expect_peak_near_normal(program, normal_peak, c.name, "a start without music"));
        close_and_expect_clean_exit(x11, window, program, timeout);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}
