// The built program with its settings window, driven with real mouse clicks and key strokes
// (xdotool): the settings window opened from the profile menu with key presses, then clicks and
// typing sent to the settings window itself so that other windows on the same X server
// cannot take them: typed sizes and the full-screen flag are saved by "OK", and the game's
// window opens again at the new size.
#include <gtest/gtest.h>

#include <thread>

#include <chrono>

#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/Profiles_And_Settings.h"
#include "platform/System.h"
#include "tests/Display_Check.h"
#include "tests/Log_Text.h"
#include "tests/Program_Runner.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

constexpr double start_timeout = 60.0; // generous: the sanitizer build starts slowly
constexpr size_t profile0 = 4;          // the first profile's offset in the settings file
constexpr size_t full_screen_at = profile0 + 95697;
constexpr size_t width_at = profile0 + 95744;
constexpr size_t height_at = profile0 + 95748;

// The program's path along PATH; "" when it is not there.
std::string find_in_path(const std::string& program)
{
    std::stringstream folders(platform::environment_value("PATH"));
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return folder + "/" + program;
    return "";
}

class Setup_Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        xdotool_ = find_in_path("xdotool");
        ASSERT_FALSE(xdotool_.empty()) << "xdotool is needed (scripts/deps.sh installs it)";
        std::filesystem::copy_file(QM_EXECUTABLE, program_path());
        // Answered already: no question at the end.
        auto settings = std::make_unique<Profiles_And_Settings>();
        settings->shortcut_answer = 0;
        ASSERT_TRUE(settings->save(settings_path()));
    }

    std::string program_path() const { return dir_.file("quillmarn"); }
    std::string settings_path() const { return program_path() + ".dat"; }

    // Runs xdotool with the arguments; its standard output.
    std::string xdotool(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), xdotool_);
        const Run_Result result = run_program(arguments, dir_.path());
        EXPECT_EQ(result.exit_status, 0) << result.err;
        return result.out;
    }

    // The program's settings window, waiting for it to be shown (other tests on the same X
    // server may show theirs).
    std::string settings_window(pid_t pid)
    {
        for (int i = 0; i < 3000; ++i) {
            const Run_Result found = run_program({xdotool_, "search", "--all", "--onlyvisible", "--pid",
                                                  std::to_string(pid), "--name", "^Game Settings$"},
                                                 dir_.path());
            if (found.exit_status == 0 && !found.out.empty())
                return found.out.substr(0, found.out.find('\n'));
            short_pause();
        }
        return "";
    }

    void click(const std::string& window, int x, int y)
    {
        xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
        xdotool({"click", "--window", window, "1"});
    }

    // Clicks into a text field, selects its text and types over it.
    void type_into(const std::string& window, int x, int y, const std::string& text)
    {
        click(window, x, y);
        xdotool({"key", "--window", window, "ctrl+a"});
        xdotool({"type", "--window", window, "--delay", "20", text});
    }

    Temp_Dir dir_;
    X11_Client x11_;
    std::string xdotool_;
};

} // namespace

TEST_F(Setup_Program, TypedSizeAndFullScreenAreSavedAndTheWindowOpensAgain)
{
    const struct {
        const char* name;
        bool full_screen;
        int width, height;
    } cases[] = {{"windowed", false, 640, 400}, {"full screen", true, 800, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program_Runner program({program_path()}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
        ASSERT_TRUE(program.wait_for_output("\n entering vantomel...", start_timeout)) << program.out() << program.err();
        // The profile menu's "Setup", as a player reaches it: Up from the first slot wraps to
        // "Quit", Up once more is "Setup"; the keys go through the X server to the game window.
        const unsigned long game = x11_.wait_for_window(program.pid(), start_timeout);
        ASSERT_NE(game, 0u);
        const std::string game_id = std::to_string(game);
        xdotool({"mousemove", "--window", game_id, "5", "5"});
        std::this_thread::sleep_for(std::chrono::seconds(1)); // the menu fades in
        for (const char* key : {"Up", "Up", "Return"}) {
            run_program({xdotool_, "windowraise", game_id}, dir_.path());
            run_program({xdotool_, "windowfocus", game_id}, dir_.path());
            xdotool({"key", "--delay", "60", key});
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        const std::string window = settings_window(program.pid());
        ASSERT_FALSE(window.empty()) << "the settings window is shown";

        click(window, 100, 12); // the "Display" tab
        if (c.full_screen)
            click(window, 33, 80); // "fullscreen"
        type_into(window, 60, 168, std::to_string(c.width));
        type_into(window, 165, 168, std::to_string(c.height));
        click(window, 370, 447); // "OK"

        const std::string opened =
            "\nWindow successfully created. Resolution: " + std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_TRUE(program.wait_for_output(opened, start_timeout)) << program.out() << program.err();
        const std::string settings = settings_path();
        EXPECT_TRUE(in_order(program.out(), {"\n entering vantomel...", "\nprofiles saved to " + settings,
                                             "\nworld free'd", "\ntrying to initialize SDL and opengl..", opened}))
            << program.out();
        const std::vector<uint8_t> saved = read_bytes(settings);
        ASSERT_EQ(saved.size(), 383500u);
        EXPECT_EQ(field_at<int32_t>(saved, width_at), c.width);
        EXPECT_EQ(field_at<int32_t>(saved, height_at), c.height);
        EXPECT_EQ(field_at<uint8_t>(saved, full_screen_at), c.full_screen ? 1 : 0);

        // The game's new window: the settings window may still be mapped for a moment after OK.
        unsigned long game_window = 0;
        for (int i = 0; i < 1500 && game_window == 0; ++i) {
            const unsigned long w = x11_.window_of_process(program.pid());
            if (w != 0 && x11_.title(w) != "Game Settings")
                game_window = w;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(game_window, 0u);
        if (!c.full_screen) {
            int width = 0, height = 0;
            ASSERT_TRUE(x11_.size(game_window, width, height));
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
        x11_.send_delete_window(game_window);
        ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
        EXPECT_EQ(program.exit_status(), 0) << program.err();

        // Back to a windowed start for the next case.
        std::vector<uint8_t> next = read_bytes(settings);
        next[full_screen_at] = 0;
        write_bytes(settings, next);
    }
}
