// The built program: it carries its data, starts under the X server that test.sh starts, runs
// its loop, and saves its settings and ends when its window is closed from outside; a recording
// started and stopped by its key plays as long as it ran.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Shared_Helpers.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Score_Record.h"
#include "online/Highscore_File.h"
#include "tests/Avi_Probe.h"
#include "tests/Display_Check.h"
#include "tests/Log_Text.h"
#include "tests/Own_X_Server.h"
#include "tests/Program_Runner.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

constexpr double start_timeout = 60.0; // generous: the sanitizer build starts slowly
constexpr size_t profile0 = offsetof(Profiles_And_Settings, profiles);

// A copy of the program in a folder of its own, so that its settings file lies there.
class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        std::filesystem::copy_file(QM_EXECUTABLE, program_path());
        std::filesystem::create_directory(desktop());
    }

    std::string program_path() const { return dir_.file("quillmarn"); }
    std::string settings_path() const { return program_path() + ".dat"; }
    std::string desktop() const { return dir_.file("Desktop"); }

    // Starts the program with its question boxes answered and waits for its window. A launcher
    // (a command and its arguments) starts the program in its own process.
    std::unique_ptr<Program_Runner> start(const std::string& answer = "0", std::vector<std::string> environment = {},
                                          std::vector<std::string> launcher = {})
    {
        environment.push_back("QM_QUESTION_ANSWER=" + answer);
        environment.push_back("XDG_DESKTOP_DIR=" + desktop());
        launcher.push_back(program_path());
        auto program = std::make_unique<Program_Runner>(launcher, dir_.path(), environment);
        EXPECT_TRUE(program->wait_for_output("\n entering vantomel...", start_timeout)) << program->out()
                                                                                          << program->err();
        window_ = x11_.wait_for_window(program->pid(), start_timeout);
        EXPECT_NE(window_, 0u);
        return program;
    }

    // Starts the program in a window of 320 x 240 (quick frames, small recordings).
    std::unique_ptr<Program_Runner> start_small()
    {
        auto settings = std::make_unique<Profiles_And_Settings>();
        settings->current_profile().screen_width = 320;
        settings->current_profile().screen_height = 240;
        EXPECT_TRUE(settings->save(settings_path()));
        return start("0");
    }

    // Closes the window as a window manager does and waits for the end.
    void close(Program_Runner& program)
    {
        x11_.send_delete_window(window_);
        ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    }
    // "Quit" of the profile menu, the exit that asks the shortcut question: the first Escape
    // highlights it, the next quits (sent again while the menus are not yet taking keys).
    void quit_through_the_menu(Program_Runner& program)
    {
        for (int i = 0; i < 60 && !program.wait_for_exit(0.5); ++i)
            x11_.send_key(window_, "Escape");
        ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    }

    // xdotool with the arguments.
    static Run_Result xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "/usr/bin/xdotool");
        return run_program(arguments, ".");
    }
    // After two seconds of the demonstration (the first frames are past), the record key; then
    // the box the program asks the codec with: its other shown window ("" when none came).
    std::string record_key_and_codec_box(const Program_Runner& program)
    {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        EXPECT_EQ(xdotool({"key", "--window", std::to_string(window_), "F12"}).exit_status, 0);
        for (int i = 0; i < 300; ++i) {
            std::stringstream windows(
                xdotool({"search", "--all", "--onlyvisible", "--pid", std::to_string(program.pid()), "--name", ""}).out);
            std::string window;
            while (std::getline(windows, window))
                if (!window.empty() && std::stoul(window) != window_)
                    return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::string();
    }

    Temp_Dir dir_;
    X11_Client x11_;
    unsigned long window_ = 0;
};

// What the game view shows, counted in a captured window (R, G, B, rows top first).
struct Game_View_Pixels {
    int text = 0;                  // white pixels in the upper left corner
    int logo = 0;                  // red, green or yellow pixels (the logo's cubes) in its place
    int well = 0;                  // other pixels than the background in the middle of the window
    int well_total = 0;
    int beside_the_well = 0;       // sky pixels in a strip near the right edge
    int beside_the_well_total = 0;

    bool shows_the_game() const
    {
        return text > 1000 && logo > 100 && well * 10 > well_total * 9 && beside_the_well == beside_the_well_total;
    }
};

Game_View_Pixels game_view_pixels(const std::vector<uint8_t>& rgb, int width, int height)
{
    Game_View_Pixels seen;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            const bool background =
                std::abs(p[0] - 148) <= 2 && std::abs(p[1] - 158) <= 2 && std::abs(p[2] - 191) <= 2;
            // The sky behind the scene is blue to white: blue is its strongest channel.
            const bool sky = !background && p[2] >= p[0] && p[2] + 10 >= p[1] && p[2] > 120;
            const bool warm = p[0] > p[2] + 30 || p[1] > p[2] + 30; // red, green or yellow
            if (x < 250 && y < 200 && std::min({p[0], p[1], p[2]}) > 200)
                ++seen.text;
            if (x >= 10 && x < 110 && y >= height - 60 && y < height - 10 && warm)
                ++seen.logo;
            if (x > 2 * width / 5 && x < 3 * width / 5 && y > height / 4 && y < 3 * height / 4) {
                ++seen.well_total;
                seen.well += !background;
            }
            if (x >= width - width / 20 && y > height / 4 && y < 3 * height / 4) {
                ++seen.beside_the_well_total;
                seen.beside_the_well += sky;
            }
        }
    return seen;
}

} // namespace

TEST(ProgramFile, CarriesItsDataArchive)
{
    Temp_Dir elsewhere; // no loose data/ folder here
    Scoped_Cwd cwd(elsewhere.path());
    Data_Archive archive;
    ASSERT_TRUE(archive.open(QM_EXECUTABLE));
    EXPECT_FALSE(archive.names().empty());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(archive.read_entry("data/readme.txt", bytes));
    EXPECT_EQ(bytes, read_bytes(std::string(QM_SOURCE_DIR) + "/data/readme.txt"));
}

