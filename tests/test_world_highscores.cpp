// The highscores through the WORLD (under the X server that test.sh starts): a player's game
// that ends opens the highscore screen, the comment typed there stores it in "highscore.dat" and
// "highscore.html" in the working directory, and the next start of the world reads it again; the
// demonstration games are never stored.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "base/Player_Notices.h"
#include "base/Program_Context.h"
#include "app/Main_Loop.h"
#include "settings/Profiles_And_Settings.h"
#include "app/Startup.h"
#include "app/WORLD.h"
#include "gui/Glm_Message_Box.h"
#include "online/Highscore_File.h"
#include "tests/Display_Check.h"
#include "tests/Log_Capture.h"
#include "tests/Frame_Pixels.h"
#include "tests/Test_Files.h"
#include "tests/Program_Runner.h"
#include "tests/X11_Client.h"
#include "tests/Window_Test.h"

namespace {

class World_Highscores : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        ASSERT_NO_FATAL_FAILURE(start_window_test(dir_.file("quillmarn")));
        std::strcpy(profiles_and_settings().current_profile().online.name, "<b>&\"x\"");
        open_world();
    }
    void TearDown() override { world_.reset(); }

    // The world's games run on the fixture's clock.
    void open_world(int width = 320, int height = 240)
    {
        world_ = std::make_unique<WORLD>(exe_path(), 0, 0, width, height, false, 0, "");
        // Laid out for this window: the menus show at their own scale, as the checks place them.
        world_->gui.set_layout_size(width, height);
        ASSERT_TRUE(world_->has_surface());
        world_->clock = [this] { return now_; };
    }

    // Runs the logic as the main loop's ticks do (the clock 20 ms a step) until the game's end is
    // handled; false when it did not end within the steps.
    bool run_to_end(int max_steps)
    {
        for (int step = 0; step < max_steps; ++step) {
            now_ += 20;
            physics_tick(*world_);
            if (!world_->game.result_pending)
                return true;
        }
        return false;
    }

    // Hands the key to the window as SDL would (a press with its character, then the release) and
    // draws a frame for each, in which the menus take it.
    void press(SDLKey sym, char ch = 0)
    {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = sym;
        down.key.keysym.unicode = static_cast<uint8_t>(ch);
        world_->handle_event(down);
        world_->draw();
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        up.key.keysym.unicode = 0;
        world_->handle_event(up);
        world_->draw();
    }

    // Passes of the main loop: SDL's events (sent through the X server), a step and a frame.
    void pump(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            short_pause();
            world_->poll_events();
            now_ += 20;
            physics_tick(*world_);
            world_->draw();
        }
    }

    std::vector<Score_Record> records_in_file()
    {
        const std::vector<uint8_t> bytes = read_bytes(dir_.file("highscore.dat"));
        std::vector<Score_Record> records;
        EXPECT_TRUE(read_highscore_file(bytes.data(), bytes.size(), records));
        return records;
    }

    const std::string shot_dir_ = std::filesystem::current_path().string(); // screenshots go here
    Temp_Dir dir_;
    Scoped_Cwd cwd_{dir_.path()}; // the highscore files go to the working directory
    uint32_t now_ = 1000;
    std::unique_ptr<WORLD> world_;
};

} // namespace

TEST_F(World_Highscores, AFinishedPlayersGameIsStoredAndReadAtTheNextStart)
{
    // A demonstration game played to its end (and the next one begun) stores nothing.
    world_->game.next_seed = 77;
    start_game(*world_, true);
    const auto first_seed = world_->game.field.replay.seed;
    int step = 0;
    for (; step < 200000 && world_->game.field.replay.seed == first_seed; ++step) {
        now_ += 20;
        physics_tick(*world_);
    }
    ASSERT_LT(step, 200000) << "the demonstration never ended";
    EXPECT_TRUE(world_->highscores.stored.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.file("highscore.dat")));

    // A player's game left alone: the pieces pile up until the well overflows.
    world_->game.next_seed = 55;
    start_game(*world_, false);
    world_->gui.hide();
    ASSERT_TRUE(world_->game.result_pending);
    ASSERT_TRUE(run_to_end(200000)) << "the game never ended";
    const Score_Record played = world_->game.field.stats.record;

    // The screen opens for the comment; nothing is stored before Return.
    ASSERT_TRUE(world_->gui.is_visible());
    ASSERT_FALSE(world_->gui.stack().empty());
    EXPECT_EQ(world_->gui.top(), &world_->highscore_screen);
    EXPECT_TRUE(world_->highscore_screen.comment_entry.visible);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("highscore.dat")));
    world_->draw();
    press(SDLK_g, 'g');
    press(SDLK_g, 'g');
    press(SDLK_RETURN);

    std::vector<Score_Record> records = records_in_file();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].score, played.score);
    EXPECT_EQ(records[0].time, played.time);
    EXPECT_STREQ(records[0].name, "<b>&\"x\"");
    EXPECT_STREQ(records[0].comment, "gg");
    EXPECT_TRUE(game_profile_equal(records[0].key, profiles_and_settings().current_profile().current_game_profile().key()));
    const std::vector<uint8_t> page = read_bytes(dir_.file("highscore.html"));
    EXPECT_NE(std::string(page.begin(), page.end()).find("<td>&lt;b&gt;&amp;&quot;x&quot;</td>"), std::string::npos);

    // The next start reads it; the end of the world writes the same file again.
    const std::vector<uint8_t> file = read_bytes(dir_.file("highscore.dat"));
    world_.reset();
    EXPECT_EQ(read_bytes(dir_.file("highscore.dat")), file);
    open_world();
    ASSERT_EQ(world_->highscores.stored.size(), 1u);
    EXPECT_EQ(world_->highscores.stored[0].score, played.score);
}

