// The game's input in running games: each player with its own binding set, Escape and the pause
// binding, releases that get through a pause, recording, and the mouse play that only a running
// game takes. (A whole game played on the expert keys and again from its replay is a case of
// test_determinism.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/Player_Layouts.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Game_Input.h"
#include "game/Headless_Runner.h"
#include "game/Logic_Step.h"
#include "game/Playfield_Mouse.h"
#include "game/Replay.h"
#include "tests/Test_Events.h"

namespace {

// A game driven step by step with the real player control, on a clock of the steps.
class Input_Fixture : public testing::Test {
protected:
    uint32_t now = 1000;
    std::unique_ptr<Profiles_And_Settings> settings = std::make_unique<Profiles_And_Settings>();
    std::unique_ptr<Game_Driver> driver;

    void SetUp() override
    {
        rules().environment = 0; // Floater: pieces stay where the keys put them
        rules().goal = goal_marathon;
    }

    Player_Profile& profile() { return settings->current_profile(); }
    Game_Profile& rules() { return profile().current_game_profile(); }

    void start()
    {
        driver = std::make_unique<Game_Driver>(*settings, nullptr, nullptr, 1u, now);
        driver->next_seed = 42;
        driver->start_game(0, now);
    }
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            now += logic_step_ms;
            driver->game_step(now);
        }
    }
    // Past the entry delay of the first pieces.
    void enter() { step(40); }
    // A game with a layout whose keys repeat on round timings, past the entry delay.
    void start_with_layout(int32_t layout)
    {
        profile().current_binding_set_index = layout;
        Binding_Set& set = profile().current_binding_set();
        set.auto_shift_delay = 0.15f;
        set.auto_shift_repeat = 0.05f;
        start();
        enter();
    }
    Escape_Result send(const SDL_Event& e) { return handle_player_game_event(*driver, e, now); }
    Piece& piece(size_t i = 0) { return driver->field.player_pieces.at(i); }
    // Every player's piece's x, in the players' order.
    std::vector<float> piece_xs() const
    {
        std::vector<float> xs;
        for (const Piece& p : driver->field.player_pieces)
            xs.push_back(p.position.x);
        return xs;
    }
};

// Every 20-byte event of the replay.
std::vector<std::vector<uint8_t>> recorded(const Game_Driver& d)
{
    std::vector<std::vector<uint8_t>> out;
    for (const Replay_Event& e : d.field.replay.events)
        out.emplace_back(e.event, e.event + 20);
    return out;
}

std::vector<uint8_t> bytes_of(const SDL_Event& e)
{
    uint8_t b[20];
    stored_event_bytes(e, b);
    return std::vector<uint8_t>(b, b + 20);
}

} // namespace

TEST_F(Input_Fixture, KeysMoveThePieceOfARunningGame)
{
    profile().current_binding_set_index = 1; // expert: arrows move, x turns, up drops
    start();
    enter();
    const float x = piece().position.x;
    EXPECT_EQ(send(key_down(SDLK_LEFT)), escape_none);
    send(key_up(SDLK_LEFT));
    EXPECT_EQ(piece().position.x, x - 1.0f);
    EXPECT_EQ(driver->field.replay.events.size(), 2u);
    EXPECT_EQ(driver->last_input_event.key.sym, SDLK_LEFT);
    const int32_t level = driver->field.stats.record.level;
    send(key_down(SDLK_UP)); // a hard drop; the next piece follows once it has locked
    send(key_up(SDLK_UP));
    step(40);
    EXPECT_EQ(driver->field.stats.record.level, level + 1);
}

TEST_F(Input_Fixture, NothingOutsideAPlayersGame)
{
    profile().current_binding_set_index = 1;
    driver = std::make_unique<Game_Driver>(*settings, nullptr, nullptr, 1u, now);
    driver->start_game(1, now); // the demonstration behind the menus
    step(40);
    const float x = piece().position.x;
    EXPECT_EQ(send(key_down(SDLK_ESCAPE)), escape_none);
    send(key_down(SDLK_LEFT));
    EXPECT_EQ(piece().position.x, x);
    EXPECT_TRUE(driver->field.replay.events.empty());
    EXPECT_EQ(driver->paused, 0);
}

