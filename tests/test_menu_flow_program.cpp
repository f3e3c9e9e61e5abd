// The built program as a new player meets it, driven only by key presses and mouse clicks sent
// through the X server (XTest, by xdotool): from its first start to a profile of the player's
// own, into a game, moving and turning pieces, pausing and resuming, hard drops until the well
// tops out, a comment on the highscore screen, back through the menus, and quit; at the next
// start the highscore list shows the score. Each stage is saved as menu_flow_<n>_<stage>.png in
// the test's working folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "settings/Profiles_And_Settings.h"
#include "base/Shared_Helpers.h"
#include "game/Game_Driver.h"
#include "game/Game_Files.h"
#include "game/Logic_Step.h"
#include "game/Replay.h"
#include "game/Score_Record.h"
#include "settings/Player_Layouts.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Program_Runner.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

constexpr double start_timeout = 90.0; // generous: the sanitizer build starts and draws slowly

// The menus' items as the program lays them out with its menu font (16 pixels a line): the first
// item's middle lies 104 pixels below the window's top, each next one 48 lower, 123 from the left.
constexpr int item_x = 123;
int item_y(int index) { return 104 + 48 * index; }

std::string program_in_path(const std::string& name)
{
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
    std::string dir;
    while (std::getline(path, dir, ':'))
        if (access((dir + "/" + name).c_str(), X_OK) == 0)
            return dir + "/" + name;
    return "";
}

// A captured window, top row first, R, G, B.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    // Pixels of the menus' grey and white item tabs in the rectangle.
    int tab_pixels(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x) {
                const uint8_t* p = at(x, y);
                const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
                n += lo > 140 && hi - lo < 40;
            }
        return n;
    }
    // Items drawn in the menus' column, from the third row of items down.
    bool shows_menu_rows(int rows) const { return tab_pixels(70, item_y(2) - 16, 230, item_y(1 + rows) + 16) > 2500 * (rows - 1); }
    // The right ends of the two items of a paused game, right of the score and level.
    int paused_items() const { return tab_pixels(195, item_y(0) - 16, 255, item_y(1) + 16); }
    bool shows_no_menu() const { return tab_pixels(70, item_y(2) - 16, 230, item_y(6) + 16) < 500; }
};