// A save that fails while the window is open is told in the window, with the reason; the
// record stays in the list on screen.
TEST_F(World_Highscores, ASaveThatFailsIsToldInTheWindow)
{
    take_player_notices();
    world_->game.next_seed = 55;
    start_game(*world_, false);
    world_->gui.hide();
    ASSERT_TRUE(run_to_end(200000)) << "the game never ended";
    ASSERT_EQ(world_->gui.top(), &world_->highscore_screen);
    std::filesystem::create_directory(dir_.file("highscore.dat")); // nothing is renamed over a folder
    world_->draw();
    press(SDLK_g, 'g');
    press(SDLK_RETURN);
    ASSERT_EQ(world_->highscores.stored.size(), 1u);
    EXPECT_FALSE(world_->menu_system.has_boxes());

    Log_Capture log;
    show_player_notices(*world_);
    const std::string text = "The highscores could not be saved to highscore.dat: Is a directory.";
    ASSERT_EQ(world_->menu_system.widgets.size(), 1u);
    const auto* box = dynamic_cast<const Glm_Message_Box*>(world_->menu_system.widgets[0].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, text);
    EXPECT_EQ(box->mode, Glm_Message_Box::one_button);
    EXPECT_NE(log.out.find("\nshown to the player: " + text), std::string::npos) << log.out;
    show_player_notices(*world_);
    EXPECT_EQ(world_->menu_system.widgets.size(), 1u) << "shown once";
    world_->draw();
    press(SDLK_RETURN);
    pump(60);
    EXPECT_FALSE(world_->menu_system.has_boxes()) << "Return closes it";
}

namespace {

// Share of the rectangle's pixels that pass the test in `after` and did not in `before`.
template <class Test>
double turned(const Frame& before, const Frame& after, int x0, int y0, int x1, int y1, Test test)
{
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!after.contains(x, y))
                continue;
            ++all;
            const uint8_t* a = after.at(x, y);
            const uint8_t* b = before.at(x, y);
            hits += test(a[0], a[1], a[2]) && !test(b[0], b[1], b[2]) ? 1 : 0;
        }
    return all ? static_cast<double>(hits) / all : 0.0;
}

bool is_yellow(int r, int g, int b) { return r > 180 && g > 180 && b < 120; }
bool is_white(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

} // namespace

TEST_F(World_Highscores, TheScreenIsDrawnWithTheListAndTheCommentEntry)
{
    world_.reset();
    profiles_and_settings().menu_x = 20;
    profiles_and_settings().menu_y = 440;
    open_world(640, 480);
    Highscore_List& list = world_->highscores;
    for (int i = 0; i < 4; ++i) {
        Score_Record r;
        r.score = 400 - 100 * i;
        r.time = 61 * (i + 1);
        r.entry_time = i;
        r.key = profiles_and_settings().current_profile().current_game_profile().key();
        r.set_name("Ann");
        list.stored.push_back(r);
    }
    world_->camera.reset();
    world_->draw();
    const Frame before = read_back_frame(640, 480);

    Score_Record played;
    played.score = 250; // place 3
    played.time = 75;
    list.enter_score(played);
    world_->highscore_screen.open_entry(world_->gui);
    for (int i = 0; i < 40; ++i) {
        world_->gui.update();
        world_->draw();
    }
    press(SDLK_h, 'h');
    press(SDLK_i, 'i');
    const Frame after = read_back_frame(640, 480);
    save_png(after, shot_dir_ + "/highscore_screen.png");

    // Rows of 16 pixels from y = 416 down (the anchor 440, a header row and a half); the list
    // runs from x = 37 for about 500 pixels. The new record (third row) is yellow, the others white.
    auto row = [](int r) { return 416 - 16 * (r + 1); };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const double yellow = turned(before, after, 37, row(r), 537, row(r) + 16, is_yellow);
        const double white = turned(before, after, 37, row(r), 537, row(r) + 16, is_white);
        if (r == 2) {
            EXPECT_GT(yellow, 0.02);
            EXPECT_LT(white, 0.005);
        } else {
            EXPECT_GT(white, 0.02);
            EXPECT_LT(yellow, 0.005);
        }
    }
    // Below the five rows nothing is listed.
    EXPECT_LT(turned(before, after, 37, row(9), 537, row(5), is_white), 0.002);
    EXPECT_EQ(world_->highscore_screen.comment_entry.text, "hi");
}

