// The binding sets of the players of a game of two or three: the rows' defaults, and the parting
// of rows whose sets share an input or bind none, which changes no profile's single-player sets
// whichever slot the current profile sits in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keysym.h>

#include "settings/Player_Layouts.h"
#include "settings/Profiles_And_Settings.h"
#include "tests/Log_Capture.h"

namespace {

// Collects the row each of the first `players` players plays, in player order, so a case can
// compare the whole line-up with one vector such as {5, 4, 15}.
std::vector<int32_t> rows_of(const Player_Profile& profile, int players)
{
    std::vector<int32_t> rows;
    for (int p = 0; p < players; ++p)
        rows.push_back(multi_player_layout(profile, p));
    return rows;
}

// Unbinds every game record of a set but the given ones.
std::function<void(Binding_Set&)> only(std::vector<int> records)
{
    // The record list is captured by value, so the returned function stays usable after the
    // argument vector is gone; only records in the game range are touched, and any of them not
    // listed becomes unbound.
    return [records](Binding_Set& set) {
        for (int r = binding_game_first; r < binding_game_first + binding_game_count; ++r)
            if (std::find(records.begin(), records.end(), r) == records.end())
                set.bindings[r] = InputEvent::unbound();
    };
}

bool same_bytes(const Player_Profile& a, const Player_Profile& b)
{
    // Compares the whole profile byte for byte, padding included, so it reports equality only when
    // nothing at all differs from the copy taken before the start.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(Player_Layouts, OnePlayerPlaysTheCurrentSetAndSeveralTheirRows)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    // The current profile sits in slot 1, so these calls must find it through the index rather
    // than by assuming slot 0.
    settings->current_profile_index = 1;
    Player_Profile& profile = settings->current_profile();
    profile.current_binding_set_index = 0;
    // player_count is not raised yet, so player 0's set is the profile's single-player set, and
    // setting it writes that index (0, then 9).
    EXPECT_EQ(player_binding_set_index(*settings, 0), 0);
    set_player_binding_set_index(*settings, 0, 9);
    EXPECT_EQ(profile.current_binding_set_index, 9);

    profile.player_count = 3;
    // With three players the rows default to 5, 4 and 15, whatever the single player's set is.
    EXPECT_EQ(rows_of(profile, 3), (std::vector<int32_t>{5, 4, 15})) << "the defaults";
    set_player_binding_set_index(*settings, 2, 7);
    // 17 names no set, so the call is ignored and row 1 keeps its default 4.
    set_player_binding_set_index(*settings, 1, 17); // no such set: ignored
    EXPECT_EQ(rows_of(profile, 3), (std::vector<int32_t>{5, 4, 7}));
    EXPECT_EQ(profile.current_binding_set_index, 9) << "a row of several players is not the single player's";
    // Row 2's choice of 7 is stored as 8.
    EXPECT_EQ(profile.multi_player_layouts[2], 8) << "kept in the profile as the index plus 1";
    profile.set_defaults();
    EXPECT_EQ(rows_of(profile, 3), (std::vector<int32_t>{5, 4, 15})) << "a reset profile has the defaults again";
}

TEST(Player_Layouts, RowsThatShareAnInputOrBindNoneArePartedAtTheStartAndNoSingleSetChanges)
{
    struct Case {
        const char* name;
        int players;
        // A choice of -1 leaves that row unset, so it plays its default.
        std::vector<int32_t> chosen; // the rows' choices before the start (-1: the default)
        std::function<void(Player_Profile&)> prepare;
        std::vector<int32_t> rows; // after the start
        bool changed;
        // An empty string means the parting must log nothing at all.
        const char* log; // a line the parting writes ("" for none)
        int joysticks = 0; // open at the start
    };
    const auto keep = [](Player_Profile&) {};
    // Expected rows give the outcome; for example "two rows on one set" starts as {1, 1}, is
    // parted back to the defaults {5, 4}, and logs the names of those two sets.
    const Case cases[] = {
        {"defaults of two", 2, {-1, -1}, keep, {5, 4}, false, ""},
        {"defaults of three: the keypad for the third", 3, {-1, -1, -1}, keep, {5, 4, 15}, true, "keypad layout"},
        {"two rows on one set", 2, {1, 1}, keep, {5, 4}, true, "2Player-P2, 2Player-P1"},
        {"three rows on one set", 3, {4, 4, 4}, keep, {5, 4, 15}, true, "2Player-P2, 2Player-P1, custom 4"},
        {"sets that share the arrows", 2, {0, 1}, keep, {5, 4}, true, "each plays a set of their own"},
        {"a set without a game key", 2, {4, 6}, keep, {5, 4}, true, "each plays a set of their own"},
        {"sets apart stay", 2, {0, 3}, keep, {0, 3}, false, "", 1},
        {"three sets apart stay", 3, {5, 3, 4}, keep, {5, 3, 4}, false, "", 1},
        {"the joystick set with no joystick open", 2, {0, 3}, keep, {5, 4}, true, "2Player-P2, 2Player-P1"},
        {"the joystick set with no joystick open, beside edited defaults: the keypad", 2, {1, 3},
         [](Player_Profile& p) { p.binding_sets[5].bindings[bind_move_left] = InputEvent::from_key(SDLK_LEFT); },
         {1, keypad_layout}, true, "Expert, Keypad"},
        {"a second joystick's set with one open", 2, {4, 3},
         [](Player_Profile& p) {
             // Every joystick binding of set 3 moves to device 1, so with only one joystick open
             // that set cannot be played.
             for (InputEvent& b : p.binding_sets[3].bindings)
                 b.jaxis.device = b.jbutton.device = 1;
         },
         {5, 4}, true, "2Player-P2, 2Player-P1", 1},
        {"the third default is the single player's and shares a key: the keypad", 3, {-1, -1, -1},
         [](Player_Profile& p) {
             // Set 15 becomes the single player's set and takes the right arrow, so the third row
             // cannot keep it; it gets the keypad instead, and set 15 itself is left as it was.
             p.current_binding_set_index = 15;
             p.binding_sets[15].bindings[bind_move_right] = InputEvent::from_key(SDLK_RIGHT);
         },
         {5, 4, keypad_layout}, true, "2Player-P2, 2Player-P1, Keypad"},
        {"the third default shares a key of the first row: the keypad", 3, {-1, -1, -1},
         [](Player_Profile& p) {
             // Set 15 gets its own move, turn and drop keys, one of which another row already
             // uses, so the third row still has to give way to the keypad.
             p.binding_sets[15].bindings[bind_move_right] = InputEvent::from_key(SDLK_RIGHT);
             p.binding_sets[15].bindings[bind_move_left] = InputEvent::from_key(SDLK_j);
             p.binding_sets[15].bindings[bind_rotate_right] = InputEvent::from_key(SDLK_i);
             p.binding_sets[15].bindings[bind_drop] = InputEvent::from_key(SDLK_k);
         },
         {5, 4, keypad_layout}, true, "2Player-P2, 2Player-P1, Keypad"},
        {"a set that moves but cannot turn or drop", 2, {4, 12},
         [](Player_Profile& p) {
             // Set 12 gets only left and right: it moves but cannot turn or drop, so its row is
             // parted.
             p.binding_sets[12].bindings[bind_move_left] = InputEvent::from_key(SDLK_j);
             p.binding_sets[12].bindings[bind_move_right] = InputEvent::from_key(SDLK_l);
         },
         {5, 4}, true, "2Player-P2, 2Player-P1"},
        {"edited defaults that share: the keypad", 2, {1, 1},
         [](Player_Profile& p) { p.binding_sets[5].bindings[bind_move_left] = InputEvent::from_key(SDLK_LEFT); },
         {1, keypad_layout}, true, "Expert, Keypad"},
        {"every set sharing the keypad's drop: the row stays, and the log says so", 2, {1, 1},
         [](Player_Profile& p) {
             // Every stored set now drops with KP0, the keypad's drop key, so no set without
             // shared keys is left for player 1; the look ahead returns 1 and the rows stay {1,
             // 1}.
             for (Binding_Set& set : p.binding_sets)
                 set.bindings[bind_drop] = InputEvent::from_key(SDLK_KP0);
         },
         {1, 1}, false, "no binding set without shared keys is left for player 1"},
    };
    for (const Case& c : cases) {
        // Each case runs once per profile slot, so parting must act on the current profile
        // whichever slot it sits in.
        for (int slot = 0; slot < profile_count; ++slot) {
            SCOPED_TRACE(std::string(c.name) + ", current profile in slot " + std::to_string(slot));
            auto settings = std::make_unique<Profiles_And_Settings>();
            for (Player_Profile& other : settings->profiles)
                other.current_binding_set_index = 2; // every profile's own choice, not the default
            settings->current_profile_index = slot;
            Player_Profile& profile = settings->current_profile();
            profile.player_count = c.players;
            for (int p = 0; p < c.players; ++p)
                if (c.chosen[static_cast<size_t>(p)] >= 0)
                    set_multi_player_layout(profile, p, c.chosen[static_cast<size_t>(p)]);
            c.prepare(profile);
            // A full copy taken after the preparation is the baseline for every byte comparison
            // that follows.
            const auto before = std::make_unique<Profiles_And_Settings>(*settings);

            Log_Capture log;
            // Only the case whose log says no set is left expects the look ahead to name row 1;
            // every other case expects -1.
            const bool unparted = std::string(c.log).find("no binding set") != std::string::npos;
            EXPECT_EQ(row_without_keys_after_parting(*settings, c.joysticks), unparted ? 1 : -1);
            // The look ahead must leave the settings byte-identical, so calling it before the real
            // parting changes nothing.
            EXPECT_EQ(std::memcmp(settings.get(), before.get(), sizeof *before), 0) << "the look ahead changes nothing";
            EXPECT_EQ(part_multi_player_layouts(*settings, c.joysticks), c.changed);
            EXPECT_EQ(rows_of(profile, c.players), c.rows);
            if (*c.log) {
                EXPECT_NE(log.out.find(c.log), std::string::npos) << log.out;
            } else {
                EXPECT_EQ(log.out, "");
            }
            // Each pair of rows on different sets must share no game input; equal rows are
            // skipped, which the unparted {1, 1} case relies on.
            for (int p = 0; p < c.players; ++p) {
                for (int q = p + 1; q < c.players; ++q) {
                    const int32_t a = c.rows[static_cast<size_t>(p)], b = c.rows[static_cast<size_t>(q)];
                    if (a != b) {
                        EXPECT_FALSE(share_game_input(multi_player_set(profile, a), multi_player_set(profile, b)))
                            << "rows " << p << " and " << q;
                    }
                }
            }
            EXPECT_EQ(profile.current_binding_set_index, before->current_profile().current_binding_set_index);
            EXPECT_EQ(profile.second_binding_set_index, before->current_profile().second_binding_set_index);
            for (int other = 0; other < profile_count; ++other) {
                if (other != slot) {
                    EXPECT_TRUE(same_bytes(settings->profiles[other], before->profiles[other])) << "slot " << other;
                }
            }
            // The only set that may change is the third default's, given the keypad.
            const bool keypad_given = c.changed && c.rows.size() == 3 && c.rows[2] == 15;
            for (int set = 0; set < binding_set_count; ++set) {
                if (set == 15 && keypad_given)
                    continue;
                EXPECT_EQ(std::memcmp(&profile.binding_sets[set], &before->current_profile().binding_sets[set],
                                      sizeof(Binding_Set)),
                          0)
                    << "set " << set;
            }

            // A second parting finds nothing left to part and reports no change.
            EXPECT_FALSE(part_multi_player_layouts(*settings, c.joysticks)) << "a second start changes nothing";
        }
    }
}

TEST(Player_Layouts, TheThirdPlayersKeypadSharesNothingWithTheTwoPlayerLayouts)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    Player_Profile& profile = settings->current_profile();
    profile.player_count = 3;
    // With three default rows parting reports a change, having written the keypad into set 15.
    ASSERT_TRUE(part_multi_player_layouts(*settings, 0));
    const Binding_Set& keypad = profile.binding_sets[15];
    EXPECT_EQ(keypad.bindings[bind_move_left].key.sym, SDLK_KP4);
    EXPECT_EQ(keypad.bindings[bind_drop].key.sym, SDLK_KP0);
    // The keypad is checked against sets 0, 1, 4, 5, 8 and 9.
    for (int32_t set : {0, 1, 4, 5, 8, 9})
        EXPECT_FALSE(share_game_input(keypad, profile.binding_sets[set])) << "set " << set;
    // Its interface and camera keys are the set's own, as before.
    EXPECT_EQ(keypad.bindings[bind_pause].key.sym, SDLK_p);
}