TEST_F(Input_Fixture, EscapeAndThePauseBindingPause)
{
    struct Case {
        const char* name;
        int32_t key;
        Escape_Result paused_by;
    };
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, escape_paused},
        {"the pause binding", SDLK_p, escape_pause_toggled},
        {"the Pause key", SDLK_PAUSE, escape_pause_toggled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().current_binding_set_index = 1;
        start();
        enter();
        const float x = piece().position.x;
        EXPECT_EQ(send(key_down(c.key)), c.paused_by);
        EXPECT_EQ(driver->paused, 1);
        EXPECT_EQ(driver->last_input_event.key.sym, c.key);
        const size_t events = driver->field.replay.events.size();
        const uint32_t tick = driver->field.replay.tick_counter;
        // Presses while paused reach neither the replay nor the piece; no tick passes.
        send(key_down(SDLK_LEFT));
        step(10);
        EXPECT_EQ(piece().position.x, x);
        EXPECT_EQ(driver->field.replay.events.size(), events);
        EXPECT_EQ(driver->field.replay.tick_counter, tick);
        send(key_up(SDLK_LEFT)); // a release gets through, and is recorded
        EXPECT_EQ(driver->field.replay.events.size(), events + 1);
        EXPECT_EQ(send(key_down(c.key)), escape_resumed);
        EXPECT_EQ(driver->paused, 0);
        send(key_down(SDLK_LEFT));
        EXPECT_EQ(piece().position.x, x - 1.0f);
    }
}

TEST_F(Input_Fixture, KeysReleasedDuringAPauseAreNotHeldAfterIt)
{
    start_with_layout(1);
    const float x = piece().position.x;
    send(key_down(SDLK_LEFT));   // held: moves, then repeats
    send(key_down(SDLK_SPACE));  // held: the soft drop
    send(key_down(SDLK_LCTRL));  // held: the gravity gun
    EXPECT_EQ(piece().position.x, x - 1.0f);
    EXPECT_LT(piece().drop_velocity, 0.0f);
    EXPECT_EQ(piece().carry, 1);
    send(key_down(SDLK_ESCAPE));
    send(key_up(SDLK_LEFT));
    send(key_up(SDLK_SPACE));
    send(key_up(SDLK_LCTRL));
    send(key_down(SDLK_ESCAPE));
    ASSERT_EQ(driver->paused, 0);
    EXPECT_EQ(piece().drop_velocity, 0.0f);
    EXPECT_EQ(piece().carry, 0);
    const Vec3 at = piece().position;
    step(30);
    EXPECT_EQ(piece().position.x, at.x); // no repeat after the pause
    // The releases are in the replay, after the presses.
    const std::vector<std::vector<uint8_t>> r = recorded(*driver);
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r[3], bytes_of(key_up(SDLK_LEFT)));
    EXPECT_EQ(r[5], bytes_of(key_up(SDLK_LCTRL)));
}

TEST_F(Input_Fixture, JoystickAxisBackInTheCentreDuringAPause)
{
    start_with_layout(3); // joystick: axis 0 moves left and right
    const float x = piece().position.x;
    send(joy_axis(0, -32000));
    EXPECT_EQ(piece().position.x, x - 1.0f);
    send(key_down(SDLK_ESCAPE));
    send(joy_axis(0, 0));
    send(key_down(SDLK_ESCAPE));
    step(30);
    EXPECT_EQ(piece().position.x, x - 1.0f);
    send(joy_axis(0, -32000)); // the next push is a new press
    EXPECT_EQ(piece().position.x, x - 2.0f);
}

TEST_F(Input_Fixture, EachPlayerMovesOnlyTheirOwnPieceWhicheverSlotPlays)
{
    // One key of each row's default set: move left.
    const int32_t left_keys[] = {SDLK_a, SDLK_LEFT, SDLK_KP4};
    for (int players = 2; players <= 3; ++players) {
        for (int slot = 0; slot < profile_count; ++slot) {
            SCOPED_TRACE(std::to_string(players) + " players, current profile in slot " + std::to_string(slot));
            settings = std::make_unique<Profiles_And_Settings>();
            settings->current_profile_index = slot;
            SetUp();
            rules().width = 16; // room for three pieces to move left
            profile().player_count = players;
            // Every profile plays alone on one set, the game's players on sets of their own.
            for (Player_Profile& p : settings->profiles)
                p.current_binding_set_index = 1;
            start();
            ASSERT_EQ(driver->field.player_pieces.size(), static_cast<size_t>(players));
            for (int p = 0; p < players; ++p)
                EXPECT_EQ(driver->field.binding_sets[p], &profile().binding_sets[default_multi_player_layout(p)]);
            for (const Player_Profile& p : settings->profiles) {
                EXPECT_EQ(p.current_binding_set_index, 1);
                EXPECT_EQ(p.second_binding_set_index, 8);
            }
            enter();
            for (int p = 0; p < players; ++p) {
                SCOPED_TRACE(p);
                const std::vector<float> before = piece_xs();
                send(key_down(left_keys[p]));
                send(key_up(left_keys[p]));
                for (int q = 0; q < players; ++q)
                    EXPECT_EQ(piece(static_cast<size_t>(q)).position.x, before[static_cast<size_t>(q)] - (q == p ? 1.0f : 0.0f))
                        << "piece " << q;
            }
        }
    }
}