// Rows of the highscore screen's list that show text: the list's rows are 16 pixels high from
// 63 pixels below the window's top (the menus' anchor 40, the header row and a half), its text
// white from 57 pixels from the left.
int highscore_rows(const Shot& s)
{
    int rows = 0;
    for (int r = 0; r < 10; ++r) {
        int white = 0;
        for (int y = 63 + 16 * r; y < 79 + 16 * r && y < s.height; ++y)
            for (int x = 57; x < 557 && x < s.width; ++x) {
                const uint8_t* p = s.at(x, y);
                white += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        rows += white > 150;
    }
    return rows;
}

// White pixels of the text typed into the highscore screen's comment entry: the entry lies 270
// to 292 pixels below the window's top, from 53 to 468 pixels from the left.
int comment_pixels(const Shot& s)
{
    int white = 0;
    for (int y = 272; y < 291 && y < s.height; ++y)
        for (int x = 55; x < 466 && x < s.width; ++x) {
            const uint8_t* p = s.at(x, y);
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    return white;
}

class Menu_Flow_Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        xdotool_ = program_in_path("xdotool");
        ASSERT_FALSE(xdotool_.empty()) << "xdotool is installed by scripts/deps.sh";
        std::filesystem::copy_file(QM_EXECUTABLE, dir_.file("quillmarn"));
    }

    void xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), xdotool_);
        const Run_Result r = run_program(args, dir_.path());
        ASSERT_EQ(r.exit_status, 0) << r.err;
    }
    // The started program's window, once its loop runs, with the pointer resting in it away from
    // the menus (the keys go to the window under it), showing the profile menu (four slots,
    // "Setup" and "Quit"); the stage's picture is saved.
    void open_profile_menu(Program_Runner& program, const std::string& stage)
    {
        ASSERT_TRUE(program.wait_for_output("\n entering vantomel...", start_timeout)) << program.err();
        window_ = x11_.wait_for_window(program.pid(), start_timeout);
        ASSERT_NE(window_, 0u);
        xdotool({"mousemove", "--window", std::to_string(window_), "900", "600"});
        ASSERT_TRUE(wait_for(stage, [](const Shot& s) { return s.shows_menu_rows(4); }));
    }
    // Hard drops until the well tops out and the game's end says that the score has a place;
    // false when it did not end.
    bool drop_until_a_highscore(const Program_Runner& program, const std::string& said)
    {
        for (int i = 0; i < 120; ++i) {
            key("Down", 0.35);
            if (program.out().find(said) != std::string::npos)
                return true;
        }
        return false;
    }
    // The program's window on top with the input focus, whatever other windows the X server
    // shows (there is no window manager to keep it so).
    void to_front()
    {
        const std::string window = std::to_string(window_);
        run_program({xdotool_, "windowraise", window}, dir_.path());
        run_program({xdotool_, "windowfocus", window}, dir_.path());
    }
    // A key pressed and released through the X server's test extension, to the focused window.
    void key(const std::string& name, double pause = 0.4)
    {
        to_front();
        xdotool({"key", "--delay", "60", name});
        sleep(pause);
    }
    void click(int x, int y)
    {
        to_front();
        xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
        sleep(0.3);
        xdotool({"click", "1"});
        sleep(0.6);
    }
    static void sleep(double seconds)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    Shot shot()
    {
        Shot s;
        s.rgb = x11_.pixels_rgb(window_, s.width, s.height);
        return s;
    }
    // Waits until the window shows what the test asks for; saves the stage's picture either way.
    bool wait_for(const std::string& stage, const std::function<bool(const Shot&)>& test, double timeout = 20.0)
    {
        using namespace std::chrono;
        const auto end = steady_clock::now() + duration<double>(timeout);
        Shot s;
        bool ok = false;
        do {
            sleep(0.3);
            s = shot();
            ok = !s.rgb.empty() && test(s);
        } while (!ok && steady_clock::now() < end);
        save(s, stage);
        return ok;
    }
    void save(const Shot& s, const std::string& stage)
    {
        save_png_top_first(s.width, s.height, s.rgb, "menu_flow_" + std::to_string(++shots_) + "_" + stage + ".png");
    }
    // The players drop their pieces, by the keys in turn, until the well is full (the game then
    // writes its replay, read into `replay`); the score's entry is discarded with Escape twice,
    // and the menus come back with `rows` rows.
    void play_to_the_end(Program_Runner& program, const std::vector<const char*>& drops, int rows,
                         const std::string& stage, Replay& replay)
    {
        bool ended = false;
        for (size_t i = 0; i < 70 * drops.size() && !ended; ++i) {
            key(drops[i % drops.size()], 0.3);
            ended = program.out().find("new highscore at place") != std::string::npos;
        }
        ASSERT_TRUE(ended) << program.out();
        sleep(1.0);
        key("Escape", 0.8);
        key("Escape", 0.8);
        ASSERT_TRUE(wait_for(stage, [rows](const Shot& s) { return s.shows_menu_rows(rows); }));
        ASSERT_TRUE(parse_replay(read_bytes(dir_.file("replay_last.dat")), replay));
    }
    // The settings file that the program left, of the settings block's size and layout.
    void read_saved_settings(Profiles_And_Settings& settings)
    {
        const std::vector<uint8_t> bytes = read_bytes(dir_.file("quillmarn.dat"));
        ASSERT_EQ(bytes.size(), sizeof(Profiles_And_Settings));
        std::memcpy(static_cast<void*>(&settings), bytes.data(), bytes.size());
    }

    // From the program's first start: a profile named "Ann" through the box, on to the start
    // menu; the stages' pictures are named after `stage`.
    void first_profile_to_start_menu(Program_Runner& program, const std::string& stage)
    {
        ASSERT_NO_FATAL_FAILURE(open_profile_menu(program, stage + "_profile_menu"));
        key("Return");
        ASSERT_TRUE(program.wait_for_output("profile created", start_timeout));
        sleep(1.0);
        to_front();
        xdotool({"type", "--delay", "80", "Ann"});
        wait_for(stage + "_name_box", [](const Shot&) { return true; }, 0.5);
        key("Return", 1.0);
        ASSERT_TRUE(wait_for(stage + "_start_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    }
    // On from there: "Single Player Game", the first game profile, then the list of "Input
    // Player 0" opened by Return.
    void first_profile_to_layout_list(Program_Runner& program, const std::string& stage)
    {
        ASSERT_NO_FATAL_FAILURE(first_profile_to_start_menu(program, stage));
        key("Return", 1.0);
        key("Return", 1.0);
        ASSERT_TRUE(wait_for(stage + "_start_game_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
        for (int i = 0; i < 4; ++i)
            key("Down");
        key("Return", 1.0);
    }
    // The settings file the program saved at its exit.
    std::unique_ptr<Profiles_And_Settings> saved_settings()
    {
        auto settings = std::make_unique<Profiles_And_Settings>();
        read_saved_settings(*settings);
        return settings;
    }

    Temp_Dir dir_;
    X11_Client x11_;
    std::string xdotool_;
    unsigned long window_ = 0;
    int shots_ = 0;
};

} // namespace

TEST_F(Menu_Flow_Program, ANewPlayerGoesFromTheFirstStartThroughAGameBackToTheMenusAndQuits)
{
    Program_Runner program({dir_.file("quillmarn")}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
    // The first start: the profile menu, four empty slots, "Setup" and "Quit".
    ASSERT_NO_FATAL_FAILURE(open_profile_menu(program, "profile_menu"));

    // A profile of the player's own: the first slot, named through the box.
    key("Return");
    ASSERT_TRUE(program.wait_for_output("profile created", start_timeout));
    sleep(1.0);
    to_front();
    xdotool({"type", "--delay", "80", "Ann"});
    wait_for("name_box", [](const Shot&) { return true; }, 0.5);
    key("Return", 1.0);
    ASSERT_TRUE(wait_for("start_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));

    // "Single Player Game" and the first game profile by mouse, "Start Game" by key.
    click(item_x, item_y(0));
    ASSERT_TRUE(wait_for("game_profile_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    click(item_x, item_y(0));
    ASSERT_TRUE(wait_for("start_game_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    xdotool({"mousemove", "--window", std::to_string(window_), "900", "600"});
    key("Return");
    ASSERT_TRUE(wait_for("game", [](const Shot& s) { return s.shows_no_menu(); }));

    // Moves and turns.
    sleep(1.0);
    for (const char* k : {"Left", "Left", "x", "Right", "z"})
        key(k, 0.5);
    wait_for("moved_and_turned", [](const Shot&) { return true; }, 0.5);

    // Pause: the start-game menu with its two running-game items; resume.
    key("Escape");
    ASSERT_TRUE(wait_for("paused", [](const Shot& s) {
        return s.paused_items() > 1500 && s.shows_no_menu();
    }));
    key("Return");
    ASSERT_TRUE(wait_for("resumed", [](const Shot& s) {
        return s.paused_items() < 300;
    }));

    // Hard drops until the well tops out; the game's end shows the menus with the highscore
    // screen on top, waiting for a comment: Return stores the score with it, Escape leaves.
    ASSERT_TRUE(drop_until_a_highscore(program, "new highscore at place 1")) << program.out();
    EXPECT_EQ(program.out().find("highscores saved"), std::string::npos) << "stored only with its comment";
    sleep(1.0);
    to_front();
    xdotool({"type", "--delay", "80", "gg"});
    wait_for("highscore_comment", [](const Shot&) { return true; }, 0.5);
    key("Return", 1.0);
    ASSERT_TRUE(program.wait_for_output("highscores saved", start_timeout)) << program.out();
    wait_for("highscore_stored", [](const Shot& s) { return highscore_rows(s) == 1; });
    key("Escape", 0.8);
    ASSERT_TRUE(wait_for("back_in_the_menus", [](const Shot& s) { return s.shows_menu_rows(5); }));

    // Back to the profile menu; Escape highlights "Quit", the next quits.
    for (int i = 0; i < 3; ++i)
        key("Escape", 0.8);
    ASSERT_TRUE(wait_for("profile_menu_again", [](const Shot& s) { return s.shows_menu_rows(4); }));
    key("Escape", 0.8);
    wait_for("quit_highlighted", [](const Shot&) { return true; }, 0.5);
    key("Escape");
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    EXPECT_EQ(program.exit_status(), 0) << program.err();

    // What the run left: the named profile, one stored score, the game's replay with its keys.
    const std::vector<uint8_t> settings = read_bytes(dir_.file("quillmarn.dat"));
    ASSERT_EQ(settings.size(), sizeof(Profiles_And_Settings));
    const size_t name = offsetof(Profiles_And_Settings, profiles) + offsetof(Profile_online, name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&settings[name])), "Ann");
    const std::vector<uint8_t> scores = read_bytes(dir_.file("highscore.dat"));
    ASSERT_EQ(scores.size(), 12u + 2476u);
    Score_Record stored;
    std::memcpy(&stored, &scores[12], sizeof stored);
    EXPECT_STREQ(stored.name, "Ann");
    EXPECT_STREQ(stored.comment, "gg");
    const std::vector<uint8_t> page_bytes = read_bytes(dir_.file("highscore.html"));
    const std::string page(page_bytes.begin(), page_bytes.end());
    EXPECT_NE(page.find("<td>Ann</td>\n<td align=\"right\">" + std::to_string(stored.score) + "</td>"),
              std::string::npos)
        << page;
    Replay replay;
    ASSERT_TRUE(parse_replay(read_bytes(dir_.file("replay_last.dat")), replay));
    int lefts = 0, turns = 0, drops = 0;
    for (const Replay_Event& e : replay.events) {
        SDL_Event event{};
        std::memcpy(&event, e.event, sizeof e.event);
        if (event.type != SDL_KEYDOWN)
            continue;
        lefts += event.key.keysym.sym == SDLK_LEFT;
        turns += event.key.keysym.sym == SDLK_x || event.key.keysym.sym == SDLK_z;
        drops += event.key.keysym.sym == SDLK_DOWN;
    }
    EXPECT_EQ(lefts, 2);
    EXPECT_EQ(turns, 2);
    EXPECT_GT(drops, 5);

    // The next start: Ann's profile, the same game profile, and the start-game menu's "Highscore
    // List" shows the score.
    Program_Runner again({dir_.file("quillmarn")}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
    ASSERT_NO_FATAL_FAILURE(open_profile_menu(again, "restart_profile_menu"));
    key("Return", 1.0);
    ASSERT_TRUE(wait_for("restart_start_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    click(item_x, item_y(0));
    ASSERT_TRUE(wait_for("restart_game_profile_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    click(item_x, item_y(0));
    ASSERT_TRUE(wait_for("restart_start_game_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    click(item_x, item_y(5)); // "Highscore List"
    EXPECT_TRUE(wait_for("restart_highscore_list", [](const Shot& s) { return highscore_rows(s) == 1; }));
    key("Escape", 0.8);
    for (int i = 0; i < 4; ++i)
        key("Escape", 0.8);
    key("Escape");
    ASSERT_TRUE(again.wait_for_exit(start_timeout)) << again.out();
    EXPECT_EQ(again.exit_status(), 0) << again.err();
}

namespace {

// Where each player's piece stands across the well (its height changes all the time).
std::vector<float> piece_columns(const Game_Driver& driver)
{
    std::vector<float> x;
    for (const Piece& piece : driver.field.player_pieces)
        x.push_back(piece.position.x);
    return x;
}

// The game of the replay played again from its seed and events with the settings the program
// saved (the rows' binding sets among them); before each key press of the given symbols, the
// pieces' columns before and one step after it.
struct Key_Effect {
    int32_t sym;
    std::vector<float> before, after;
};
std::vector<Key_Effect> replay_key_effects(Profiles_And_Settings& settings, const Replay& replay,
                                           const std::vector<int32_t>& syms)
{
    std::vector<Key_Effect> effects;
    Memory_Files files;
    uint32_t now = 0;
    Game_Driver driver(settings, nullptr, &files, 1u, now);
    driver.next_seed = replay.seed;
    driver.start_game(0, now);
    size_t next = 0;
    for (uint32_t step = 0; step < 100000 && next < replay.events.size(); ++step) {
        now += logic_step_ms;
        while (next < replay.events.size() && replay.events[next].tick <= driver.field.replay.tick_counter) {
            SDL_Event event{};
            std::memcpy(&event, replay.events[next].event, sizeof replay.events[next].event);
            ++next;
            const bool watched = event.type == SDL_KEYDOWN &&
                                 std::find(syms.begin(), syms.end(), event.key.keysym.sym) != syms.end();
            if (watched)
                effects.push_back({event.key.keysym.sym, piece_columns(driver), {}});
            driver.record_and_dispatch_event(event);
            if (watched) {
                driver.game_step(now);
                now += logic_step_ms;
                effects.back().after = piece_columns(driver);
            }
        }
        driver.game_step(now);
    }
    return effects;
}

} // namespace

TEST_F(Menu_Flow_Program, TwoPlayersOfTheSecondSlotMoveTheirOwnPiecesAndOnePlayerFindsBothProfilesAsBefore)
{
    auto before = std::make_unique<Profiles_And_Settings>();
    {
        // Two players' profiles, as first starts leave them, in slots 0 and 1.
        const char* names[] = {"Ann", "Ben"};
        for (int slot = 0; slot < 2; ++slot) {
            Player_Profile& p = before->profiles[slot];
            set_text_field(p.online.name, names[slot]);
            p.online.creation_seconds = 1;
            // A well wide enough that each player's piece has room to move left whatever its shape.
            p.game_profiles[0].width = 16;
        }
        before->shortcut_answer = 0;
        ASSERT_TRUE(before->save(dir_.file("quillmarn.dat")));
    }
    Program_Runner program({dir_.file("quillmarn")}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
    ASSERT_NO_FATAL_FAILURE(open_profile_menu(program, "two_profile_menu"));
    key("Down"); // Ben's slot
    key("Return", 1.0);
    ASSERT_TRUE(wait_for("two_start_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));

    // "Multi Player Game", then Return on the first entry, "2 Players".
    key("Down");
    key("Return", 1.0);
    key("Return", 1.0);
    ASSERT_TRUE(wait_for("two_start_game_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    key("Return"); // "Start Game"
    ASSERT_TRUE(wait_for("two_game", [](const Shot& s) { return s.shows_no_menu(); }));
    sleep(1.5); // the pieces enter
    key("a", 0.6);    // the first player's move left (the left-hand piece)
    key("Left", 0.6); // the second player's
    // The camera turned and moved, and made anew, in the game of two.
    for (const char* k : {"Prior", "Home", "Home", "F4", "Next", "End"})
        key(k, 0.3);
    wait_for("two_moved", [](const Shot&) { return true; }, 0.5);

    // Both drop their pieces until the well is full (the game then writes its replay); the
    // score's entry is discarded with Escape twice. (Down drops the pieces of players who share
    // the single player's keys, so that such a game ends as well and its replay shows it.)
    Replay two_players;
    ASSERT_NO_FATAL_FAILURE(
        play_to_the_end(program, {"Control_R", "Control_L", "Down"}, 5, "two_rows_after_the_game", two_players));

    // Back to a single player's game: the player-count menu, the start menu, "Single Player
    // Game", the first game profile, "Start Game"; a move; stopped and discarded again.
    key("Escape", 0.8);
    key("Escape", 0.8);
    ASSERT_TRUE(wait_for("one_start_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    key("Up"); // from "Multi Player Game"
    key("Return", 1.0);
    key("Return", 1.0);
    ASSERT_TRUE(wait_for("one_start_game_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
    key("Return");
    ASSERT_TRUE(wait_for("one_game", [](const Shot& s) { return s.shows_no_menu(); }));
    sleep(1.5);
    key("Left", 0.6);
    key("Escape");
    ASSERT_TRUE(wait_for("one_paused", [](const Shot& s) { return s.paused_items() > 1500; }));
    key("Down");
    key("Return", 2.0);
    key("Escape", 0.8);
    key("Escape", 0.8);
    ASSERT_TRUE(wait_for("one_back_in_the_menus", [](const Shot& s) { return s.shows_menu_rows(5); }));
    for (int i = 0; i < 3; ++i)
        key("Escape", 0.8);
    key("Escape", 0.8);
    key("Escape");
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    EXPECT_EQ(program.exit_status(), 0) << program.err();

    // The settings as the program left them: of the same size and layout, and both players'
    // binding-set indices and game profile 0 (its camera with it) byte for byte as before.
    auto settings = std::make_unique<Profiles_And_Settings>();
    ASSERT_NO_FATAL_FAILURE(read_saved_settings(*settings));
    EXPECT_EQ(settings->current_profile_index, 1);
    EXPECT_EQ(settings->profiles[1].player_count, 1);
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        const Player_Profile& now = settings->profiles[slot];
        const Player_Profile& then = before->profiles[slot];
        EXPECT_EQ(now.current_binding_set_index, then.current_binding_set_index);
        EXPECT_EQ(now.second_binding_set_index, then.second_binding_set_index);
        EXPECT_EQ(std::memcmp(&now.game_profiles[0], &then.game_profiles[0], sizeof(Game_Profile)), 0);
        EXPECT_EQ(std::memcmp(&now.binding_sets, &then.binding_sets, sizeof now.binding_sets), 0);
    }

    // Each player's key moved that player's piece alone: the two-player game played again from
    // its replay.
    settings->profiles[1].player_count = 2;
    const std::vector<Key_Effect> effects = replay_key_effects(*settings, two_players, {SDLK_a, SDLK_LEFT});
    ASSERT_EQ(effects.size(), 2u);
    for (size_t k = 0; k < effects.size(); ++k) {
        SCOPED_TRACE(k == 0 ? "a" : "Left");
        EXPECT_EQ(effects[k].sym, k == 0 ? SDLK_a : SDLK_LEFT);
        ASSERT_EQ(effects[k].before.size(), 2u);
        ASSERT_EQ(effects[k].after.size(), 2u);
        EXPECT_EQ(effects[k].after[k], effects[k].before[k] - 1.0f) << "its player's piece moves left";
        EXPECT_EQ(effects[k].after[1 - k], effects[k].before[1 - k]) << "the other piece stays";
    }
}

TEST_F(Menu_Flow_Program, ThreePlayersOfTheLastSlotWhoseOwnSetSharesAKeyEachMoveTheirOwnPiece)
{
    auto before = std::make_unique<Profiles_And_Settings>();
    {
        // The last slot's player made "custom 4" the single player's layout, with the right
        // arrow on move right: the set that a third player gets by default shares a key.
        Player_Profile& p = before->profiles[3];
        set_text_field(p.online.name, "Dee");
        p.online.creation_seconds = 1;
        p.current_binding_set_index = 15;
        p.binding_sets[15].bindings[bind_move_right] = InputEvent::from_key(SDLK_RIGHT);
        p.game_profiles[0].width = 16;
        before->shortcut_answer = 0;
        ASSERT_TRUE(before->save(dir_.file("quillmarn.dat")));
    }
    Program_Runner program({dir_.file("quillmarn")}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
    ASSERT_NO_FATAL_FAILURE(open_profile_menu(program, "three_profile_menu"));
    for (int i = 0; i < 3; ++i)
        key("Down"); // Dee's slot
    key("Return", 1.0);
    ASSERT_TRUE(wait_for("three_start_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));

    // "Multi Player Game", "3 Players", and the start-game menu with its rows parted already.
    key("Down");
    key("Return", 1.0);
    key("Down");
    key("Return", 1.0);
    ASSERT_TRUE(wait_for("three_start_game_menu", [](const Shot& s) { return s.shows_menu_rows(6); }));
    EXPECT_NE(program.out().find("each plays a set of their own now: 2Player-P2, 2Player-P1, Keypad"),
              std::string::npos)
        << program.out();
    key("Return"); // "Start Game"
    ASSERT_TRUE(wait_for("three_game", [](const Shot& s) { return s.shows_no_menu(); }));
    sleep(1.5); // the pieces enter
    key("a", 0.6);    // the first player's move left (the left-hand piece)
    key("Left", 0.6); // the second player's (the middle one)
    key("KP_4", 0.6); // the third player's, on the keypad (the right-hand one)
    wait_for("three_moved", [](const Shot&) { return true; }, 0.5);

    // All drop their pieces until the well is full; the score's entry is discarded.
    Replay three_players;
    ASSERT_NO_FATAL_FAILURE(
        play_to_the_end(program, {"Control_R", "Control_L", "KP_0"}, 6, "three_rows_after_the_game", three_players));
    // Escape out of each menu, the last one quits.
    for (int i = 0; i < 6 && !program.wait_for_exit(0.1); ++i)
        key("Escape", 0.8);
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    EXPECT_EQ(program.exit_status(), 0) << program.err();

    // The settings file of the same size; the player's own set and choice as they were.
    auto settings = std::make_unique<Profiles_And_Settings>();
    ASSERT_NO_FATAL_FAILURE(read_saved_settings(*settings));
    ASSERT_EQ(settings->current_profile_index, 3);
    const Player_Profile& now = settings->profiles[3];
    EXPECT_EQ(now.current_binding_set_index, 15);
    EXPECT_EQ(std::memcmp(&now.binding_sets, &before->profiles[3].binding_sets, sizeof now.binding_sets), 0);
    EXPECT_EQ(multi_player_layout(now, 2), keypad_layout);

    // Each player's key moved that player's piece alone: the game played again from its replay.
    ASSERT_EQ(now.player_count, 3);
    const std::vector<int32_t> left_keys = {SDLK_a, SDLK_LEFT, SDLK_KP4}; // as pressed, players 0 to 2
    const std::vector<Key_Effect> effects = replay_key_effects(*settings, three_players, left_keys);
    ASSERT_EQ(effects.size(), 3u);
    ASSERT_EQ(effects[0].before.size(), 3u);
    // W A S D's player plays the left-hand piece, the arrows' the middle one, the keypad's the right.
    EXPECT_LT(effects[0].before[0], effects[0].before[1]);
    EXPECT_LT(effects[0].before[1], effects[0].before[2]);
    for (size_t k = 0; k < effects.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(effects[k].sym, left_keys[k]);
        ASSERT_EQ(effects[k].before.size(), 3u);
        ASSERT_EQ(effects[k].after.size(), 3u);
        for (size_t q = 0; q < 3; ++q)
            EXPECT_EQ(effects[k].after[q], effects[k].before[q] - (q == k ? 1.0f : 0.0f)) << "piece " << q;
    }
}

// Key presses on an open list and on the controls menu's rows: Down and Up move the open list's
// highlight (Return chooses it and closes the list); Right on a binding row leaves the key layout.
TEST_F(Menu_Flow_Program, AnOpenListTakesTheArrowKeysAndBindingRowsKeepTheLayout)
{
    Program_Runner program({dir_.file("quillmarn")}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
    ASSERT_NO_FATAL_FAILURE(first_profile_to_layout_list(program, "list"));
    for (const char* k : {"Down", "Down", "Down", "Up"})
        key(k);
    wait_for("list_open", [](const Shot&) { return true; }, 1.5);
    key("Return", 1.0);
    // Back to the start menu and into the controls: Right on "move left" leaves the layout.
    key("Escape", 0.8);
    key("Escape", 0.8);
    for (int i = 0; i < 4; ++i)
        key("Down");
    key("Return", 1.0);
    key("Down");
    key("Down");
    key("Right", 1.0);
    wait_for("controls_binding_row", [](const Shot&) { return true; }, 1.5);
    key("Escape", 0.8);
    key("Escape", 0.8);
    key("Escape", 0.8);
    key("Escape");
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    EXPECT_EQ(program.exit_status(), 0) << program.err();

    // The single player's layout was "Expert" (1): two on in the list.
    EXPECT_EQ(saved_settings()->profiles[0].current_binding_set_index, 3);
}

// Escape in an open list leaves the choice as it was when the list opened: the key layout browsed
// to in the list is not saved.
TEST_F(Menu_Flow_Program, EscapeInAnOpenListKeepsTheLayout)
{
    Program_Runner program({dir_.file("quillmarn")}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
    ASSERT_NO_FATAL_FAILURE(first_profile_to_layout_list(program, "escape"));
    // Two on in the list, then Escape.
    key("Down");
    key("Down");
    wait_for("escape_list_browsed", [](const Shot&) { return true; }, 1.5);
    key("Escape", 1.0);
    wait_for("escape_list_closed", [](const Shot&) { return true; }, 1.5);
    for (int i = 0; i < 5; ++i)
        key("Escape", 0.8);
    ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
    EXPECT_EQ(program.exit_status(), 0) << program.err();

    EXPECT_EQ(saved_settings()->profiles[0].current_binding_set_index, 1) << "\"Expert\", as the list opened with";
}

// A game of a small well ends with a new record; the player types a comment and, before Return,
// the program ends: its window closed by the window manager, SIGTERM, or the boss key. The
// record is in "highscore.dat" with the comment typed so far.
TEST_F(Menu_Flow_Program, ARecordWhoseCommentIsBeingTypedIsKeptAtEveryEnd)
{
    enum class End { window_closed, sigterm, boss_key };
    const std::pair<const char*, End> ends[] = {
        {"window closed", End::window_closed}, {"SIGTERM", End::sigterm}, {"boss key", End::boss_key}};
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        std::filesystem::remove(dir_.file("highscore.dat"));
        {
            auto settings = std::make_unique<Profiles_And_Settings>();
            Player_Profile& p = settings->profiles[0];
            set_text_field(p.online.name, "Ann");
            p.online.creation_seconds = 1;
            p.game_profiles[0].height = 4; // a few drops fill it
            settings->shortcut_answer = 0;
            ASSERT_TRUE(settings->save(dir_.file("quillmarn.dat")));
        }
        Program_Runner program({dir_.file("quillmarn")}, dir_.path(), {"QM_QUESTION_ANSWER=0"});
        ASSERT_NO_FATAL_FAILURE(open_profile_menu(program, "kept_profile_menu"));
        // Ann's slot, "Single Player Game", the first game profile, "Start Game".
        key("Return", 1.0);
        ASSERT_TRUE(wait_for("kept_start_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
        key("Return", 1.0);
        key("Return", 1.0);
        ASSERT_TRUE(wait_for("kept_start_game_menu", [](const Shot& s) { return s.shows_menu_rows(5); }));
        key("Return");
        ASSERT_TRUE(wait_for("kept_game", [](const Shot& s) { return s.shows_no_menu(); }));
        ASSERT_TRUE(drop_until_a_highscore(program, "new highscore at place 1")) << program.out();
        sleep(1.0);
        const Shot before = shot();
        to_front();
        xdotool({"type", "--delay", "80", "so far"});
        // The typed text shows in the entry before the end comes.
        ASSERT_TRUE(wait_for("kept_comment", [&before](const Shot& s) { return comment_pixels(s) > comment_pixels(before) + 50; }));
        switch (end) {
        case End::window_closed: x11_.send_delete_window(window_); break;
        case End::sigterm: kill(program.pid(), SIGTERM); break;
        case End::boss_key: key("F1", 0.0); break;
        }
        ASSERT_TRUE(program.wait_for_exit(start_timeout)) << program.out();
        EXPECT_EQ(program.exit_status(), 0) << program.err();
        const std::vector<uint8_t> scores = read_bytes(dir_.file("highscore.dat"));
        ASSERT_EQ(scores.size(), 12u + sizeof(Score_Record)) << "one record";
        Score_Record stored;
        std::memcpy(&stored, &scores[12], sizeof stored);
        EXPECT_STREQ(stored.name, "Ann");
        // The close and the boss key come after the keys (the X server keeps their order): the
        // whole text. A signal may come before the last keys are read from the X server.
        const std::string out = program.out();
        const std::string said = "\nthe program ends while a highscore's comment is typed: stored with \"";
        const size_t at = out.find(said);
        ASSERT_NE(at, std::string::npos) << out;
        const std::string comment = out.substr(at + said.size(), out.find('"', at + said.size()) - at - said.size());
        if (end == End::sigterm)
            EXPECT_TRUE(!comment.empty() && std::string("so far").compare(0, comment.size(), comment) == 0) << comment;
        else
            EXPECT_EQ(comment, "so far");
        EXPECT_EQ(std::string(stored.comment), comment);
    }
}