TEST_F(Program, FirstStartRunsShowsItsViewAndSavesOnClose)
{
    auto program = start();
    ASSERT_NE(window_, 0u);

    // The frame rate reaches the caption once a second.
    std::string title;
    for (int i = 0; i < 3000 && title.find(" fps:") == std::string::npos; ++i) {
        short_pause();
        title = x11_.title(window_);
    }
    EXPECT_EQ(title.rfind("www.quillmarn.example fps:", 0), 0u) << title;
    EXPECT_NE(title.find(" physics loops per frame: "), std::string::npos) << title;
    EXPECT_NE(title.find(" nr billboards:0"), std::string::npos) << title;

    // The frame on the screen shows the demonstration game as a player sees it: the heads-up
    // text in white in the upper left corner, the logo in the lower left corner, the well (its
    // dark walls and grid lines) in the middle, the sky beside it. A large frame reaches
    // the X server in several pieces, so a capture may fall between two of them: capture again.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Game_View_Pixels seen;
    for (int attempt = 0; attempt < 100; ++attempt) {
        x11_.raise(window_);
        rgb = x11_.pixels_rgb(window_, width, height);
        ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3);
        seen = game_view_pixels(rgb, width, height);
        if (seen.shows_the_game())
            break;
        short_pause();
    }
    EXPECT_GT(seen.text, 1000) << "white pixels of the heads-up text";
    EXPECT_GT(seen.logo, 100) << "pixels of the logo's cubes";
    EXPECT_GT(seen.well * 10, seen.well_total * 9) << "pixels of the well: " << seen.well << " of " << seen.well_total;
    EXPECT_EQ(seen.beside_the_well, seen.beside_the_well_total) << "sky pixels beside the well";

    close(*program);
    EXPECT_EQ(program->exit_status(), 0) << program->err();

    const std::string out = program->out();
    EXPECT_TRUE(in_order(out, {"\nProfiles and Settings initialized.", "\nQuillmarn version: 20090305",
                               "\nstartup of " + program_path(), "\nOpenAlSoft thread starting..",
                               "\nALUT initialization..", "\nlibSDL initialization..", "\nnetwork layer initialised!",
                               "\ntrying to initialize SDL and opengl..", "\ncurrent desktop resolution:",
                               "\nWindow successfully created. Resolution: " + std::to_string(width) + "x" +
                                   std::to_string(height),
                               "\nworld initialized", "\ninit opengl (loading textures, fonts etc)",
                               "\nStatus: Using GLEW ", "\nloading fonts:", "\nloading  data/wav/move.wav",
                               "\nloading  data/wav/menu_keypress.wav", "\nstarting computer player...",
                               "\n entering vantomel...", "\nending as asked from outside.",
                               "\nprofiles saved to " + settings_path(), "\nworld free'd",
                               "\nseffects free'd.", "\nblur-texture free'd.", "\nbillboards free'd.",
                               "\nAudio cleaned.", "\nglstrings free'd"}));
    // Closed from outside, the program asks nothing: the shortcut question waits for a "Quit".
    EXPECT_EQ(out.find("\nprofiles saved to "), out.rfind("\nprofiles saved to "));
    EXPECT_EQ(out.find("\nProfiles and Settings loaded"), std::string::npos);
    // The program carries the data set, whose playlist is the music of last resort.
    EXPECT_EQ(program->err().find("\nno music available."), std::string::npos);
    EXPECT_EQ(program->err().find("archive"), std::string::npos) << "the data archive opened without complaint";

    const std::vector<uint8_t> settings = read_bytes(settings_path());
    ASSERT_EQ(settings.size(), 383500u);
    struct stat info {};
    ASSERT_EQ(stat(settings_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the settings hold the password digest and e-mail address";
    EXPECT_EQ(field_at<int32_t>(settings, offsetof(Profiles_And_Settings, shortcut_answer)), -1);
    EXPECT_EQ(field_at<int32_t>(settings, profile0 + offsetof(Player_Profile, screen_width)), width)
        << "the window's size is kept for the next start";
    EXPECT_EQ(field_at<int32_t>(settings, profile0 + offsetof(Player_Profile, screen_height)), height);
    EXPECT_TRUE(std::filesystem::is_empty(desktop())) << "no shortcut without an answer";
}

TEST_F(Program, SecondStartLoadsTheSavedSettings)
{
    auto first = start();
    close(*first);
    ASSERT_EQ(first->exit_status(), 0);

    std::vector<uint8_t> settings = read_bytes(settings_path());
    ASSERT_EQ(settings.size(), 383500u);
    set_field<int32_t>(settings, profile0 + offsetof(Player_Profile, screen_width), 400);
    set_field<int32_t>(settings, profile0 + offsetof(Player_Profile, screen_height), 300);
    write_bytes(settings_path(), settings);

    auto second = start();
    int width = 0, height = 0;
    ASSERT_TRUE(x11_.size(window_, width, height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    close(*second);
    EXPECT_EQ(second->exit_status(), 0);
    const std::string out = second->out();
    EXPECT_NE(out.find("\nProfiles and Settings loaded from " + settings_path()), std::string::npos) << out;
    EXPECT_NE(out.find("\nWindow successfully created. Resolution: 400x300"), std::string::npos);
    EXPECT_EQ(out.find("\nprofiles saved to "), out.rfind("\nprofiles saved to ")) << "no question when closed";
    EXPECT_FALSE(std::filesystem::exists(settings_path() + ".bad"));
}

TEST_F(Program, DamagedSettingsFileIsKeptAsBadAndDefaultsAreUsed)
{
    const std::vector<uint8_t> damaged(1000, 0x5A);
    write_bytes(settings_path(), damaged);
    auto program = start();
    close(*program);
    EXPECT_EQ(program->exit_status(), 0);
    EXPECT_EQ(read_bytes(settings_path() + ".bad"), damaged);
    const std::vector<uint8_t> settings = read_bytes(settings_path());
    ASSERT_EQ(settings.size(), 383500u);
    EXPECT_EQ(field_at<uint32_t>(settings, offsetof(Profiles_And_Settings, version)), 20090305u);
    EXPECT_NE(program->err().find("\nfilesize of " + settings_path() + " differs"), std::string::npos)
        << program->err();
}

// A file size limit below the settings file: the start finds that the settings cannot be saved,
// as on a full disk, every save of them says why not, and the program goes on to its end. The
// old file stays whole.
TEST_F(Program, AFileSizeLimitFailsTheSavesAndTheProgramGoesOn)
{
    // The program inherits the test's handling of the signal: it must ignore it itself.
    struct sigaction inherited {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &inherited), 0);
    ASSERT_EQ(inherited.sa_handler, SIG_DFL);
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/prlimit"));

    // The shortcut question is still open: the end of the run and its answer both save.
    ASSERT_TRUE(std::make_unique<Profiles_And_Settings>()->save(settings_path()));
    const std::vector<uint8_t> old = read_bytes(settings_path());
    auto program = start("0", {}, {"/usr/bin/prlimit", "--fsize=100000"});
    quit_through_the_menu(*program);
    EXPECT_EQ(program->exit_status(), 0) << program->err();

    const std::string failed =
        "\nprofiles not saved to " + settings_path() + ": it cannot be saved here: File too large";
    const std::string err = program->err();
    EXPECT_NE(err.find("\n" + settings_path() + " cannot be saved in this run: File too large"), std::string::npos)
        << err;
    const size_t first = err.find(failed);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_NE(err.find(failed, first + 1), std::string::npos) << "the save after the shortcut answer";
    EXPECT_TRUE(in_order(program->out(), {"\n entering vantomel...", "\n highscores saved to highscore.dat",
                                          "\nhscores free'd."}))
        << program->out();
    EXPECT_EQ(read_bytes(dir_.file("highscore.dat")).size(), 12u);
    EXPECT_EQ(read_bytes(settings_path()), old);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// What a killed save left is removed at the next start, and only that.
TEST_F(Program, LeftoversOfKilledSavesAreRemovedAtStart)
{
    const std::vector<uint8_t> part(191750, 0x5A);
    const std::vector<std::string> leftovers = {"quillmarn.dat.tmpAb3dE9", "highscore.dat.tmp0Zz9Yq",
                                                "highscore.html.tmpQQQQQQ"};
    const std::vector<std::string> others = {"quillmarn.dat.tmpAb3dE", "quillmarn.dat.tmpAb3dE9x",
                                             "quillmarn.dat.tmp-b3dE9", "quillmarn.tmpAb3dE9",
                                             "highscore.dat.tmp", "other.dat.tmpAb3dE9"};
    for (const std::string& name : leftovers)
        write_bytes(dir_.file(name), part);
    for (const std::string& name : others)
        write_text(dir_.file(name), name);

    auto program = start();
    close(*program);
    EXPECT_EQ(program->exit_status(), 0) << program->err();
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(dir_.file(name))) << name;
    for (const std::string& name : others)
        EXPECT_EQ(read_bytes(dir_.file(name)), bytes_of(name)) << name;
    EXPECT_NE(program->out().find("\nremoved 1 temporary file(s) of an interrupted save of " + settings_path()),
              std::string::npos)
        << program->out();
}

TEST_F(Program, ShortcutAnsweredYesIsWrittenToTheDesktop)
{
    auto program = start("1");
    quit_through_the_menu(*program);
    EXPECT_EQ(program->exit_status(), 0);
    EXPECT_EQ(program->out().find("\nending as asked from outside."), std::string::npos);
    EXPECT_NE(program->out().find("\ndesktop shortcut created."), std::string::npos) << program->out();
    const std::string entry = desktop() + "/Quillmarn - 3D Brenix v.20090305.desktop";
    const std::vector<uint8_t> bytes = read_bytes(entry);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\nExec=\"" + program_path() + "\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPath=" + dir_.path() + "\n"), std::string::npos) << text;
    EXPECT_EQ(field_at<int32_t>(read_bytes(settings_path()), offsetof(Profiles_And_Settings, shortcut_answer)), 1);
}