TEST(Player_Layouts, TheGamesOwnKeypadIsStoredInNoBindingSet)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    // Slot 3 is used so the stored row is read from a profile other than slot 0.
    settings->current_profile_index = 3;
    Player_Profile& profile = settings->current_profile();
    profile.player_count = 3;
    set_multi_player_layout(profile, 2, keypad_layout);
    // keypad_layout is kept in the row's byte as 17, the same way the other rows keep their
    // choices.
    EXPECT_EQ(profile.multi_player_layouts[2], 17) << "the byte of the row, as the other values";
    EXPECT_EQ(multi_player_layout(profile, 2), keypad_layout);
    EXPECT_STREQ(multi_player_layout_name(keypad_layout), "Keypad");
    // The keypad comes back as a set whose address is none of the profile's binding sets, so
    // editing any stored set cannot alter it.
    const Binding_Set& keypad = multi_player_set(profile, keypad_layout);
    for (const Binding_Set& set : profile.binding_sets)
        EXPECT_NE(&keypad, &set);
    EXPECT_EQ(keypad.bindings[bind_move_left].key.sym, SDLK_KP4);
    EXPECT_EQ(keypad.bindings[bind_move_right].key.sym, SDLK_KP6);
    EXPECT_EQ(keypad.bindings[bind_rotate_right].key.sym, SDLK_KP8);
    EXPECT_EQ(keypad.bindings[bind_drop].key.sym, SDLK_KP0);
    EXPECT_EQ(multi_player_rows_text(profile), "2Player-P2, 2Player-P1, Keypad");
    // A byte beyond the known values falls back to the default row 15.
    profile.multi_player_layouts[2] = 18; // beyond the values: the default
    EXPECT_EQ(multi_player_layout(profile, 2), 15);
}