// The players sit at one keyboard as their pieces stand in the well: W A S D (the left of the
// keyboard) steers the left-hand piece, the arrows the one right of it, the keypad the third.
TEST_F(Input_Fixture, EachHandOfTheKeyboardSteersThePieceOnItsSide)
{
    const int32_t right_keys[] = {SDLK_d, SDLK_RIGHT, SDLK_KP6}; // from the left of the keyboard
    for (int players = 2; players <= 3; ++players) {
        SCOPED_TRACE(std::to_string(players) + " players");
        settings = std::make_unique<Profiles_And_Settings>();
        SetUp();
        rules().width = 16;
        profile().player_count = players;
        start();
        enter();
        for (int seat = 0; seat < players; ++seat) {
            SCOPED_TRACE(seat);
            const std::vector<float> before = piece_xs();
            // The piece `seat` places from the left of the well.
            std::vector<float> sorted = before;
            std::sort(sorted.begin(), sorted.end());
            const float seat_x = sorted[static_cast<size_t>(seat)];
            send(key_down(right_keys[seat]));
            send(key_up(right_keys[seat]));
            for (int q = 0; q < players; ++q) {
                const float x = before[static_cast<size_t>(q)];
                EXPECT_EQ(piece(static_cast<size_t>(q)).position.x, x + (x == seat_x ? 1.0f : 0.0f))
                    << "piece " << q << " at x " << x;
            }
        }
    }
}

TEST_F(Input_Fixture, EachPlayerHasAutoRepeatSlotsOfTheirOwn)
{
    profile().player_count = 2;
    rules().width = 16; // room to repeat
    start();
    enter();
    const float x0 = piece(0).position.x, x1 = piece(1).position.x;
    ASSERT_GE(x0, 4.0f);
    // Player 0 holds left; player 1's right press and release stop no slot of player 0's.
    send(key_down(SDLK_a));
    send(key_down(SDLK_RIGHT));
    send(key_up(SDLK_RIGHT));
    step(20); // past the auto-shift delay: player 0's piece repeats
    EXPECT_LT(piece(0).position.x, x0 - 1.0f);
    EXPECT_EQ(piece(1).position.x, x1 + 1.0f);
    send(key_up(SDLK_a));
}

TEST_F(Input_Fixture, TheMouseOnlyStyleRecordsButMovesNoPiece)
{
    profile().current_binding_set_index = 1;
    rules().overall_style = style_mouse;
    start();
    enter();
    const Vec3 at = piece().position;
    send(key_down(SDLK_LEFT));
    EXPECT_EQ(piece().position, at);
    EXPECT_EQ(driver->field.replay.events.size(), 1u);
}

namespace {

// The well seen straight from the front: 10 pixels per cell.
class Front_View : public Mouse_Ray_Source {
public:
    int32_t height = 20;
    bool ray_at(int32_t x, int32_t y, Mouse_Ray& ray) const override
    {
        ray.origin = Vec3(static_cast<float>(x) / 10.0f, static_cast<float>(height) - static_cast<float>(y) / 10.0f, 30.0f);
        ray.direction = Vec3(0.0f, 0.0f, 1.0f);
        return true;
    }
};

} // namespace

TEST_F(Input_Fixture, MouseClicksCountOnlyWhileTheGameRuns)
{
    profile().current_binding_set_index = 1;
    Front_View view;
    Mouse_Marker marker;
    start();
    view.height = driver->field.grid.height + 10; // the window shows the rows above the well too
    // A click made in the menus before the game started is not played in it.
    driver->field.queue_mouse_event(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 55, 55));
    start();
    EXPECT_TRUE(driver->field.mouse_play.events.empty());
    enter();
    const Piece& p = piece();
    const uint16_t px = static_cast<uint16_t>(p.position.x * 10 + 5);
    const uint16_t py = static_cast<uint16_t>((view.height - p.position.y) * 10 - 5);
    // Clicks on the piece while the game is paused (the menus are up) are not kept either.
    send(key_down(SDLK_ESCAPE));
    send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, px, py));
    play_mouse(*driver, view, marker);
    EXPECT_EQ(driver->field.mouse_play.hold, 0);
    EXPECT_EQ(marker.inside, 0);
    send(key_down(SDLK_ESCAPE));
    play_mouse(*driver, view, marker);
    EXPECT_EQ(driver->field.mouse_play.hold, 0);
    // Once it runs, a click on the piece takes hold of it.
    send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, px, py));
    play_mouse(*driver, view, marker);
    EXPECT_EQ(driver->field.mouse_play.hold, 1);
    EXPECT_EQ(marker.wide, 1);
}