// Keys that the player presses as the game tops out (through the X server, taken by SDL after
// the game has ended, as the loop takes them before the next step) are not typed into the
// comment: neither the presses nor the repeats of a key held down since. Keys pressed after
// the entry showed are.
TEST_F(World_Highscores, KeysPressedAsTheGameTopsOutDoNotReachTheComment)
{
    world_->game.next_seed = 31;
    start_game(*world_, false);
    world_->gui.hide();
    X11_Client x11;
    ASSERT_TRUE(x11.connected());
    const unsigned long window = x11.wait_for_window(getpid(), 10.0);
    ASSERT_NE(window, 0ul);
    int step = 0;
    for (; step < 200000 && !world_->game.field.topped_out; ++step) {
        now_ += 20;
        physics_tick(*world_);
    }
    ASSERT_LT(step, 200000) << "the well never filled";
    for (const char* key : {"d", "d", "4"})
        x11.send_key(window, key);
    x11.send_key_press(window, "4"); // held down
    ASSERT_TRUE(run_to_end(200000)) << "the game never ended";
    ASSERT_EQ(world_->gui.top(), &world_->highscore_screen);
    pump(40); // long enough for the held key to repeat
    EXPECT_EQ(world_->highscore_screen.comment_entry.text, "");
    x11.send_key_release(window, "4");
    for (const char* key : {"o", "k", "4"})
        x11.send_key(window, key);
    pump(10);
    EXPECT_EQ(world_->highscore_screen.comment_entry.text, "ok4");
}

TEST_F(World_Highscores, ACommentTypedWithRealKeysIsThereAfterARestart)
{
    // A player's game (as the start-game menu starts one) left alone until the well overflows.
    world_->game.next_seed = 31;
    start_game(*world_, false);
    world_->gui.hide();
    ASSERT_TRUE(run_to_end(200000)) << "the game never ended";
    const Score_Record played = world_->game.field.stats.record;
    ASSERT_EQ(world_->gui.top(), &world_->highscore_screen);

    // The keys go to the window through the X server and come back through SDL's own queue.
    X11_Client x11;
    ASSERT_TRUE(x11.connected());
    const unsigned long window = x11.wait_for_window(getpid(), 10.0);
    ASSERT_NE(window, 0ul);
    pump(5);
    for (const char* key : {"n", "i", "c", "e", "space", "1", "BackSpace", "2"})
        x11.send_key(window, key);
    pump(40);
    EXPECT_EQ(world_->highscore_screen.comment_entry.text, "nice 2");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("highscore.dat")));
    x11.send_key(window, "Return");
    pump(10);
    ASSERT_EQ(records_in_file().size(), 1u);

    // The program ends and starts again: the file, the page and the screen show the score.
    world_.reset();
    open_world(640, 480);
    std::vector<Score_Record> records = records_in_file();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].score, played.score);
    EXPECT_STREQ(records[0].comment, "nice 2");
    const std::vector<uint8_t> page = read_bytes(dir_.file("highscore.html"));
    EXPECT_NE(std::string(page.begin(), page.end()).find("<td align=\"right\">" + std::to_string(played.score) + "</td>"),
              std::string::npos);

    profiles_and_settings().menu_x = 20;
    profiles_and_settings().menu_y = 440;
    world_->camera.reset();
    world_->draw();
    const Frame before = read_back_frame(640, 480);
    world_->highscore_screen.open_list(world_->gui);
    world_->highscore_screen.details_open = 1;
    for (int i = 0; i < 40; ++i) {
        world_->gui.update();
        world_->draw();
    }
    const Frame after = read_back_frame(640, 480);
    save_png(after, shot_dir_ + "/highscore_screen_restart.png");
    ASSERT_EQ(world_->highscore_screen.selected, 0);
    ASSERT_EQ(world_->highscores.shown.size(), 1u);
    EXPECT_STREQ(world_->highscores.shown[0].comment, "nice 2");
    // The one row (y 400 to 416) is drawn in white.
    EXPECT_GT(turned(before, after, 37, 400, 537, 416, is_white), 0.02);
}
