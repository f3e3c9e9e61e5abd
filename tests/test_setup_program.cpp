// The built program with its setup windows, driven with real mouse clicks and key strokes
// (xdotool): the settings window opened from the profile menu with key presses, then clicks and
// typing sent to the windows themselves so that other windows on the same X server cannot take
// them. Typed sizes and the full-screen flag are saved by "OK", and the game's window opens again
// at the new size; that setup, done at the first start, stays whichever slot is then named;
// the open settings window follows the profile menu's highlight to another profile; a name, a
// country, an avatar picture and a key binding edited in the profile editor are saved by its
// "OK", and the game reacts to the new key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/Profiles_And_Settings.h"
#include "platform/System.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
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
    std::string settings_window(pid_t pid) { return shown_window(pid, "^Game Settings$"); }

    // A shown window of the program whose title matches the pattern; "" after a while without.
    std::string shown_window(pid_t pid, const std::string& title)
    {
        for (int i = 0; i < 3000; ++i) {
            const Run_Result found = run_program({xdotool_, "search", "--all", "--onlyvisible", "--pid",
                                                  std::to_string(pid), "--name", title},
                                                 dir_.path());
            if (found.exit_status == 0 && !found.out.empty())
                return found.out.substr(0, found.out.find('\n'));
            short_pause();
        }
        return "";
    }

    // The program's open country menu: a shown window of its 245 rows, taller than the screen
    // (SDL's windows have no title either); "" after a while without.
    std::string country_menu(pid_t pid)
    {
        for (int i = 0; i < 3000; ++i) {
            const Run_Result found =
                run_program({xdotool_, "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", ""},
                            dir_.path());
            std::stringstream windows(found.out);
            std::string window;
            while (std::getline(windows, window)) {
                const Run_Result geometry = run_program({xdotool_, "getwindowgeometry", window}, dir_.path());
                const size_t at = geometry.out.find("Geometry: ");
                if (at == std::string::npos)
                    continue;
                const size_t x = geometry.out.find('x', at);
                if (x != std::string::npos && std::atoi(geometry.out.c_str() + x + 1) > 4000)
                    return window;
            }
            short_pause();
        }
        return "";
    }

    // True once no shown window of the program has a title matching the pattern.
    bool window_gone(pid_t pid, const std::string& title)
    {
        for (int i = 0; i < 3000; ++i) {
            const Run_Result found = run_program({xdotool_, "search", "--all", "--onlyvisible", "--pid",
                                                  std::to_string(pid), "--name", title},
                                                 dir_.path());
            if (found.out.empty())
                return true;
            short_pause();
        }
        return false;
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

    // The game's window, with the pointer resting in its corner and the menu faded in.
    std::string game_window_id(pid_t pid)
    {
        const unsigned long game = x11_.wait_for_window(pid, start_timeout);
        if (game == 0)
            return "";
        const std::string id = std::to_string(game);
        xdotool({"mousemove", "--window", id, "5", "5"});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return id;
    }

    // Keys pressed (or, with "type:", text typed) through the X server's test extension into the
    // game's window, brought to the front with the focus first: the menus read them as a player's.
    void in_game_window(const std::string& id, std::initializer_list<const char*> keys)
    {
        for (const std::string key : keys) {
            run_program({xdotool_, "windowraise", id}, dir_.path());
            run_program({xdotool_, "windowfocus", id}, dir_.path());
            if (key.rfind("type:", 0) == 0)
                xdotool({"type", "--delay", "80", key.substr(5)});
            else
                xdotool({"key", "--delay", "60", key});
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
        }
    }

    // The settings window opened from the profile menu's "Setup", as a player reaches it: Up
    // from the first slot wraps to "Quit", Up once more is "Setup"; the keys go through the X
    // server to the game window, whose id is returned in `game_id`.
    std::string open_settings_window(Program_Runner& program, std::string& game_id)
    {
        game_id = game_window_id(program.pid());
        if (game_id.empty())
            return "";
        in_game_window(game_id, {"Up", "Up", "Return"});
        return settings_window(program.pid());
    }

    // The game's window opened anew after "OK" (the settings window may still be mapped for a
    // moment); 0 after a while without.
    unsigned long new_game_window(Program_Runner& program, const std::string& opened)
    {
        if (!program.wait_for_output(opened, start_timeout))
            return 0;
        for (int i = 0; i < 1500; ++i) {
            const unsigned long w = x11_.window_of_process(program.pid());
            if (w != 0 && x11_.title(w) != "Game Settings")
                return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    // Closes the game's window as a window manager does; the program ends normally.
    void close_game(Program_Runner& program, unsigned long game_window)
    {
        x11_.send_delete_window(game_window);
        ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
        EXPECT_EQ(program.exit_status(), 0) << program.err();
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
        std::string game_id;
        const std::string window = open_settings_window(program, game_id);
        ASSERT_FALSE(window.empty()) << "the settings window is shown";

        click(window, 100, 12); // the "Display" tab
        if (c.full_screen)
            click(window, 33, 80); // "fullscreen"
        type_into(window, 60, 168, std::to_string(c.width));
        type_into(window, 165, 168, std::to_string(c.height));
        click(window, 370, 447); // "OK"

        const std::string opened =
            "\nWindow successfully created. Resolution: " + std::to_string(c.width) + "x" + std::to_string(c.height);
        const unsigned long game_window = new_game_window(program, opened);
        ASSERT_NE(game_window, 0u) << program.out() << program.err();
        const std::string settings = settings_path();
        EXPECT_TRUE(in_order(program.out(), {"\n entering vantomel...", "\nprofiles saved to " + settings,
                                             "\nworld free'd", "\ntrying to initialize SDL and opengl..", opened}))
            << program.out();
        const std::vector<uint8_t> saved = read_bytes(settings);
        ASSERT_EQ(saved.size(), 383500u);
        EXPECT_EQ(field_at<int32_t>(saved, width_at), c.width);
        EXPECT_EQ(field_at<int32_t>(saved, height_at), c.height);
        EXPECT_EQ(field_at<uint8_t>(saved, full_screen_at), c.full_screen ? 1 : 0);

        if (!c.full_screen) {
            int width = 0, height = 0;
            ASSERT_TRUE(x11_.size(game_window, width, height));
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
        close_game(program, game_window);

        // Back to a windowed start for the next case.
        std::vector<uint8_t> next = read_bytes(settings);
        next[full_screen_at] = 0;
        write_bytes(settings, next);
    }
}

// The first start: no profile exists yet. What the settings window stores (here the size and the
// console) stays when the player then names a slot: the one current during the setup, or another.
TEST_F(Setup_Program, SetupAtTheFirstStartStaysWhicheverSlotIsNamed)
{
    constexpr size_t profile_size = 95868;
    constexpr size_t console_at = 50725;
    constexpr size_t name_at = 43;
    const struct {
        const char* name;
        size_t slot;
        std::initializer_list<const char*> keys; // in the profile menu, from the first slot
    } cases[] = {{"the first slot", 0, {"Return", "type:Ann", "Return"}},
                 {"the second slot", 1, {"Down", "Return", "type:Ann", "Return"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto settings = std::make_unique<Profiles_And_Settings>();
            settings->shortcut_answer = 0;
            ASSERT_TRUE(settings->save(settings_path()));
        }
        Program_Runner program({program_path()}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
        ASSERT_TRUE(program.wait_for_output("\n entering vantomel...", start_timeout)) << program.out()
                                                                                        << program.err();
        std::string game_id;
        const std::string window = open_settings_window(program, game_id);
        ASSERT_FALSE(window.empty()) << "the settings window is shown";
        click(window, 33, 105); // "show console"
        click(window, 100, 12); // the "Display" tab
        type_into(window, 60, 168, "640");
        type_into(window, 165, 168, "400");
        click(window, 370, 447); // "OK"
        const unsigned long game_window =
            new_game_window(program, "\nWindow successfully created. Resolution: 640x400");
        ASSERT_NE(game_window, 0u) << program.out() << program.err();

        // The slot, named through the box.
        game_id = std::to_string(game_window);
        xdotool({"mousemove", "--window", game_id, "5", "5"});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        in_game_window(game_id, c.keys);
        close_game(program, game_window);

        const std::vector<uint8_t> saved = read_bytes(settings_path());
        ASSERT_EQ(saved.size(), 383500u);
        const size_t named = profile0 + c.slot * profile_size;
        EXPECT_EQ(field_at<int32_t>(saved, 383484), int32_t(c.slot)) << "the named slot is current";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[named + name_at])), "Ann");
        EXPECT_NE(field_at<uint32_t>(saved, named + 24), 0u) << "the profile is made";
        EXPECT_EQ(field_at<uint8_t>(saved, named + console_at), 1);
        EXPECT_EQ(field_at<int32_t>(saved, named + (width_at - profile0)), 640);
        EXPECT_EQ(field_at<int32_t>(saved, named + (height_at - profile0)), 400);
    }
}

// The settings window stays open while the profile menu's highlight moves over another slot
// holding a profile, which becomes current: the window then shows that profile, and a click
// changes what it shows.
TEST_F(Setup_Program, TheSettingsWindowFollowsTheProfileMenusHighlight)
{
    constexpr size_t profile_size = 95868;
    constexpr size_t third_full_screen_at = full_screen_at + 2 * profile_size;
    {
        auto settings = std::make_unique<Profiles_And_Settings>();
        settings->shortcut_answer = 0;
        std::strcpy(settings->profiles[2].online.name, "Cy");
        settings->profiles[2].online.creation_seconds = 1000;
        settings->profiles[2].full_screen = 1;
        settings->profiles[2].screen_width = 700;
        settings->profiles[2].screen_height = 500;
        ASSERT_TRUE(settings->save(settings_path()));
    }
    Program_Runner program({program_path()}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
    ASSERT_TRUE(program.wait_for_output("\n entering vantomel...", start_timeout)) << program.out() << program.err();
    std::string game_id;
    const std::string window = open_settings_window(program, game_id);
    ASSERT_FALSE(window.empty()) << "the settings window is shown";

    // From "Setup" down past "Quit" to the first, second and third slot.
    in_game_window(game_id, {"Down", "Down", "Down", "Down"});
    click(window, 100, 12); // the "Display" tab
    click(window, 33, 80);  // "fullscreen": shown checked for the third profile, so now off
    click(window, 370, 447); // "OK"
    ASSERT_TRUE(program.wait_for_output("\nprofiles saved to " + settings_path(), start_timeout)) << program.out();

    const std::vector<uint8_t> saved = read_bytes(settings_path());
    ASSERT_EQ(saved.size(), 383500u);
    EXPECT_EQ(field_at<int32_t>(saved, 383484), 2) << "the third profile is current";
    EXPECT_EQ(field_at<uint8_t>(saved, third_full_screen_at), 0);
    EXPECT_EQ(field_at<uint8_t>(saved, full_screen_at), 0) << "the first profile is untouched";

    // The window opens anew with the third profile's settings: windowed, 700 x 500.
    const unsigned long game_window =
        new_game_window(program, "\nWindow successfully created. Resolution: 700x500");
    ASSERT_NE(game_window, 0u) << program.out() << program.err();
    int width = 0, height = 0;
    ASSERT_TRUE(x11_.size(game_window, width, height));
    EXPECT_EQ(width, 700);
    EXPECT_EQ(height, 500);
    close_game(program, game_window);
}

TEST_F(Setup_Program, AProfileEditedWithClicksAndKeysIsSavedAndPlayed)
{
    constexpr size_t name_at = profile0 + 43;
    constexpr size_t country_at = profile0 + 40;
    constexpr size_t avatar_present_at = profile0 + 1569;
    constexpr size_t avatar_at = profile0 + 1573;
    constexpr size_t binding_set_at = profile0 + 82516;
    constexpr int boss_key_record = 28;
    constexpr int32_t key_j = 106;

    // The avatar picture: 64 x 64, red above, blue below (the frame's rows go bottom first).
    Frame picture;
    picture.width = 64;
    picture.height = 64;
    picture.rgb.resize(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* px = &picture.rgb[(size_t(y) * 64 + size_t(x)) * 3];
            px[0] = y >= 32 ? 230 : 0;
            px[2] = y >= 32 ? 0 : 230;
        }
    const std::string picture_file = dir_.file("me.png");
    save_png(picture, picture_file);

    const auto boss_key_of = [](const std::vector<uint8_t>& settings) {
        const int32_t set = field_at<int32_t>(settings, binding_set_at);
        return field_at<int32_t>(settings, profile0 + 52116 + size_t(set) * 1900 + boss_key_record * 44 + 4 + 8);
    };
    ASSERT_NE(boss_key_of(read_bytes(settings_path())), key_j) << "j is not the boss key before";

    // A home whose toolkit settings choose the toolkit's own file chooser: unlike the desktop's,
    // it takes key strokes sent to its window.
    const std::string home = dir_.file("home");
    std::filesystem::create_directories(home + "/.fltk/fltk.org");
    write_text(home + "/.fltk/fltk.org/fltk.prefs",
               "; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n[.]\n\n"
               "[./options]\nFNFCUsesGTK:0\n");
    Program_Runner program({program_path()}, dir_.path(), {"QM_QUESTION_ANSWER=0", "HOME=" + home});
    ASSERT_TRUE(program.wait_for_output("\n entering vantomel...", start_timeout)) << program.out() << program.err();
    // As a new player: a profile in the first slot, named through the box, then the start menu's
    // "Edit Profile" (the fourth item).
    const std::string game_id = game_window_id(program.pid());
    ASSERT_FALSE(game_id.empty());
    in_game_window(game_id, {"Return", "type:Ann", "Return", "Down", "Down", "Down", "Return"});
    const std::string window = shown_window(program.pid(), "^edit your Profile:$");
    ASSERT_FALSE(window.empty()) << "the profile editor is shown";

    type_into(window, 295, 76, "Zed"); // "nick-name :"

    // "country (optional):": its menu opens at the current item, eight down is Antigua.
    click(window, 90, 281);
    const std::string menu = country_menu(program.pid());
    ASSERT_FALSE(menu.empty()) << "the country menu is open";
    // (xdotool answers 1 for keys sent to a menu, which holds no input focus: the keys arrive.)
    for (int i = 0; i < 8; ++i)
        run_program({xdotool_, "key", "--window", menu, "Down"}, dir_.path());
    run_program({xdotool_, "key", "--window", menu, "Return"}, dir_.path());

    // "select a photo": the toolkit's own chooser (the test's home makes it so), which opens in
    // the working folder, where the picture lies; the typed name may already take it.
    click(window, 90, 216);
    const std::string chooser = shown_window(program.pid(), "^select a picture");
    ASSERT_FALSE(chooser.empty()) << "the picture chooser is shown";
    xdotool({"type", "--window", chooser, "--delay", "20", "me.png"});
    run_program({xdotool_, "key", "--window", chooser, "Return"}, dir_.path());
    ASSERT_TRUE(window_gone(program.pid(), "^select a picture")) << "the chooser took the file";

    // "Controls", "Interface", "boss key :", then "J" on the on-screen keyboard.
    click(window, 236, 12);
    click(window, 190, 83);
    click(window, 305, 146);
    const std::string keyboard = shown_window(program.pid(), "^select key for boss key$");
    ASSERT_FALSE(keyboard.empty()) << "the on-screen keyboard is shown";
    click(keyboard, 295, 122);

    click(window, 375, 447); // "OK"
    ASSERT_TRUE(program.wait_for_output("\nlaunching mainloop!", start_timeout)) << program.out() << program.err();

    const std::vector<uint8_t> saved = read_bytes(settings_path());
    ASSERT_EQ(saved.size(), 383500u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[name_at])), "Zed");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[country_at]), 3), std::string("AG", 3));
    EXPECT_EQ(field_at<uint32_t>(saved, avatar_present_at), 1u) << program.out() << program.err();
    // The 64 x 64 picture in the middle of the avatar, the right way up.
    const uint8_t* top = &saved[avatar_at + (size_t(40) * 128 + 64) * 3];
    const uint8_t* bottom = &saved[avatar_at + (size_t(90) * 128 + 64) * 3];
    EXPECT_EQ(top[0], 230);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 230);
    EXPECT_EQ(saved[avatar_at], 0) << "black around it";
    EXPECT_EQ(boss_key_of(saved), key_j);

    // The game takes the new binding: "j" is now the boss key, which ends the program at once.
    const std::string game_window = shown_window(program.pid(), "fps:"); // the frame-rate caption
    ASSERT_FALSE(game_window.empty());
    x11_.send_key(std::stoul(game_window), "j");
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    EXPECT_EQ(program.exit_status(), 0) << program.err();
}