TEST(Player_Layouts, ASetCanBePlayedWhenItMovesTurnsAndDropsWithInputsThatExist)
{
    struct Case {
        const char* name;
        int32_t layout;
        std::function<void(Binding_Set&)> edit;
        int joysticks;
        bool playable;
    };
    const auto keep = [](Binding_Set&) {};
    const Case cases[] = {
        {"Beginner", 0, keep, 0, true},
        {"2Player-P2", 5, keep, 0, true},
        {"the keypad", keypad_layout, keep, 0, true},
        {"Joystick, none open", 3, keep, 0, false},
        {"Joystick, one open", 3, keep, 1, true},
        {"no game keys", 6, keep, 0, false},
        {"a custom set", 12, keep, 0, false},
        {"the single button", 7, keep, 0, true},
        {"moves only", 0, only({bind_move_left, bind_move_right}), 0, false},
        {"moves and turns, no drop", 0, only({bind_move_left, bind_move_right, bind_rotate_right}), 0, false},
        {"left missing", 0, only({bind_move_right, bind_rotate_right, bind_drop}), 0, false},
        {"far moves, a half turn, soft drop", 0,
         [](Binding_Set& set) {
             // Far moves stand in for the single moves, the half turn for the quarter turn and
             // soft drop for the drop; all four are left bound, so the set can be played.
             set.bindings[bind_move_far_left] = InputEvent::from_key(SDLK_LEFT);
             set.bindings[bind_move_far_right] = InputEvent::from_key(SDLK_RIGHT);
             set.bindings[bind_rotate_z_180] = InputEvent::from_key(SDLK_UP);
             only({bind_move_far_left, bind_move_far_right, bind_rotate_z_180, bind_move_down})(set);
         },
         0, true},
        {"a key with symbol 0 is none", 0,
         [](Binding_Set& set) {
             // A key binding whose symbol is 0 counts as no input, so the set lacks a drop.
             set.bindings[bind_drop].key.sym = 0;
             only({bind_move_left, bind_move_right, bind_rotate_right, bind_drop})(set);
         },
         0, false},
        {"mouse buttons", 0,
         [](Binding_Set& set) {
             // A mouse button counts as an input that exists even with no joystick open.
             set.bindings[bind_drop] = InputEvent::from_device(input_mouse_button_down, 1, 0);
             only({bind_move_left, bind_move_right, bind_rotate_right, bind_drop})(set);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = std::make_unique<Profiles_And_Settings>();
        // A copy of the set, so the edit never reaches the profile.
        Binding_Set set = multi_player_set(settings->current_profile(), c.layout);
        c.edit(set);
        EXPECT_EQ(can_play_with(set, c.joysticks), c.playable);
    }
}

TEST(Player_Layouts, AChosenRowMovesOnToWhatCanBePlayedAndTheOtherRowsPartFromIt)
{
    struct Case {
        const char* name;
        int players;
        int player;
        int32_t layout;
        int step;
        std::vector<int32_t> rows; // after the choice
        std::function<void(Player_Profile&)> prepare = [](Player_Profile&) {};
    };
    // A step of 1 or -1 passes over sets that cannot be played in that direction; landing on the
    // other row's set swaps the two rows.
    const Case cases[] = {
        {"the other row's set: the rows swap", 2, 0, 4, 1, {4, 5}},
        {"a set without keys, forward: the next that plays", 2, 1, 6, 1, {5, 7}},
        {"a set without keys, back: the one before, the other row's: they swap", 2, 1, 6, -1, {4, 5}},
        {"the joystick set with none open, back: on to Wii", 2, 0, 3, -1, {2, keypad_layout}},
        {"the first set without keys, back: round to the keypad", 2, 1, 0, -1, {5, keypad_layout},
         [](Player_Profile& p) { p.binding_sets[0] = p.binding_sets[12]; }},
        {"a set apart from the others stays", 3, 1, 7, 1, {5, 7, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = std::make_unique<Profiles_And_Settings>();
        Player_Profile& profile = settings->current_profile();
        profile.player_count = c.players;
        // One case copies set 12, which has no game keys, over set 0, so stepping back from 0
        // wraps round to the keypad.
        c.prepare(profile);
        // Parting first: it changes something only with three players, by giving the keypad to the
        // third row.
        ASSERT_EQ(part_multi_player_layouts(*settings, 0), c.players == 3) << "the keypad given to the third";
        Log_Capture log;
        choose_multi_player_layout(*settings, c.player, c.layout, c.step, 0);
        EXPECT_EQ(rows_of(profile, c.players), c.rows);
        // After a choice, no row is left without keys.
        EXPECT_EQ(row_without_keys_after_parting(*settings, 0), -1);
        EXPECT_FALSE(part_multi_player_layouts(*settings, 0)) << "the start changes nothing more";
        // Choosing a row never touches the single player's set, which stays at 1 in a fresh
        // profile.
        EXPECT_EQ(profile.current_binding_set_index, 1) << "the single player's set stays";
    }
}