// "Yes" with no desktop folder: the player is told at once that no shortcut can be made. Once
// the folder is there, the entry is written once and not again while it stays as it is.
TEST_F(Program, ShortcutWithoutADesktopFolderIsToldAndTheEntryIsWrittenOnce)
{
    const std::string no_desktop = dir_.file("no desktop");
    auto program = std::make_unique<Program_Runner>(std::vector<std::string>{program_path()}, dir_.path(),
                                                    std::vector<std::string>{"XDG_DESKTOP_DIR=" + no_desktop});
    window_ = x11_.wait_for_window(program->pid(), start_timeout);
    ASSERT_NE(window_, 0u) << program->err();
    ASSERT_TRUE(program->wait_for_output("\n entering vantomel...", start_timeout)) << program->err();
    // "Quit" of the profile menu ends the game; then the question comes in a box of its own.
    const auto next_box = [&](unsigned long after) {
        for (int i = 0; i < 600; ++i) {
            const unsigned long window = x11_.window_of_process(program->pid());
            if (window != 0 && window != window_ && window != after)
                return window;
            if (i % 5 == 0 && after == 0)
                x11_.send_key(window_, "Escape");
            short_pause();
        }
        return 0ul;
    };
    const unsigned long question = next_box(0);
    ASSERT_NE(question, 0u) << program->out();
    x11_.send_key(question, "Return"); // "Yes"
    const unsigned long told = next_box(question);
    ASSERT_NE(told, 0u) << program->out() << program->err();
    const std::string why = "there is no desktop folder " + no_desktop;
    EXPECT_NE(program->out().find("\nshown to the player: The desktop shortcut cannot be made: " + why + "."),
              std::string::npos)
        << program->out();
    EXPECT_NE(program->err().find("\nthe desktop shortcut cannot be made: " + why), std::string::npos)
        << program->err();
    x11_.send_key(told, "Return");
    ASSERT_TRUE(program->wait_for_exit(start_timeout)) << program->out();
    EXPECT_EQ(program->exit_status(), 0);
    EXPECT_EQ(field_at<int32_t>(read_bytes(settings_path()), offsetof(Profiles_And_Settings, shortcut_answer)), 1);
    EXPECT_FALSE(std::filesystem::exists(no_desktop)) << "the folder is not made";

    // With the folder: written at the next exit, then left as it is.
    const std::string entry = desktop() + "/Quillmarn - 3D Brenix v.20090305.desktop";
    auto second = start("0");
    close(*second);
    EXPECT_NE(second->out().find("\ndesktop shortcut created."), std::string::npos) << second->out();
    struct stat written {};
    ASSERT_EQ(stat(entry.c_str(), &written), 0);
    auto third = start("0");
    close(*third);
    EXPECT_EQ(third->out().find("\ndesktop shortcut created."), std::string::npos) << third->out();
    struct stat after {};
    ASSERT_EQ(stat(entry.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, written.st_ino) << "not written again";
}

TEST_F(Program, FullScreenAnsweredNoStartsWindowed)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->shortcut_answer = 0;
    settings->current_profile().full_screen = 1;
    settings->current_profile().screen_width = 640;
    settings->current_profile().screen_height = 480;
    ASSERT_TRUE(settings->save(settings_path()));

    auto program = start("0");
    int width = 0, height = 0;
    ASSERT_TRUE(x11_.size(window_, width, height));
    EXPECT_NE(width, 640) << "the window chose its own size";
    close(*program);
    EXPECT_EQ(program->exit_status(), 0);
    const std::vector<uint8_t> saved = read_bytes(settings_path());
    EXPECT_EQ(field_at<uint8_t>(saved, profile0 + offsetof(Player_Profile, full_screen)), 0);
    EXPECT_EQ(field_at<int32_t>(saved, profile0 + offsetof(Player_Profile, screen_width)), width);
}

