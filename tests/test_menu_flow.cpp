// The menu flow driven headless, key by key, with the real game driver behind it: from the first
// start to a player's game and back, pause, resume and stop, "Repeat last", one to three players
// with their own input rows, a new profile named through the box, Escape in every menu, the
// hover previews, damaged settings, the how-to-play picture and the avatars' uploads.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Event_Recorder.h"
#include "Flow_Fixture.h"
#include "Hover_Watch.h"
#include "Menu_Fixture.h"
#include "Test_Events.h"
#include "base/Shared_Helpers.h"
#include "settings/Option_Tables.h"
#include "settings/Player_Layouts.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Game_Files.h"
#include "game/Game_Input.h"
#include "game/Logic_Step.h"
#include "gui/Menu_Flow.h"
#include "render/World_Textures.h"
#include "tests/Test_Files.h"

TEST(Menu_Flow, FromTheFirstStartToAGameAndBack)
{
    Flow f;
    EXPECT_EQ(f.gui.stack(), f.stack_of({&f.flow.profile_menu}));
    EXPECT_TRUE(f.printed("SELECT YOUR PROFILE:"));
    EXPECT_TRUE(f.printed("-- empty --"));

    choose_new_profile(f);
    EXPECT_EQ(f.gui.stack(), f.stack_of({&f.flow.profile_menu, &f.flow.start_menu}));
    EXPECT_EQ(std::string(f.settings.profiles[0].online.name), "Ann");
    EXPECT_TRUE(f.printed("START MENU"));

    f.key(SDLK_RETURN); // "Single Player Game"
    EXPECT_EQ(f.top(), &f.flow.game_profile_menu);
    EXPECT_EQ(f.host.starts, std::vector<int>{1}) << "the highlighted game profile plays behind the menu";
    f.keys({SDLK_DOWN, SDLK_RETURN}); // "Color ..."
    EXPECT_EQ(f.gui.stack(), f.stack_of({&f.flow.profile_menu, &f.flow.start_menu, &f.flow.game_profile_menu,
                                       &f.flow.start_game_menu}));
    EXPECT_EQ(f.profile().current_game_profile_index, 1);
    EXPECT_TRUE(f.printed("START NEW GAME MENU"));

    f.host.repeats.clear();
    f.key(SDLK_RETURN); // "Start Game"
    f.steps(30);        // the first piece enters
    EXPECT_FALSE(f.gui.is_visible());
    EXPECT_EQ(f.host.starts.back(), 0);
    EXPECT_EQ(f.host.repeats, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(f.host.setup_hidden, 1);
    EXPECT_TRUE(f.game.result_pending);
    EXPECT_EQ(f.game.field.game_mode, 1);

    // The game's keys reach the piece while the menus are hidden.
    const float x_before = f.game.field.player_pieces[0].position.x;
    f.key(SDLK_LEFT);
    EXPECT_EQ(f.game.field.player_pieces[0].position.x, x_before - 1.0f);

    f.key(SDLK_ESCAPE);
    EXPECT_TRUE(f.gui.is_visible());
    EXPECT_TRUE(f.game.paused);
    EXPECT_EQ(f.top(), &f.flow.start_game_menu);
    EXPECT_EQ(f.flow.start_game_menu.game_active, 1);
    EXPECT_EQ(f.flow.start_game_menu.hot, 0);
    EXPECT_EQ(f.host.repeats.back(), (std::pair<int, int>{500, 30}));
    f.steps(20);
    EXPECT_TRUE(f.printed("RESUME ACTIVE GAME"));
    EXPECT_TRUE(f.printed("STOP ACTIVE GAME"));
    EXPECT_FALSE(f.printed("Start Game"));

    f.key(SDLK_RETURN); // resume
    EXPECT_FALSE(f.gui.is_visible());
    EXPECT_FALSE(f.game.paused);
    EXPECT_EQ(f.flow.start_game_menu.game_active, 0);
    f.key(SDLK_x); // the piece turns
    f.key(SDLK_ESCAPE);
    f.steps(20);
    f.keys({SDLK_DOWN, SDLK_RETURN}); // stop
    EXPECT_TRUE(f.game.field.topped_out);
    EXPECT_FALSE(f.game.paused) << "a stopped game shows no pause text";
    EXPECT_EQ(f.top(), &f.flow.start_game_menu) << "stopping leaves the menu in place";
    f.until_end_is_handled();
    EXPECT_EQ(f.events.menus, 1);
    EXPECT_TRUE(f.gui.is_visible());
    EXPECT_EQ(f.flow.start_game_menu.game_active, 0);
    f.steps(20);
    EXPECT_TRUE(f.printed("Start Game"));

    // Back to the profile menu, then out.
    f.keys({SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE});
    EXPECT_EQ(f.gui.stack(), f.stack_of({&f.flow.profile_menu}));
    EXPECT_EQ(f.settings.current_profile_index, 0);
    f.key(SDLK_ESCAPE);
    EXPECT_FALSE(f.host.quit_requested);
    EXPECT_EQ(f.flow.profile_menu.hot, 5);
    f.key(SDLK_ESCAPE);
    EXPECT_TRUE(f.host.quit_requested);
}

TEST(Menu_Flow, MenusOnAnotherSettingsBlockEditThatBlockAlone)
{
    Profiles_And_Settings& program = Flow::fresh_settings();
    const std::vector<uint8_t> program_before(reinterpret_cast<const uint8_t*>(&program),
                                              reinterpret_cast<const uint8_t*>(&program + 1));
    auto block = std::make_unique<Profiles_And_Settings>();
    Flow f(*block);
    choose_new_profile(f);
    f.key(SDLK_RETURN);               // "Single Player Game"
    f.keys({SDLK_DOWN, SDLK_RETURN}); // "Color ..."
    EXPECT_EQ(f.top(), &f.flow.start_game_menu);
    EXPECT_EQ(std::string(block->profiles[0].online.name), "Ann");
    EXPECT_EQ(block->current_profile().current_game_profile_index, 1);
    EXPECT_EQ(std::memcmp(&program, program_before.data(), program_before.size()), 0)
        << "the program's settings are untouched";
}

TEST(Menu_Flow, RepeatLastPlaysTheStoredRulesAndItsPauseCanBeResumedOrStopped)
{
    struct Case {
        const char* name;
        int32_t choice_key; // in the paused menu: resume with Return, stop with Escape
        bool stopped;
    };
    const Case cases[] = {{"resume", SDLK_RETURN, false}, {"stop with Escape", SDLK_ESCAPE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        choose_new_profile(f);
        f.settings.profiles[0].current_game_profile_index = 3;
        f.settings.profiles[0].player_count = 2;
        f.keys({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}); // "Repeat last"
        EXPECT_FALSE(f.gui.is_visible());
        EXPECT_EQ(f.host.starts, std::vector<int>{0});
        EXPECT_EQ(f.game.field.game_mode, 3);
        EXPECT_EQ(f.game.players(), 2u);
        EXPECT_EQ(f.game.field.grid.width, 5);

        f.key(SDLK_ESCAPE);
        EXPECT_EQ(f.top(), &f.flow.start_game_menu) << "a paused game meets its resume and stop items";
        EXPECT_EQ(f.flow.start_game_menu.game_active, 1);
        f.steps(20);
        f.sounds.played.clear();
        f.key(c.choice_key);
        EXPECT_EQ(f.game.field.topped_out != 0, c.stopped);
        EXPECT_FALSE(f.game.paused);
        EXPECT_EQ(f.gui.is_visible(), c.stopped);
        EXPECT_EQ(f.top(), &f.flow.start_game_menu);
        if (c.stopped) {
            EXPECT_EQ(f.sounds.played, std::vector<int>{31});
            f.until_end_is_handled();
            f.key(SDLK_ESCAPE); // "Back" to the start menu the game was started from
            EXPECT_EQ(f.top(), &f.flow.start_menu);
        } else {
            EXPECT_FALSE(f.game.paused);
            EXPECT_TRUE(f.game.result_pending);
        }
    }
}

// "Repeat last" plays the game profile and the number of players of the profile's last game:
// a choice made in the player-count menu and left by Escape is no game that was played. A
// profile that has started no game yet plays what it holds.
TEST(Menu_Flow, RepeatLastPlaysTheLastGameStarted)
{
    struct Case {
        const char* name;
        int played;                            // players of the game played first
        std::initializer_list<int32_t> choose; // from the start menu to its start-game menu
        int32_t game_profile;                  // that game's game profile
        int chosen;                            // then chosen in the player-count menu and left
    };
    const Case cases[] = {
        {"one player of the second game profile, two chosen", 1, {SDLK_RETURN, SDLK_DOWN, SDLK_RETURN}, 1, 2},
        {"two players, three chosen", 2, {SDLK_DOWN, SDLK_RETURN, SDLK_RETURN}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        choose_new_profile(f);
        f.keys(c.choose);
        ASSERT_EQ(f.top(), &f.flow.start_game_menu);
        f.key(SDLK_RETURN); // "Start Game"
        ASSERT_EQ(f.game.players(), static_cast<uint32_t>(c.played));
        ASSERT_EQ(f.game.field.game_mode, c.game_profile);
        // Stopped at once, and back to the start menu.
        auto stop_and_leave = [&f](int escapes) {
            f.keys({SDLK_ESCAPE, SDLK_ESCAPE});
            f.until_end_is_handled();
            f.steps(20);
            for (int i = 0; i < escapes; ++i)
                f.key(SDLK_ESCAPE);
            ASSERT_EQ(f.top(), &f.flow.start_menu);
        };
        ASSERT_NO_FATAL_FAILURE(stop_and_leave(2));

        f.flow.start_menu.hot = 1;
        f.key(SDLK_RETURN); // "Multi Player Game"
        ASSERT_EQ(f.top(), &f.flow.player_menu);
        for (int i = 2; i < c.chosen; ++i)
            f.key(SDLK_DOWN);
        f.key(SDLK_RETURN);
        ASSERT_EQ(f.top(), &f.flow.start_game_menu);
        EXPECT_EQ(f.game.players(), static_cast<uint32_t>(c.chosen)) << "the demonstration plays the choice";
        f.keys({SDLK_ESCAPE, SDLK_ESCAPE});
        ASSERT_EQ(f.top(), &f.flow.start_menu);

        f.flow.start_menu.hot = 2;
        f.key(SDLK_RETURN); // "Repeat last"
        EXPECT_FALSE(f.game.demonstration);
        EXPECT_EQ(f.game.players(), static_cast<uint32_t>(c.played));
        EXPECT_EQ(f.game.field.game_mode, c.game_profile);
        EXPECT_EQ(f.profile().player_count, c.played);

        // Another profile, which has started no game here, plays what it holds.
        ASSERT_NO_FATAL_FAILURE(stop_and_leave(1));
        Player_Profile& other = f.settings.profiles[1];
        other.player_count = 3 - c.played;
        other.current_game_profile_index = 4;
        f.settings.current_profile_index = 1;
        f.flow.start_menu.hot = 2;
        f.key(SDLK_RETURN); // "Repeat last"
        EXPECT_EQ(f.game.players(), static_cast<uint32_t>(3 - c.played));
        EXPECT_EQ(f.game.field.game_mode, 4);
    }
}

TEST(Menu_Flow, APausedGameIsNeverReplacedByTheDemonstration)
{
    Flow f;
    choose_new_profile(f);
    f.keys({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}); // "Repeat last"
    f.key(SDLK_LEFT);
    f.key(SDLK_ESCAPE);
    const int32_t seed = f.game.field.replay.seed;
    const size_t starts = f.host.starts.size();
    // Whatever asks for the demonstration while the game waits (a hover, a changed rule).
    f.flow.restart_demo();
    f.settings.current_profile_index = 1;
    f.flow.restart_demo();
    EXPECT_EQ(f.host.starts.size(), starts);
    EXPECT_EQ(f.game.field.replay.seed, seed);
    EXPECT_TRUE(f.game.paused);
    EXPECT_TRUE(f.game.result_pending);
}

TEST(Menu_Flow, OneTwoAndThreePlayersEachWithTheirOwnInputRow)
{
    for (int players = 1; players <= 3; ++players) {
        SCOPED_TRACE(players);
        Flow f;
        choose_new_profile(f);
        if (players == 1) {
            f.settings.profiles[0].player_count = 3; // a game of three before: set back to one
            f.keys({SDLK_RETURN, SDLK_RETURN});
        } else {
            f.keys({SDLK_DOWN, SDLK_RETURN}); // "Multi Player Game"
            EXPECT_EQ(f.top(), &f.flow.player_menu);
            f.steps(20);
            EXPECT_TRUE(f.printed("Select Number of Players:"));
            EXPECT_TRUE(f.printed("2 Players"));
            EXPECT_TRUE(f.printed("3 Players"));
            // The menu opens on "2 Players", its first item.
            EXPECT_EQ(f.flow.player_menu.hot, 0);
            for (int i = 2; i < players; ++i)
                f.key(SDLK_DOWN);
            f.key(SDLK_RETURN);
            const Game_Profile& first = f.profile().game_profiles[0];
            EXPECT_EQ(f.profile().players_times_ten, 10 * players);
            // The single player's camera stays: the game of several players brings its own.
            EXPECT_EQ(first.camera_position[0], 0.0f);
            EXPECT_EQ(first.camera_position[1], 1.8f);
            EXPECT_EQ(first.camera_position[2], 23.0f);
        }
        ASSERT_EQ(f.top(), &f.flow.start_game_menu);
        EXPECT_EQ(f.profile().player_count, players);
        EXPECT_EQ(f.profile().current_game_profile_index, 0);
        f.steps(20);
        EXPECT_EQ(f.flow.start_game_menu.item_count, 6 + players);
        // One player keeps the profile's layout; several have the game's own rows.
        const std::vector<int32_t> sets = players == 1 ? std::vector<int32_t>{1}
                                          : players == 2 ? std::vector<int32_t>{5, 4}
                                                         : std::vector<int32_t>{5, 4, 15};
        for (int p = 0; p < 4; ++p) {
            const char* name = p < players ? option_tables().layout_names[static_cast<size_t>(sets[p])] : "Expert";
            EXPECT_EQ(f.draw.find_print("Input Player " + std::to_string(p) + ":   " + name) != nullptr, p < players)
                << "row " << p;
        }

        // Each row sets the layout of its own player: the last row here moves to the next layout
        // (with several players, the next that can be played, and a row holding it takes the
        // chosen row's previous one: of two, the arrows' row moves on to W A S D's set and the
        // rows swap; after "custom 4" comes the game's keypad).
        const size_t starts = f.host.starts.size();
        for (int i = 0; i < 3 + players; ++i)
            f.key(SDLK_DOWN);
        EXPECT_EQ(f.flow.start_game_menu.hot, 3 + players);
        f.key(SDLK_RIGHT);
        const std::vector<int32_t> chosen = players == 1 ? std::vector<int32_t>{2}
                                            : players == 2 ? std::vector<int32_t>{4, 5}
                                                           : std::vector<int32_t>{5, 4, keypad_layout};
        for (int p = 0; p < players; ++p)
            EXPECT_EQ(player_binding_set_index(f.settings, p), chosen[static_cast<size_t>(p)]) << "row " << p;
        for (int slot = 0; slot < profile_count; ++slot)
            EXPECT_EQ(f.settings.profiles[slot].current_binding_set_index, players == 1 && slot == 0 ? 2 : 1)
                << "several players' rows leave every single player's set alone; slot " << slot;
        EXPECT_EQ(f.host.starts.size(), starts) << "a layout plays no new demonstration";
        for (int p = 0; p < players; ++p)
            set_player_binding_set_index(f.settings, p, sets[static_cast<size_t>(p)]);

        for (int i = 0; i < 3 + players; ++i)
            f.key(SDLK_UP);
        f.key(SDLK_RETURN);
        EXPECT_EQ(f.game.players(), static_cast<uint32_t>(players));
        EXPECT_EQ(f.game.field.player_pieces.size(), static_cast<size_t>(players));
        EXPECT_FALSE(f.game.demonstration);
    }
}

TEST(Menu_Flow, RulesSelectorsPlayTheNewRulesBehindTheMenu)
{
    Flow f;
    choose_new_profile(f);
    f.keys({SDLK_RETURN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    struct Row {
        int hot;
        int32_t Game_Profile::*field;
    };
    const Row rows[] = {{1, &Game_Profile::goal}, {2, &Game_Profile::environment}, {3, &Game_Profile::piece_set}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hot);
        f.key(SDLK_DOWN);
        ASSERT_EQ(f.flow.start_game_menu.hot, row.hot);
        const int32_t before = f.profile().current_game_profile().*row.field;
        const size_t starts = f.host.starts.size();
        f.key(SDLK_RIGHT);
        EXPECT_EQ(f.profile().current_game_profile().*row.field, before + 1);
        EXPECT_EQ(f.host.starts.size(), starts + 1);
        EXPECT_EQ(f.game.field.game_profile.*row.field, before + 1) << "the demonstration plays the new rule";
    }
    f.profile().current_game_profile().environment = 2;
    f.steps(2);
    EXPECT_TRUE(f.printed("Location:   Earth"));
    f.profile().current_game_profile().environment = 0;
    f.steps(2);
    EXPECT_TRUE(f.printed("Location:   Floater"));
}

TEST(Menu_Flow, ANewProfileIsMadeOnceAndNamedThroughTheBox)
{
    Flow f;
    f.keys({SDLK_DOWN, SDLK_RETURN}); // slot 1
    Player_Profile& slot = f.settings.profiles[1];
    EXPECT_EQ(f.settings.current_profile_index, 1);
    EXPECT_EQ(f.host.prompts, std::vector<std::string>{"Please enter your name:"});
    EXPECT_NE(slot.online.creation_seconds, 0u);
    EXPECT_EQ(slot.game_profiles[0].width, 10);

    // Cancelled: the box never answers. The slot still reads empty; choosing it again only asks.
    f.key(SDLK_ESCAPE); // back to the profile menu
    slot.game_profiles[0].width = 7;
    const uint32_t stamp = slot.online.creation_seconds;
    f.steps(20);
    EXPECT_TRUE(f.printed("-- empty --"));
    f.key(SDLK_RETURN);
    EXPECT_EQ(f.host.prompts.size(), 2u);
    EXPECT_EQ(slot.game_profiles[0].width, 7) << "the defaults are written once";
    EXPECT_EQ(slot.online.creation_seconds, stamp);
    f.host.answer("Bo");
    f.key(SDLK_ESCAPE);
    f.steps(20);
    EXPECT_TRUE(f.printed("Bo"));
}

TEST(Menu_Flow, SetupBeforeTheFirstProfileStaysWhenTheSlotIsNamed)
{
    Flow f;
    // The settings window, opened at the first start, stored into the current slot, which holds
    // no profile yet; nothing else of the slot was set by a player.
    Player_Profile& slot = f.settings.profiles[0];
    ASSERT_EQ(slot.online.creation_seconds, 0u);
    slot.show_console = 1;
    slot.sleep_ms = 12;
    slot.performance_preset = 3;
    slot.full_screen = 1;
    slot.antialiasing = 4;
    slot.screen_width = 800;
    slot.screen_height = 600;
    std::strcpy(slot.sound_device, "USB Headset");
    slot.ghost_piece = 0;
    slot.game_profiles[0].width = 7;
    const auto before = std::make_unique<Player_Profile>(slot);

    choose_new_profile(f);

    // A new player's defaults, the name and the stamp, and the machine's settings as they were.
    auto expected = std::make_unique<Player_Profile>();
    copy_machine_settings(*before, *expected);
    std::strcpy(expected->online.name, "Ann");
    const size_t stamp = offsetof(Profile_online, creation_date);
    const size_t stamp_end = offsetof(Profile_online, avatar_jpeg_size);
    std::memcpy(reinterpret_cast<uint8_t*>(expected.get()) + stamp, reinterpret_cast<const uint8_t*>(&slot) + stamp,
                stamp_end - stamp);
    EXPECT_NE(slot.online.creation_seconds, 0u);
    const auto* got = reinterpret_cast<const uint8_t*>(&slot);
    const auto* want = reinterpret_cast<const uint8_t*>(expected.get());
    for (size_t at = 0; at < sizeof(Player_Profile); ++at)
        if (got[at] != want[at]) {
            ADD_FAILURE() << "first differing byte of the profile at " << at;
            break;
        }
    EXPECT_EQ(slot.ghost_piece, 1) << "a player's setting starts at its default";
    EXPECT_EQ(slot.game_profiles[0].width, 10);
    EXPECT_EQ(slot.screen_width, 800);
    EXPECT_EQ(slot.sleep_ms, 12.0f);
    EXPECT_STREQ(slot.sound_device, "USB Headset");
}

TEST(Menu_Flow, ProfileNamesAreCutToFifteenCharacters)
{
    struct Case {
        std::string text;
        std::string stored;
    };
    const Case cases[] = {
        {"", ""},
        {"Ann", "Ann"},
        {"abcdefghijklmno", "abcdefghijklmno"},
        {"abcdefghijklmnopqrst", "abcdefghijklmno"},
        {"Ren\xE9", "Ren\xE9"},
    };
    profiles_and_settings().set_defaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::memset(profiles_and_settings().profiles[2].online.name, 'x', 16);
        imgui::set_profile_name(profiles_and_settings(), 2, c.text);
        char expected[16] = {};
        std::memcpy(expected, c.stored.data(), c.stored.size());
        EXPECT_EQ(std::memcmp(profiles_and_settings().profiles[2].online.name, expected, 16), 0);
    }
}

TEST(Menu_Flow, EscapeInEveryMenu)
{
    Flow f;
    choose_new_profile(f);
    // Each menu's Escape plays the back sound and returns to the menu below it.
    struct Case {
        const char* name;
        std::initializer_list<int32_t> keys; // from the start menu
        imgui::Menu_base* expected_after;
    };
    const Case cases[] = {
        {"start menu", {}, &f.flow.profile_menu},
        {"game-profile menu", {SDLK_RETURN}, &f.flow.start_menu},
        {"player-count menu", {SDLK_DOWN, SDLK_RETURN}, &f.flow.start_menu},
        {"start-game menu", {SDLK_RETURN, SDLK_RETURN}, &f.flow.game_profile_menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (f.top() != &f.flow.start_menu) {
            if (f.top() == &f.flow.profile_menu) {
                f.flow.profile_menu.hot = 0;
                f.key(SDLK_RETURN);
            } else {
                f.key(SDLK_ESCAPE);
            }
        }
        f.flow.start_menu.hot = 0;
        f.keys(c.keys);
        imgui::Menu_base* menu = f.top();
        f.sounds.played.clear();
        f.key(SDLK_ESCAPE);
        EXPECT_EQ(f.top(), c.expected_after);
        EXPECT_EQ(f.sounds.played, std::vector<int>{2});
        EXPECT_EQ(menu->active, 0);
    }
    // The profile menu never pops: Escape highlights "Quit", a second one quits.
    while (f.top() != &f.flow.profile_menu)
        f.key(SDLK_ESCAPE);
    EXPECT_EQ(f.gui.stack(), f.stack_of({&f.flow.profile_menu}));
    f.flow.profile_menu.hot = 4;
    f.key(SDLK_ESCAPE);
    EXPECT_EQ(f.flow.profile_menu.hot, 5);
    EXPECT_EQ(f.gui.stack().size(), 1u);
    EXPECT_FALSE(f.host.quit_requested);
    f.key(SDLK_ESCAPE);
    EXPECT_TRUE(f.host.quit_requested);
}

// Names the profile slots (each then holds a profile).
void name_profiles(Flow& f, std::initializer_list<int> slots)
{
    for (const int slot : slots) {
        Player_Profile& p = f.settings.profiles[slot];
        std::strcpy(p.online.name, ("P" + std::to_string(slot)).c_str());
        p.online.creation_seconds = 1000u + static_cast<uint32_t>(slot);
    }
}

TEST(Menu_Flow, HoverPreviewsReactOncePerChange)
{
    Flow f;
    name_profiles(f, {1, 2});
    // Profiles: highlight 2, "Setup", 2 again: profile 2 is current once, and stays.
    f.keys({SDLK_DOWN, SDLK_DOWN});
    EXPECT_EQ(f.settings.current_profile_index, 2);
    f.flow.profile_menu.hot = 4; // the mouse moves straight to "Setup" and back
    f.steps(3);
    f.settings.current_profile_index = 0; // as if changed elsewhere: no reaction re-makes it 2
    f.flow.profile_menu.hot = 2;
    f.steps(3);
    EXPECT_EQ(f.settings.current_profile_index, 0);
    f.keys({SDLK_UP, SDLK_DOWN});
    EXPECT_EQ(f.settings.current_profile_index, 2);

    // Game profiles: the demonstration restarts once per change of the highlight.
    f.flow.profile_menu.hot = 0;
    choose_new_profile(f);
    f.key(SDLK_RETURN);
    ASSERT_EQ(f.top(), &f.flow.game_profile_menu);
    EXPECT_EQ(f.host.starts.size(), 1u);
    f.steps(100);
    EXPECT_EQ(f.host.starts.size(), 1u);
    f.key(SDLK_DOWN);
    EXPECT_EQ(f.host.starts.size(), 2u);
    EXPECT_EQ(f.profile().current_game_profile_index, 1);
    // Grid moves: right jumps a column (at most to 11), left back (at least to 0).
    struct Move {
        int from;
        int32_t key;
        int to;
    };
    const Move moves[] = {{8, SDLK_RIGHT, 11}, {3, SDLK_LEFT, 0}, {1, SDLK_RIGHT, 7}, {12, SDLK_DOWN, 0},
                          {0, SDLK_UP, 12}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.from);
        f.flow.game_profile_menu.hot = m.from;
        f.key(m.key);
        EXPECT_EQ(f.flow.game_profile_menu.hot, m.to);
    }
}

TEST(Menu_Flow, HoveringProfilesOfOtherWellSizesWhileTheDemonstrationRuns)
{
    Flow f;
    // Profile 1 plays the big mode (5 x 10), profile 2 the word mode (13 x 20); the demonstration
    // is short in the small well, so it restarts often under a changing current profile.
    f.settings.profiles[1].current_game_profile_index = 3;
    f.settings.profiles[2].current_game_profile_index = 9;
    // Low wells fill up sooner: the demonstration restarts within the run, under whichever
    // profile is current then.
    f.settings.profiles[0].game_profiles[0].height = 4;
    f.settings.profiles[1].game_profiles[3].height = 4;
    f.settings.profiles[2].game_profiles[9].height = 4;
    name_profiles(f, {0, 1, 2});
    f.host.start_game(true);
    const int32_t keys[] = {SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP};
    Hover_Watch watch(f.game, f.settings);
    for (int step = 0; step < 1000; ++step) {
        const int32_t sym = keys[(step / 5) % 4];
        if (step % 5 < 2)
            f.window_event(step % 5 == 0 ? key_down(sym) : key_up(sym));
        f.steps(1);
        ASSERT_TRUE(watch.step()) << "step " << step;
    }
    EXPECT_GE(watch.restarts, 1) << "the demonstration ended and restarted under another profile";
    EXPECT_GE(watch.profile_changes, 100);
    EXPECT_TRUE(f.game.demonstration);
}

TEST(Menu_Flow, DamagedSettingsNeverIndexPastProfilesOrBindingSets)
{
    Temp_Dir dir;
    const std::string file = dir.file("quillmarn.dat");
    {
        Profiles_And_Settings& s = profiles_and_settings();
        s.set_defaults();
        s.current_profile_index = 9;
        for (Player_Profile& p : s.profiles) {
            p.player_count = 7;
            p.current_binding_set_index = -3;
            p.second_binding_set_index = 40;
            p.current_game_profile_index = 12;
            std::memset(p.online.name, 'N', sizeof p.online.name);
            std::memset(p.online.greetings, 'g', sizeof p.online.greetings);
        }
        ASSERT_TRUE(s.save(file));
    }
    Flow f;
    ASSERT_TRUE(f.settings.load(file));
    f.key(SDLK_RETURN);
    EXPECT_EQ(f.settings.current_profile_index, 0);
    EXPECT_TRUE(f.host.prompts.empty()) << "the name was cut to 15 characters, not emptied";
    f.keys({SDLK_DOWN, SDLK_RETURN, SDLK_DOWN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    f.steps(20);
    EXPECT_EQ(f.flow.start_game_menu.item_count, 9);
    // Changed behind the menu's back (a setup window, a bad value not yet brought into range):
    // the menu still shows at most one row per player the game allows.
    f.profile().player_count = 7;
    f.steps(5);
    EXPECT_EQ(f.flow.start_game_menu.item_count, 9);
    EXPECT_FALSE(f.printed("Input Player 3:   Expert"));
}

TEST(Menu_Flow, HowToPlayPictureOnlyBesideTheFirstItemWithBindingSetOne)
{
    Flow f;
    choose_new_profile(f);
    f.keys({SDLK_RETURN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    world_texture_names()[texture_how_to_play] = 42;
    struct Case {
        const char* name;
        int hot;
        int32_t binding_set;
        uint32_t texture;
        bool drawn;
        int players = 1;
    };
    const Case cases[] = {
        {"start highlighted, expert keys", 0, 1, 42, true},
        {"goal highlighted", 1, 1, 42, false},
        {"another binding set", 0, 0, 42, false},
        {"the picture did not load", 0, 1, 0, false},
        {"two players, the single player on expert keys", 0, 1, 42, false, 2},
        {"three players, the single player on expert keys", 0, 1, 42, false, 3},
        {"one player again", 0, 1, 42, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.flow.start_game_menu.hot = c.hot;
        f.profile().player_count = c.players;
        f.profile().current_binding_set_index = c.binding_set;
        world_texture_names()[texture_how_to_play] = c.texture;
        f.steps(2);
        ASSERT_EQ(f.draw.quads.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            const Recording_Draw::Quad& q = f.draw.quads[0];
            const imgui::Start_game_menu& menu = f.flow.start_game_menu;
            EXPECT_EQ(q.texture, 42u);
            EXPECT_EQ(q.x0, static_cast<float>(41 + menu.panel_width + 10)) << "beside the panel";
            EXPECT_EQ(q.x1 - q.x0, 512.0f);
            const int top = 728 - static_cast<int>((1.0f - menu.alpha) * 768.0f); // still sliding in
            EXPECT_EQ(q.y1, static_cast<float>(top - 10)) << "10 below the menu's top";
            EXPECT_EQ(q.y1 - q.y0, 256.0f);
        }
    }
    world_texture_names()[texture_how_to_play] = 0;
}

// However wide the start-game menu grows, the how-to-play picture lies inside the window and off
// the panel: beside it at its own size where there is room, smaller where there is less, under
// it where not even half of it fits beside it.
TEST(Menu_Flow, TheHowToPlayPictureStaysInsideTheWindowBesideAWideMenu)
{
    Flow f;
    choose_new_profile(f);
    f.keys({SDLK_RETURN, SDLK_RETURN});
    imgui::Start_game_menu& menu = f.flow.start_game_menu;
    ASSERT_EQ(f.top(), &menu);
    f.profile().current_binding_set_index = 1;
    world_texture_names()[texture_how_to_play] = 42;
    menu.hot = 0;
    f.steps(100); // slid in
    const int window_width = f.gui.width(), window_height = f.gui.height();
    struct Case {
        int content_width;
        const char* place; // "beside", "smaller" or "under"
    };
    for (const Case c : {Case{0, "beside"}, Case{500, "smaller"}, Case{900, "under"}}) {
        SCOPED_TRACE(c.content_width);
        menu.content_width = std::max(menu.content_width, c.content_width);
        f.steps(2);
        ASSERT_EQ(f.draw.quads.size(), 1u);
        const Recording_Draw::Quad& q = f.draw.quads[0];
        EXPECT_GE(q.x0, 0.0f);
        EXPECT_LE(q.x1, static_cast<float>(window_width));
        EXPECT_GE(q.y0, 0.0f);
        EXPECT_LE(q.y1, static_cast<float>(window_height));
        EXPECT_FLOAT_EQ(q.x1 - q.x0, 2.0f * (q.y1 - q.y0)) << "its own shape";
        const float panel_right = static_cast<float>(41 + menu.panel_width);
        const float panel_bottom = static_cast<float>(728 - menu.panel_height);
        const std::string place = c.place;
        if (place == "under") {
            EXPECT_LE(q.y1, panel_bottom - 10.0f);
        } else {
            EXPECT_GE(q.x0, panel_right + 10.0f);
            EXPECT_EQ(q.x1 - q.x0 == 512.0f, place == "beside");
        }
    }
    world_texture_names()[texture_how_to_play] = 0;
}

TEST(Menu_Flow, AvatarsAreUploadedWhenTheShownProfileChangesAndAfterANewContext)
{
    Flow f;
    for (int slot : {0, 1}) {
        Player_Profile& p = f.settings.profiles[slot];
        stamp_profile_creation(p);
        p.online.avatar_present = 1;
        imgui::set_profile_name(f.settings, slot, slot ? "Bo" : "Ann");
    }
    f.steps(10);
    EXPECT_EQ(f.draw.uploads, std::vector<const uint8_t*>{f.settings.profiles[0].online.avatar});
    EXPECT_EQ(f.draw.quads.size(), 1u) << "the avatar beside the details";
    f.steps(50);
    EXPECT_EQ(f.draw.uploads.size(), 1u) << "no upload while the same profile shows";
    f.key(SDLK_DOWN);
    f.key(SDLK_DOWN); // the empty slot 2: no avatar
    f.key(SDLK_UP);
    EXPECT_EQ(f.draw.uploads.size(), 2u);
    EXPECT_EQ(f.draw.uploads.back(), f.settings.profiles[1].online.avatar);
    f.flow.profile_menu.forget_textures(); // a new OpenGL context
    f.steps(2);
    EXPECT_EQ(f.draw.uploads.size(), 3u);
}

namespace {

// From a new profile in slot 0 to the start-game menu of a game of n players (2 or 3).
void open_players_game_menu(Flow& f, int players)
{
    choose_new_profile(f);
    f.keys({SDLK_DOWN, SDLK_RETURN}); // "Multi Player Game"
    if (players == 3)
        f.key(SDLK_DOWN);
    f.key(SDLK_RETURN);
    f.steps(30);
}

// Where each player's piece stands across the well and how it is turned (not its height: the
// pieces fall all the time).
std::vector<std::vector<float>> piece_places(const Flow& f)
{
    std::vector<std::vector<float>> places;
    for (const Piece& piece : f.game.field.player_pieces)
        places.push_back({piece.position.x, piece.position.z, piece.target_angles.x, piece.target_angles.y,
                          piece.target_angles.z});
    return places;
}

} // namespace

TEST(Menu_Flow, TheRowsOfSeveralPlayersAreTheGamesOwnWhicheverSlotPlays)
{
    Flow f;
    f.keys({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}); // a new profile in slot 2
    ASSERT_EQ(f.host.prompts.size(), 1u);
    f.host.answer("Cy");
    f.steps(20);
    ASSERT_EQ(f.settings.current_profile_index, 2);
    f.settings.profiles[0].current_binding_set_index = 0; // "Beginner" in slot 0
    f.profile().current_binding_set_index = 3;            // "Joystick" in slot 2, the current one
    f.keys({SDLK_DOWN, SDLK_RETURN, SDLK_RETURN});        // two players
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    f.steps(5);
    EXPECT_TRUE(f.printed("Input Player 0:   2Player-P2"));
    EXPECT_TRUE(f.printed("Input Player 1:   2Player-P1"));
    for (int i = 0; i < 4; ++i)
        f.key(SDLK_DOWN);
    ASSERT_EQ(f.flow.start_game_menu.hot, 4);
    f.key(SDLK_RIGHT);
    EXPECT_EQ(multi_player_layout(f.profile(), 0), 7) << "row 0 moved on past a set without game keys";
    EXPECT_EQ(f.profile().current_binding_set_index, 3) << "the single player's set is untouched";
    EXPECT_EQ(f.settings.profiles[0].current_binding_set_index, 0) << "another player's profile is untouched";
}

TEST(Menu_Flow, PlayersOnOneBindingSetGetSetsOfTheirOwnAndOneKeyMovesOnePiece)
{
    struct Case {
        int players;
        std::vector<int32_t> rows;             // the rows' sets after the start
        std::vector<std::string> row_labels;   // as the start-game menu shows them after the game
        std::vector<int32_t> keys;             // one key of each player's set: moves that player's piece alone
    };
    const Case cases[] = {
        {2, {5, 4}, {"Input Player 0:   2Player-P2", "Input Player 1:   2Player-P1"}, {SDLK_a, SDLK_LEFT}},
        {3,
         {5, 4, 15},
         {"Input Player 0:   2Player-P2", "Input Player 1:   2Player-P1", "Input Player 2:   custom 4"},
         {SDLK_a, SDLK_LEFT, SDLK_KP4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        Flow f;
        // Every profile starts on the same layout: the count chosen, the rows show sets of their own.
        open_players_game_menu(f, c.players);
        ASSERT_EQ(f.top(), &f.flow.start_game_menu);
        for (const std::string& label : c.row_labels)
            EXPECT_TRUE(f.printed(label)) << label;
        // Put back on one set in the rows, they are parted again when the game starts.
        for (int p = 0; p < c.players; ++p)
            set_player_binding_set_index(f.settings, p, 1);
        f.flow.start_game_menu.hot = 0;
        f.game.next_seed = 1; // the same pieces whatever ran before
        f.profile().current_game_profile().width = 16; // room for three pieces to move apart
        f.key(SDLK_RETURN);   // "Start Game"
        ASSERT_FALSE(f.gui.is_visible());
        for (int p = 0; p < c.players; ++p)
            EXPECT_EQ(player_binding_set_index(f.settings, p), c.rows[static_cast<size_t>(p)]) << "row " << p;
        for (int p = 0; p < c.players; ++p)
            for (int q = p + 1; q < c.players; ++q)
                EXPECT_FALSE(share_game_input(f.game.field.binding_set(p), f.game.field.binding_set(q)))
                    << p << " and " << q;

        f.steps(40); // the pieces enter
        ASSERT_EQ(f.game.field.player_pieces.size(), static_cast<size_t>(c.players));
        for (int p = 0; p < c.players; ++p) {
            SCOPED_TRACE(p);
            const std::vector<std::vector<float>> before = piece_places(f);
            f.key(c.keys[static_cast<size_t>(p)]);
            const std::vector<std::vector<float>> after = piece_places(f);
            for (int q = 0; q < c.players; ++q)
                EXPECT_EQ(after[static_cast<size_t>(q)] != before[static_cast<size_t>(q)], q == p) << "piece " << q;
        }

        // Stopped, the game leaves the rows showing the sets they now hold.
        f.key(SDLK_ESCAPE);
        f.steps(20);
        f.keys({SDLK_DOWN, SDLK_RETURN});
        f.until_end_is_handled();
        f.steps(20);
        for (const std::string& label : c.row_labels)
            EXPECT_TRUE(f.printed(label)) << label;
    }
}

TEST(Menu_Flow, PlayersOnSetsOfTheirOwnKeepThem)
{
    Flow f;
    f.host.joysticks = f.game.open_joysticks = 1; // the joystick set can be played
    open_players_game_menu(f, 2);
    set_player_binding_set_index(f.settings, 0, 0); // "Beginner"
    set_player_binding_set_index(f.settings, 1, 3); // "Joystick"
    f.flow.start_game_menu.hot = 0;
    f.key(SDLK_RETURN);
    EXPECT_EQ(player_binding_set_index(f.settings, 0), 0);
    EXPECT_EQ(player_binding_set_index(f.settings, 1), 3);
    for (int32_t custom = 12; custom < binding_set_count; ++custom)
        EXPECT_EQ(f.profile().binding_sets[custom].bindings[bind_move_left].type, 0) << "no custom set was filled";
}

TEST(Menu_Flow, ARowChosenInTheMenuIsWhatIsPlayedAndItsPartnerMovesAtOnce)
{
    Flow f;
    open_players_game_menu(f, 2);
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    for (int i = 0; i < 4; ++i)
        f.key(SDLK_DOWN);
    ASSERT_EQ(f.flow.start_game_menu.hot, 4);
    // Row 0 back from 2Player-P2 to Beginner, which shares the arrows with 2Player-P1 and left
    // control with 2Player-P2: row 1 moves on its way there.
    for (int i = 0; i < 6 && multi_player_layout(f.profile(), 0) != 0; ++i)
        f.key(SDLK_LEFT);
    ASSERT_EQ(multi_player_layout(f.profile(), 0), 0);
    f.steps(2);
    const std::vector<int32_t> shown = {multi_player_layout(f.profile(), 0), multi_player_layout(f.profile(), 1)};
    EXPECT_TRUE(f.printed("Input Player 0:   Beginner"));
    EXPECT_TRUE(f.printed(std::string("Input Player 1:   ") + multi_player_layout_name(shown[1])));
    EXPECT_FALSE(share_game_input(multi_player_set(f.profile(), shown[0]), multi_player_set(f.profile(), shown[1])))
        << "the second row moved on as soon as the first was chosen";

    f.events.popups.clear();
    f.flow.start_game_menu.hot = 0;
    f.game.next_seed = 1;
    f.profile().current_game_profile().width = 16;
    f.key(SDLK_RETURN); // "Start Game"
    ASSERT_FALSE(f.gui.is_visible());
    EXPECT_EQ(player_binding_set_index(f.settings, 0), shown[0]) << "the start keeps the rows the menu showed";
    EXPECT_EQ(player_binding_set_index(f.settings, 1), shown[1]);
    EXPECT_EQ(f.events.popups, std::vector<std::string>{}) << "nothing to tell at the start";
    // Beginner's left arrow moves the first player's piece alone.
    f.steps(40);
    const std::vector<std::vector<float>> before = piece_places(f);
    f.key(SDLK_LEFT);
    const std::vector<std::vector<float>> after = piece_places(f);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
}

TEST(Menu_Flow, AStartThatStillPartsTheRowsSaysSoOnScreen)
{
    Flow f;
    open_players_game_menu(f, 2);
    f.keys({SDLK_ESCAPE, SDLK_ESCAPE}); // back to the start menu: "Repeat last" starts from there
    ASSERT_EQ(f.top(), &f.flow.start_menu);
    set_player_binding_set_index(f.settings, 0, 1); // both on Expert, behind the menu's back
    set_player_binding_set_index(f.settings, 1, 1);
    f.events.popups.clear();
    f.flow.start_menu.hot = 2;
    f.key(SDLK_RETURN); // "Repeat last"
    ASSERT_FALSE(f.gui.is_visible());
    EXPECT_EQ(f.events.popups, std::vector<std::string>{"keys: 2Player-P2, 2Player-P1"});
}

TEST(Menu_Flow, AGameThatWouldLeaveAPlayerWithoutKeysDoesNotStartAndTheStartItemNamesTheRow)
{
    Flow f;
    open_players_game_menu(f, 2);
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    // Every set of the profile drops with the keypad's 0, as the game's keypad layout does: no
    // set is left for the second player.
    for (Binding_Set& set : f.profile().binding_sets)
        set.bindings[bind_drop] = InputEvent::from_key(SDLK_KP0);
    f.steps(5);
    f.flow.start_game_menu.hot = 0;
    const std::vector<int> starts = f.host.starts;
    f.key(SDLK_RETURN); // "Start Game"
    EXPECT_TRUE(f.gui.is_visible());
    EXPECT_EQ(f.host.starts, starts) << "no game started";
    EXPECT_FALSE(f.game.result_pending);
    f.keys({SDLK_DOWN, SDLK_UP}); // the start item highlighted anew
    f.steps(60);
    EXPECT_EQ(f.gui.tooltip().text, "Input Player 1 has no keys of its own:\nchoose another layout.");

    // A layout of the second player's own keys in the second row, and the game starts.
    Binding_Set& own = f.profile().binding_sets[12];
    own.bindings[bind_move_left] = InputEvent::from_key(SDLK_j);
    own.bindings[bind_move_right] = InputEvent::from_key(SDLK_l);
    own.bindings[bind_rotate_right] = InputEvent::from_key(SDLK_i);
    own.bindings[bind_drop] = InputEvent::from_key(SDLK_k);
    set_player_binding_set_index(f.settings, 1, 12);
    f.key(SDLK_RETURN);
    EXPECT_FALSE(f.gui.is_visible());
    EXPECT_TRUE(f.game.result_pending);
    EXPECT_EQ(f.flow.start_refusal, "");
}

TEST(Menu_Flow, EachRowOfSeveralPlayersNamesItsMoveTurnAndDropKeys)
{
    // SDL's key names live with its video part.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Flow f;
    open_players_game_menu(f, 3);
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    struct Case {
        int hot;
        const char* help; // the layout's help text leads
        const char* keys;
    };
    const Case cases[] = {
        {4, "2Player, Player 2:", "move: a, d, s\nturn: w\ndrop: left ctrl"},
        {5, "2Player, Player 1:", "move: left, right, down\nturn: up\ndrop: right ctrl"},
        {6, "custom, user-defined key bindings.", "move: [4], [6], [5]\nturn: [8]\ndrop: [0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hot);
        while (f.flow.start_game_menu.hot != c.hot)
            f.key(SDLK_DOWN);
        f.steps(40);
        const std::string& tip = f.gui.tooltip().text;
        EXPECT_EQ(tip.rfind(c.help, 0), 0u) << tip;
        EXPECT_NE(tip.find(c.keys), std::string::npos) << tip;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
}

TEST(Menu_Flow, TheFadedPlayerCountMenuLeavesNoItemsBehind)
{
    Flow f;
    open_players_game_menu(f, 2);
    EXPECT_TRUE(f.printed("START NEW GAME MENU"));
    EXPECT_FALSE(f.printed("2 Players"));
    EXPECT_FALSE(f.printed("3 Players"));
    EXPECT_FALSE(f.printed("Select Number of Players:"));
}

TEST(Menu_Flow, ThePauseKeyResumesFromThePauseMenuAsItsTextSays)
{
    for (const int32_t key : {static_cast<int32_t>(SDLK_p), static_cast<int32_t>(SDLK_PAUSE)}) {
        SCOPED_TRACE(key);
        Flow f;
        choose_new_profile(f);
        f.keys({SDLK_RETURN, SDLK_RETURN, SDLK_RETURN}); // a single player's game
        ASSERT_FALSE(f.gui.is_visible());
        f.key(SDLK_ESCAPE);
        ASSERT_TRUE(f.game.paused);
        ASSERT_TRUE(f.gui.is_visible());
        f.key(key);
        EXPECT_FALSE(f.game.paused);
        EXPECT_FALSE(f.gui.is_visible());
        EXPECT_EQ(f.flow.start_game_menu.game_active, 0);
        EXPECT_TRUE(f.game.result_pending) << "resumed, not stopped";
    }
}

TEST(Menu_Flow, StartGameSelectorsShowTheirHelpAndEscapeClosesTheirListFirst)
{
    Flow f;
    choose_new_profile(f);
    f.keys({SDLK_RETURN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    const Option_Tables& tables = option_tables();
    struct Row {
        int hot;
        int32_t value;
        std::string help;
    };
    const Game_Profile& rules = f.profile().current_game_profile();
    const Row rows[] = {
        {1, rules.goal, tables.goal_help[static_cast<size_t>(rules.goal)]},
        {2, rules.environment, tables.environment_help[static_cast<size_t>(rules.environment)]},
        {3, rules.piece_set, tables.piece_set_help[static_cast<size_t>(rules.piece_set)]},
        {4, f.profile().current_binding_set_index,
         tables.layout_help[static_cast<size_t>(f.profile().current_binding_set_index)]},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hot);
        f.key(SDLK_DOWN);
        ASSERT_EQ(f.flow.start_game_menu.hot, row.hot);
        EXPECT_EQ(f.gui.tooltip().text, row.help);
        EXPECT_FALSE(row.help.empty());
    }
    f.key(SDLK_RIGHT);
    EXPECT_EQ(f.gui.tooltip().text, tables.layout_help[static_cast<size_t>(f.profile().current_binding_set_index)]);

    f.key(SDLK_RETURN); // the layout row's list opens
    f.steps(10);
    f.sounds.played.clear();
    f.key(SDLK_ESCAPE);
    EXPECT_EQ(f.top(), &f.flow.start_game_menu) << "Escape closed the list only";
    EXPECT_TRUE(f.sounds.played.empty());
    f.key(SDLK_ESCAPE);
    EXPECT_EQ(f.top(), &f.flow.game_profile_menu) << "the next Escape leaves the menu";
}

TEST(Menu_Flow, ThreePlayersOfTheThirdSlotMoveTheirOwnPiecesAndOnePlayerFindsEveryProfileAsBefore)
{
    Flow f;
    // Profiles of their own in slots 0 and 1, each on another single-player set.
    const char* names[] = {"Ann", "Ben"};
    for (int slot = 0; slot < 2; ++slot) {
        Player_Profile& p = f.settings.profiles[slot];
        set_text_field(p.online.name, names[slot]);
        p.online.creation_seconds = 1;
        p.current_binding_set_index = slot == 0 ? 0 : 8;
    }
    f.keys({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}); // a new profile in slot 2
    ASSERT_EQ(f.host.prompts.size(), 1u);
    f.host.answer("Cy");
    f.steps(20);
    ASSERT_EQ(f.settings.current_profile_index, 2);
    f.profile().game_profiles[0].width = 16; // room for three pieces to move left
    const auto before = std::make_unique<Profiles_And_Settings>(f.settings);

    f.keys({SDLK_DOWN, SDLK_RETURN, SDLK_DOWN, SDLK_RETURN}); // "Multi Player Game", "3 Players"
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    f.steps(5);
    EXPECT_TRUE(f.printed("Input Player 0:   2Player-P2"));
    EXPECT_TRUE(f.printed("Input Player 1:   2Player-P1"));
    EXPECT_TRUE(f.printed("Input Player 2:   custom 4"));
    f.game.next_seed = 1;
    f.key(SDLK_RETURN); // "Start Game"
    ASSERT_FALSE(f.gui.is_visible());
    f.steps(40); // the pieces enter
    ASSERT_EQ(f.game.field.player_pieces.size(), 3u);
    const int32_t left_keys[] = {SDLK_a, SDLK_LEFT, SDLK_KP4};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const std::vector<std::vector<float>> places = piece_places(f);
        f.key(left_keys[p]);
        const std::vector<std::vector<float>> after = piece_places(f);
        for (size_t q = 0; q < 3; ++q)
            EXPECT_EQ(after[q] != places[q], q == static_cast<size_t>(p)) << "piece " << q;
        EXPECT_EQ(after[static_cast<size_t>(p)][0], places[static_cast<size_t>(p)][0] - 1.0f);
    }
    f.key(SDLK_ESCAPE);
    f.steps(20);
    f.keys({SDLK_DOWN, SDLK_RETURN}); // "STOP ACTIVE GAME"
    f.until_end_is_handled();
    f.steps(20);

    // One player again: the player-count menu, the start menu's "Single Player Game", the first
    // game profile and "Start Game".
    f.keys({SDLK_ESCAPE, SDLK_ESCAPE});
    ASSERT_EQ(f.top(), &f.flow.start_menu);
    f.keys({SDLK_UP, SDLK_RETURN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    f.steps(5);
    EXPECT_TRUE(f.printed("Input Player 0:   Expert"));
    f.flow.start_game_menu.hot = 0;
    f.key(SDLK_RETURN);
    ASSERT_FALSE(f.gui.is_visible());
    EXPECT_EQ(f.game.players(), 1u);
    EXPECT_EQ(f.game.field.binding_sets[0], &f.profile().binding_sets[1]);

    for (int slot = 0; slot < profile_count; ++slot) {
        SCOPED_TRACE(slot);
        const Player_Profile& now = f.settings.profiles[slot];
        const Player_Profile& then = before->profiles[slot];
        EXPECT_EQ(now.current_binding_set_index, then.current_binding_set_index);
        EXPECT_EQ(now.second_binding_set_index, then.second_binding_set_index);
        EXPECT_EQ(std::memcmp(&now.game_profiles[0], &then.game_profiles[0], sizeof(Game_Profile)), 0)
            << "game profile 0, its camera with it";
        if (slot != 2) {
            EXPECT_EQ(std::memcmp(&now, &then, sizeof now), 0) << "another player's profile";
        }
    }
}

// While a selector's list is open, Up and Down move the list's own highlight, Return chooses it
// and closes the list, and Escape closes it with the choice as it was; the menu's highlight
// stays on the selector.
TEST(Menu_Flow, AnOpenListTakesUpDownReturnAndEscape)
{
    Flow f;
    choose_new_profile(f);
    f.keys({SDLK_RETURN, SDLK_RETURN});
    ASSERT_EQ(f.top(), &f.flow.start_game_menu);
    imgui::Start_game_menu& menu = f.flow.start_game_menu;
    f.keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN});
    ASSERT_EQ(menu.hot, 4) << "\"Input Player 0\"";
    const int32_t layout = f.profile().current_binding_set_index;
    auto list_open = [&] { return menu.list_of(4) && menu.list_of(4)->is_open && !menu.open_list.empty(); };

    f.key(SDLK_RETURN);
    f.steps(20);
    ASSERT_TRUE(list_open());
    // The tooltip (the layout's help) moves beside the list: never over its entries, which start
    // 20 pixels right of the row (the row at the anchor 40, one pixel in, two lines indented).
    const int list_left = 41 + 2 * 16 + menu.content_width + 20;
    EXPECT_TRUE(f.gui.tooltip().beside);
    EXPECT_GT(f.gui.tooltip().item.right, list_left + 5);
    struct Step {
        int32_t key;
        int32_t layout_change;
        bool open;
    };
    const Step script[] = {{SDLK_DOWN, 0, true},   {SDLK_DOWN, 0, true},   {SDLK_UP, 0, true},
                           {SDLK_RETURN, 1, false}, {SDLK_RETURN, 1, true}, {SDLK_DOWN, 1, true},
                           {SDLK_ESCAPE, 1, false}, {SDLK_RIGHT, 2, false}};
    for (const Step& s : script) {
        SCOPED_TRACE(s.key);
        f.key(s.key);
        f.steps(20);
        EXPECT_EQ(menu.hot, 4);
        EXPECT_EQ(f.profile().current_binding_set_index, layout + s.layout_change);
        EXPECT_EQ(list_open(), s.open);
        EXPECT_EQ(f.top(), &menu) << "the menu stays";
    }
    f.key(SDLK_ESCAPE);
    EXPECT_NE(f.top(), &menu) << "with the list closed, Escape leaves the menu";
}