TEST_F(Program, BossKeySavesTheSettingsAndEndsAtOnce)
{
    auto program = start();
    ASSERT_NE(window_, 0u);
    x11_.send_key(window_, "F1");
    ASSERT_TRUE(program->wait_for_exit(start_timeout)) << program->out();
    EXPECT_EQ(program->exit_status(), 0);
    const std::string out = program->out();
    EXPECT_NE(out.find("\nprofiles saved to " + settings_path()), std::string::npos) << out;
    EXPECT_EQ(out.find("\nworld free'd"), std::string::npos) << "ends at once";
    EXPECT_EQ(read_bytes(settings_path()).size(), 383500u);
}

// Under the virtual X server the buffer swap does not wait for a display: the program finds
// that in its first frames and draws no more frames than the display shows (the caption's frame
// count, once a second), where it drew as fast as its sleep time let it. The display is an X
// server of the test's own that answers 5 frames a second: far slower than the small window is
// drawn, also on a slow or loaded machine, which never draws faster than a 60 Hz refresh.
TEST_F(Program, WhereTheSwapDoesNotWaitFramesComeAtTheRefreshRate)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->shortcut_answer = 0;
    settings->current_profile().screen_width = 320;
    settings->current_profile().screen_height = 240;
    ASSERT_TRUE(settings->save(settings_path()));
    Own_X_Server server(1280, 1024);
    ASSERT_TRUE(server.running());
    ASSERT_TRUE(server.set_refresh_rate(5));
    X11_Client x11; // on the test's own server
    ASSERT_TRUE(x11.connected());
    Program_Runner program({program_path()}, dir_.path(), {"QM_QUESTION_ANSWER=0", "XDG_DESKTOP_DIR=" + desktop()});
    EXPECT_TRUE(program.wait_for_output("\nthe buffer swap does not wait for the display: frames paced to 5 per second",
                                        start_timeout))
        << program.out();
    const unsigned long window = x11.wait_for_window(program.pid(), start_timeout);
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::vector<int> rates;
    while (rates.size() < 3) {
        const std::string caption = x11.title(window);
        const size_t at = caption.find(" fps:");
        ASSERT_NE(at, std::string::npos) << caption;
        rates.push_back(std::atoi(caption.c_str() + at + 5));
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    for (int fps : rates)
        EXPECT_LE(fps, 7); // 5 or 6 in a second and a little more; a late frame may bring one closer
    std::printf("frames per second: %d, %d, %d\n", rates[0], rates[1], rates[2]);
    x11.send_delete_window(window);
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
}

// The record key pressed through the X server (xdotool), the codec box answered with Return
// ("Uncompressed"), and the key again ten seconds later: the file plays ten seconds, whatever
// rate the program drew at. A small window keeps the uncompressed file small.
TEST_F(Program, ATenSecondRecordingOfTheDemonstrationPlaysTenSeconds)
{
    auto program = start_small();
    ASSERT_NE(window_, 0u);
    const std::string box = record_key_and_codec_box(*program);
    ASSERT_FALSE(box.empty()) << "no codec box";
    EXPECT_EQ(xdotool({"key", "--window", box, "Return"}).exit_status, 0);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(program->wait_for_output("\nstarting recording...", start_timeout)) << program->out();
    std::this_thread::sleep_until(started + std::chrono::seconds(10));
    EXPECT_EQ(xdotool({"key", "--window", std::to_string(window_), "F12"}).exit_status, 0);
    ASSERT_TRUE(program->wait_for_output("\n finished recording.", start_timeout)) << program->out();
    close(*program);

    const Probed_Video v = probe_video(dir_.file("output0.avi"));
    EXPECT_TRUE(v.ok) << v.errors;
    EXPECT_EQ(v.codec, "rawvideo");
    EXPECT_EQ(v.width, 320);
    EXPECT_EQ(v.height, 240);
    EXPECT_EQ(v.rate, "25/1");
    EXPECT_NEAR(v.duration, 10.0, 0.2) << v.frames << " frames";
    std::printf("ten seconds recorded: %d frames, %.2f s\n", v.frames, v.duration);
}

// The record key, then a click on the codec box's "Cancel" (its right button): nothing is
// recorded, and the program plays on.
TEST_F(Program, CancelInTheCodecBoxRecordsNothing)
{
    auto program = start_small();
    ASSERT_NE(window_, 0u);
    const std::string box = record_key_and_codec_box(*program);
    ASSERT_FALSE(box.empty()) << "no codec box";
    int box_width = 0, box_height = 0;
    ASSERT_TRUE(x11_.size(std::stoul(box), box_width, box_height));
    // The click goes to the box itself: a pointer click would land on whatever window of the
    // tests running beside this one lies over the box at that moment.
    x11_.send_click(std::stoul(box), box_width - 45, box_height - 24);
    ASSERT_TRUE(program->wait_for_output("\nrecording cancelled.", start_timeout)) << program->out();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(program->running());
    close(*program);
    EXPECT_EQ(program->out().find("starting recording"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        EXPECT_NE(entry.path().extension(), ".avi") << entry.path();
}

// Five starts a few seconds apart, with a sound device and a playlist of ten songs: they do not
// all open with the same song (by chance alone, all five would agree about once in 7,000 runs).
TEST_F(Program, StartsAFewSecondsApartOpenWithOtherSongs)
{
    const std::string music = std::string(QM_SOURCE_DIR) + "/data/music/";
    const char* songs[] = {"floating.ogg", "cascade.ogg", "starfall.ogg"};
    std::string playlist = "<music>";
    for (int i = 0; i < 10; ++i) {
        const std::string name = "song" + std::to_string(i) + ".ogg";
        std::filesystem::copy_file(music + songs[i % 3], dir_.file(name));
        playlist += "<song fname='" + name + "'/>";
    }
    write_text(dir_.file("songs.xml"), playlist + "</music>");
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->current_profile().screen_width = 320;
    settings->current_profile().screen_height = 240;
    set_text_field(settings->current_profile().playlist, "songs.xml");
    ASSERT_TRUE(settings->save(settings_path()));

    std::set<std::string> first_songs;
    for (int start_number = 0; start_number < 5; ++start_number) {
        if (start_number > 0)
            std::this_thread::sleep_for(std::chrono::seconds(2));
        auto program = this->start("0", {"ALSOFT_DRIVERS=null"});
        ASSERT_NE(window_, 0u);
        const std::string out = program->out();
        const size_t at = out.find("\nmusic: ");
        ASSERT_NE(at, std::string::npos) << out << program->err();
        first_songs.insert(out.substr(at + 8, out.find('\n', at + 1) - at - 8));
        close(*program);
    }
    EXPECT_GT(first_songs.size(), 1u) << "five starts opened with " << *first_songs.begin();
}

TEST_F(Program, WithoutADisplayItEndsWithAFailure)
{
    Program_Runner program({program_path()}, dir_.path(), {"DISPLAY=", "QM_QUESTION_ANSWER=0"});
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    EXPECT_EQ(program.exit_status(), 1) << program.out() << program.err();
    EXPECT_NE(program.err().find("\nCouldn't initialize SDL:"), std::string::npos) << program.err();
    EXPECT_EQ(read_bytes(settings_path()).size(), 383500u);
}

TEST_F(Program, ASignalEndsItWithEverythingSavedAndNoQuestion)
{
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One stored highscore: it is in the file after the end as well.
        std::filesystem::remove(settings_path());
        Score_Record record;
        record.score = 1234;
        record.set_name("Ann");
        const std::vector<uint8_t> scores = highscore_file_image({record});
        write_bytes(dir_.file("highscore.dat"), scores);
        // No answer given: a question asked at the end would wait for ever.
        Program_Runner program({program_path()}, dir_.path(), {"XDG_DESKTOP_DIR=" + desktop()});
        ASSERT_TRUE(program.wait_for_output("\n entering vantomel...", start_timeout)) << program.err();
        ASSERT_EQ(kill(program.pid(), c.signal), 0);
        ASSERT_TRUE(program.wait_for_exit(20.0)) << "it waits for something: " << program.out();
        EXPECT_EQ(program.exit_status(), 0) << program.err();
        const std::string out = program.out();
        EXPECT_TRUE(in_order(out, {"\nending as asked from outside.", "\nprofiles saved to " + settings_path(),
                                   "\nhscores free'd."}))
            << out;
        const std::vector<uint8_t> settings = read_bytes(settings_path());
        ASSERT_EQ(settings.size(), 383500u);
        EXPECT_EQ(field_at<int32_t>(settings, offsetof(Profiles_And_Settings, shortcut_answer)), -1)
            << "the question waits for the next exit";
        EXPECT_EQ(read_bytes(dir_.file("highscore.dat")), scores);
    }
}

// A stored screen size that no window can have (what a typed 99999 x 99999 used to store): the
// program starts all the same, in the window of the default size, and keeps the player's other
// settings.
TEST_F(Program, AStoredSizeThatNoWindowCanHaveStartsAtTheDefaultSize)
{
    auto stored = std::make_unique<Profiles_And_Settings>();
    stored->shortcut_answer = 0;
    stored->current_profile().screen_width = 16384;
    stored->current_profile().screen_height = 16384;
    stored->current_profile().sleep_ms = 7.0f;
    ASSERT_TRUE(stored->save(settings_path()));
    auto program = start();
    ASSERT_NE(window_, 0u) << program->err();
    close(*program);
    EXPECT_EQ(program->exit_status(), 0) << program->err();
    const std::vector<uint8_t> settings = read_bytes(settings_path());
    ASSERT_EQ(settings.size(), 383500u);
    EXPECT_EQ(field_at<float>(settings, profile0 + offsetof(Player_Profile, sleep_ms)), 7.0f);
    const int32_t width = field_at<int32_t>(settings, profile0 + offsetof(Player_Profile, screen_width));
    EXPECT_TRUE(width >= 0 && width <= 16383) << width;
}

// A stored size too small, larger than the desktop (1280 x 1024), or the largest the settings
// keep: the window opens within the desktop and at least 320 x 240, read back from the X server
// (xwininfo), with a log line; the profile takes the size used (what the setup window shows and
// the next start opens). Full screen likewise.
TEST_F(Program, AStoredSizeOutOfReachOpensWithinTheDesktop)
{
    struct Case {
        const char* name;
        int32_t width, height;
        bool full_screen;
        int32_t opened_width, opened_height;
    };
    const Case cases[] = {
        {"a speck", 12, 10, false, 320, 240},
        {"larger than the desktop", 4000, 3000, false, 1280, 1024},
        {"the largest kept", 16383, 16383, false, 1280, 1024},
        {"full screen, the largest kept", 16383, 16383, true, 1280, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stored = std::make_unique<Profiles_And_Settings>();
        stored->shortcut_answer = 0;
        stored->current_profile().screen_width = c.width;
        stored->current_profile().screen_height = c.height;
        stored->current_profile().full_screen = c.full_screen ? 1 : 0;
        ASSERT_TRUE(stored->save(settings_path()));
        auto program = start(c.full_screen ? "1" : "0");
        ASSERT_NE(window_, 0u) << program->err();
        const Run_Result info = run_program({"/usr/bin/xwininfo", "-id", std::to_string(window_)}, ".");
        ASSERT_EQ(info.exit_status, 0) << info.err;
        const auto value = [&info](const std::string& label) {
            const size_t at = info.out.find(label);
            return at == std::string::npos ? -99999 : std::atoi(info.out.c_str() + at + label.size());
        };
        const int x = value("Absolute upper-left X:"), y = value("Absolute upper-left Y:");
        EXPECT_EQ(value("Width:"), c.opened_width) << info.out;
        EXPECT_EQ(value("Height:"), c.opened_height) << info.out;
        EXPECT_TRUE(x >= 0 && y >= 0 && x + c.opened_width <= 1280 && y + c.opened_height <= 1024) << info.out;
        EXPECT_NE(program->err().find("\nthe window size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                      " is not between 320x240 and the desktop's 1280x1024: opening at " +
                                      std::to_string(c.opened_width) + "x" + std::to_string(c.opened_height)),
                  std::string::npos)
            << program->err();
        close(*program);
        EXPECT_EQ(program->exit_status(), 0) << program->err();
        const std::vector<uint8_t> settings = read_bytes(settings_path());
        EXPECT_EQ(field_at<int32_t>(settings, profile0 + offsetof(Player_Profile, screen_width)), c.opened_width);
        EXPECT_EQ(field_at<int32_t>(settings, profile0 + offsetof(Player_Profile, screen_height)), c.opened_height);
    }
}

// Two copies of the program on the same files: the second is told that the first uses them and
// saves neither the settings nor the highscores. What the first saves after it started (here
// written by the test while both run, as the first's setup windows or a finished game would)
// is still there when the second ends.
TEST_F(Program, ASecondCopyOnTheSameFilesSavesNoneOfThem)
{
    auto stored = std::make_unique<Profiles_And_Settings>();
    stored->shortcut_answer = 0;
    ASSERT_TRUE(stored->save(settings_path()));
    auto first = start();
    const unsigned long first_window = window_;
    // Not scripted: before its window opens, the second copy says so in a box, which waits.
    auto second = std::make_unique<Program_Runner>(std::vector<std::string>{program_path()}, dir_.path(),
                                                   std::vector<std::string>{"XDG_DESKTOP_DIR=" + desktop()});
    const unsigned long box = x11_.wait_for_window(second->pid(), start_timeout);
    ASSERT_NE(box, 0u) << second->err();
    EXPECT_FALSE(second->wait_for_output("\n entering vantomel...", 1.0)) << "no box waited";
    x11_.send_key(box, "Return");
    ASSERT_TRUE(second->wait_for_output("\n entering vantomel...", start_timeout)) << second->err();
    unsigned long second_window = 0;
    for (int i = 0; i < 500 && (second_window == 0 || second_window == box); ++i) {
        short_pause();
        second_window = x11_.window_of_process(second->pid());
    }
    ASSERT_NE(second_window, 0u);
    ASSERT_NE(second_window, box);
    for (const std::string& file : {settings_path(), std::string("highscore.dat"), std::string("highscore.html")})
        EXPECT_NE(second->err().find("\nanother copy of Quillmarn uses " + file + ": this copy does not save it"),
                  std::string::npos)
            << second->err();
    EXPECT_EQ(first->err().find("another copy"), std::string::npos) << first->err();

    window_ = first_window;
    close(*first);
    EXPECT_EQ(first->exit_status(), 0);
    std::vector<uint8_t> settings = read_bytes(settings_path());
    ASSERT_EQ(settings.size(), 383500u);
    set_field<uint8_t>(settings, profile0 + offsetof(Player_Profile, show_console), 1);
    write_bytes(settings_path(), settings);
    Score_Record record;
    record.score = 4321;
    record.set_name("Ann");
    const std::vector<uint8_t> scores = highscore_file_image({record});
    write_bytes(dir_.file("highscore.dat"), scores);

    window_ = second_window;
    close(*second);
    EXPECT_EQ(second->exit_status(), 0) << second->err();
    EXPECT_EQ(read_bytes(settings_path()), settings);
    EXPECT_EQ(read_bytes(dir_.file("highscore.dat")), scores);
    EXPECT_NE(second->err().find("\nprofiles not saved to " + settings_path() + ": another copy of Quillmarn uses it"),
              std::string::npos)
        << second->err();

    // Alone again, a copy saves as usual.
    auto third = start();
    close(*third);
    EXPECT_EQ(third->err().find("another copy"), std::string::npos) << third->err();
    EXPECT_NE(third->out().find("\nprofiles saved to " + settings_path()), std::string::npos) << third->out();
}

namespace {

// A file system mounted for a test (this needs root), taken away again at the end of its life.
class Scoped_Mount {
public:
    // A small tmpfs at `folder` that holds `file` with the bytes, filled to the last byte.
    static std::unique_ptr<Scoped_Mount> full_tmpfs(const std::string& folder, const std::string& file,
                                                    const std::vector<uint8_t>& bytes)
    {
        auto m = std::unique_ptr<Scoped_Mount>(new Scoped_Mount(folder));
        m->mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (m->mounted_) {
            write_bytes(folder + "/" + file, bytes);
            const std::vector<char> block(4096, 'x');
            FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
            while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
                   std::fflush(filler) == 0) {
            }
            if (filler)
                std::fclose(filler);
        }
        return m;
    }
    // `source` seen read-only at `folder`.
    static std::unique_ptr<Scoped_Mount> read_only(const std::string& source, const std::string& folder)
    {
        auto m = std::unique_ptr<Scoped_Mount>(new Scoped_Mount(folder));
        m->mounted_ = mount(source.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (m->mounted_ && mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            m.reset();
        return m;
    }
    ~Scoped_Mount()
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    explicit Scoped_Mount(std::string folder) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
    }
    std::string folder_;
    bool mounted_ = false;
};

} // namespace

// A start that will not be able to save a file, or that had to set one aside, says so once in a
// box before the window opens, with the reason; what the files hold stays as it was.
TEST_F(Program, AStartThatCannotSaveAFileSaysSoInABox)
{
    struct Case {
        const char* name;
        const char* told;   // a part of the box's text
        const char* logged; // a part of the log's line
    };
    const Case cases[] = {
        {"a settings file one byte short",
         "could not be used: it holds 383499 bytes, where a settings file has 383500.\nThe profiles in it were set "
         "aside as ",
         "differs from needed size of 383500 bytes"},
        {"a read-only working folder", "\nhighscore.dat: it cannot be saved here: Read-only file system",
         "\nhighscore.dat cannot be saved in this run: Read-only file system"},
        {"a read-only program folder", "quillmarn.dat: it cannot be saved here: Read-only file system",
         "quillmarn.dat cannot be saved in this run: Read-only file system"},
        {"a full disk", "\nhighscore.dat: it cannot be saved here: No space left on device",
         "\nhighscore.dat cannot be saved in this run: No space left on device"},
    };
    Score_Record record;
    record.score = 4321;
    record.set_name("Ann");
    const std::vector<uint8_t> scores = highscore_file_image({record});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        std::string program = program_path();
        std::string work = dir_.file("work");
        std::filesystem::create_directories(work);
        auto settings = std::make_unique<Profiles_And_Settings>();
        settings->shortcut_answer = 0;
        ASSERT_TRUE(settings->save(settings_path()));
        std::vector<uint8_t> stored = read_bytes(settings_path());
        if (name == "a settings file one byte short") {
            stored.pop_back();
            write_bytes(settings_path(), stored);
        }
        write_bytes(work + "/highscore.dat", scores);
        std::unique_ptr<Scoped_Mount> mounted;
        if (name == "a read-only working folder") {
            mounted = Scoped_Mount::read_only(work, dir_.file("work-ro"));
            work = dir_.file("work-ro");
        } else if (name == "a read-only program folder") {
            mounted = Scoped_Mount::read_only(dir_.path(), dir_.file("program-ro"));
            program = dir_.file("program-ro/quillmarn");
        } else if (name == "a full disk") {
            mounted = Scoped_Mount::full_tmpfs(dir_.file("work-full"), "highscore.dat", scores);
            work = dir_.file("work-full");
        }
        if (name != "a settings file one byte short" && !(mounted && mounted->mounted())) {
            std::cout << "[  SKIPPED ] " << c.name << ": this test cannot mount a file system (not root?)\n";
            continue;
        }

        auto run = std::make_unique<Program_Runner>(std::vector<std::string>{program}, work,
                                                    std::vector<std::string>{"XDG_DESKTOP_DIR=" + desktop()});
        const unsigned long box = x11_.wait_for_window(run->pid(), start_timeout);
        ASSERT_NE(box, 0u) << run->err();
        EXPECT_FALSE(run->wait_for_output("\n entering vantomel...", 1.0)) << "no box waited";
        const std::string out = run->out();
        const size_t shown = out.find("\nshown to the player: ");
        ASSERT_NE(shown, std::string::npos) << out << run->err();
        EXPECT_NE(out.find(c.told, shown), std::string::npos) << out;
        EXPECT_NE(run->err().find(c.logged), std::string::npos) << "the log has it too: " << run->err();
        x11_.send_key(box, "Return");
        ASSERT_TRUE(run->wait_for_output("\n entering vantomel...", start_timeout)) << run->err();
        window_ = 0;
        for (int i = 0; i < 500 && (window_ == 0 || window_ == box); ++i) {
            short_pause();
            window_ = x11_.window_of_process(run->pid());
        }
        ASSERT_NE(window_, box);
        close(*run);
        EXPECT_EQ(run->exit_status(), 0) << run->err();
        EXPECT_EQ(out.find("\nshown to the player: "), run->out().rfind("\nshown to the player: ")) << "told once";

        // Nothing stored is lost.
        EXPECT_EQ(read_bytes(work + "/highscore.dat"), scores);
        if (name == "a settings file one byte short") {
            EXPECT_EQ(read_bytes(settings_path() + ".bad"), stored);
        }
        if (name == "a read-only program folder") {
            EXPECT_EQ(read_bytes(settings_path()), stored);
        }
        mounted.reset();
        for (const char* made : {"work", "work-ro", "program-ro", "work-full", "quillmarn.dat.bad"})
            std::filesystem::remove_all(dir_.file(made));
    }
}

// A highscore file that cannot be read is told in the window; neither it nor the page is
// written over in that run.
TEST_F(Program, AnUnreadableHighscoreFileIsToldInTheWindowAndLeftAsItIs)
{
    std::filesystem::create_directory(dir_.file("highscore.dat"));
    write_text(dir_.file("highscore.dat/mine"), "mine");
    write_text(dir_.file("highscore.html"), "the old page");
    auto program = start();
    ASSERT_NE(window_, 0u);
    const std::string told = "\nshown to the player: The highscores in highscore.dat could not be read: it is not a "
                             "regular file.\nThe file is left as it is; this run saves no highscores and no "
                             "highscore.html.";
    EXPECT_TRUE(program->wait_for_output(told, start_timeout)) << program->out();
    close(*program);
    EXPECT_EQ(program->exit_status(), 0) << program->err();
    EXPECT_EQ(program->out().find(told), program->out().rfind(told)) << "told once";
    EXPECT_EQ(read_bytes(dir_.file("highscore.dat/mine")), bytes_of("mine"));
    EXPECT_EQ(read_bytes(dir_.file("highscore.html")), bytes_of("the old page"));
}

// A save at the end that fails is told in a box after the window closed; a program ended by a
// signal waits for no box and logs it.
TEST_F(Program, ASaveThatFailsAtTheEndIsTold)
{
    struct Case {
        const char* name;
        bool signal; // SIGTERM, else the window's close
    };
    for (const Case& c : {Case{"the window closed", false}, Case{"SIGTERM", true}}) {
        SCOPED_TRACE(c.name);
        auto settings = std::make_unique<Profiles_And_Settings>();
        settings->shortcut_answer = 0;
        ASSERT_TRUE(settings->save(settings_path()));
        auto program = std::make_unique<Program_Runner>(std::vector<std::string>{program_path()}, dir_.path(),
                                                        std::vector<std::string>{"XDG_DESKTOP_DIR=" + desktop()});
        ASSERT_TRUE(program->wait_for_output("\n entering vantomel...", start_timeout)) << program->err();
        window_ = x11_.wait_for_window(program->pid(), start_timeout);
        ASSERT_NE(window_, 0u);
        // Nothing can be renamed over a folder.
        std::filesystem::remove(settings_path());
        std::filesystem::create_directory(settings_path());
        const std::string told =
            "\nshown to the player: The settings could not be saved to " + settings_path() + ": Is a directory.";
        if (c.signal) {
            kill(program->pid(), SIGTERM);
            ASSERT_TRUE(program->wait_for_exit(start_timeout)) << program->out();
            EXPECT_EQ(program->out().find("shown to the player"), std::string::npos) << program->out();
        } else {
            x11_.send_delete_window(window_);
            unsigned long box = 0;
            for (int i = 0; i < 600 && box == 0 && program->running(); ++i) {
                short_pause();
                const unsigned long window = x11_.window_of_process(program->pid());
                box = window != window_ && program->out().find(told) != std::string::npos ? window : 0;
            }
            ASSERT_NE(box, 0u) << program->out() << program->err();
            EXPECT_FALSE(program->wait_for_exit(1.0)) << "the box waits";
            x11_.send_key(box, "Return");
            ASSERT_TRUE(program->wait_for_exit(start_timeout)) << program->out();
        }
        EXPECT_EQ(program->exit_status(), 0);
        EXPECT_NE(program->err().find("\ncould NOT save profiles to " + settings_path() + ": Is a directory"),
                  std::string::npos)
            << program->err();
        std::filesystem::remove(settings_path());
    }
}

TEST_F(Program, TheConsoleShowsTheLog)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->shortcut_answer = 0;
    settings->current_profile().screen_width = 640;
    settings->current_profile().screen_height = 480;
    settings->current_profile().show_console = 1;
    settings->current_profile().skybox = 0; // no white clouds where the letters are looked for
    ASSERT_TRUE(settings->save(settings_path()));
    auto program = start();
    ASSERT_NE(window_, 0u);
    // The console's frame lies 20 pixels in from the lower left corner, 0.3 of the window wide
    // and high; its newest lines are at its top. Right of the logo and below the menus, the
    // log's white letters show (rows counted from the top).
    int white = 0;
    for (int attempt = 0; attempt < 100 && white < 150; ++attempt) {
        short_pause();
        x11_.raise(window_);
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = x11_.pixels_rgb(window_, width, height);
        if (width != 640 || height != 480)
            continue;
        white = 0;
        for (int y = 480 - 150; y < 480 - 70; ++y)
            for (int x = 112; x < 210; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                white += std::min({p[0], p[1], p[2]}) > 200;
            }
    }
    EXPECT_GE(white, 150) << "white pixels of the log's lines";
    close(*program);
}

TEST(Checkout, WhatTheProgramWritesIntoItsWorkingFolderIsIgnored)
{
    // The checkout's .gitignore is read in a repository of its own, so that the check holds for
    // a copied tree without .git too, and no global or user exclude file of the machine counts.
    Temp_Dir dir;
    write_bytes(dir.file(".gitignore"), read_bytes(std::string(QM_SOURCE_DIR) + "/.gitignore"));
    const std::vector<std::string> environment = {"HOME=" + dir.path(), "XDG_CONFIG_HOME=" + dir.path(),
                                                  "GIT_CONFIG_NOSYSTEM=1"};
    const Run_Result init = run_program({"/usr/bin/env", "git", "init", "-q", "."}, dir.path(), environment);
    ASSERT_EQ(init.exit_status, 0) << init.err;
    const std::vector<const char*> names = {"highscore.dat", "highscore.html", "replay_last.dat",
                                            "qm_last_replay.replay", "output0.avi", "quillmarn.dat",
                                            "highscore.dat.bad", "highscore.dat.bad1", "highscore.dat.lock",
                                            "quillmarn.dat.lock"};
    std::vector<std::string> args = {"/usr/bin/env", "git", "check-ignore", "--no-index"};
    args.insert(args.end(), names.begin(), names.end());
    const Run_Result r = run_program(args, dir.path(), environment);
    ASSERT_NE(r.exit_status, 128) << r.err;
    for (const char* name : names)
        EXPECT_NE(r.out.find(std::string(name) + "\n"), std::string::npos) << name;
    // What the program's own source holds is not ignored.
    const Run_Result kept = run_program({"/usr/bin/env", "git", "check-ignore", "--no-index", "quillmarn.cpp",
                                         "data/music/music.xml"},
                                        dir.path(), environment);
    EXPECT_EQ(kept.exit_status, 1) << kept.out;
}
