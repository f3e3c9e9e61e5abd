// The binding sets of the players of a game of two or three: the rows' defaults, and the parting
// of rows whose sets share an input or bind none, which changes no profile's single-player sets
// whichever slot the current profile sits in.
#include <gtest/gtest.h>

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

std::vector<int32_t> rows_of(const Player_Profile& profile, int players)
{
    std::vector<int32_t> rows;
    for (int p = 0; p < players; ++p)
        rows.push_back(multi_player_layout(profile, p));
    return rows;
}

bool same_bytes(const Player_Profile& a, const Player_Profile& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(Player_Layouts, OnePlayerPlaysTheCurrentSetAndSeveralTheirRows)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->current_profile_index = 1;
    Player_Profile& profile = settings->current_profile();
    profile.current_binding_set_index = 0;
    EXPECT_EQ(player_binding_set_index(*settings, 0), 0);
    set_player_binding_set_index(*settings, 0, 9);
    EXPECT_EQ(profile.current_binding_set_index, 9);

    profile.player_count = 3;
    EXPECT_EQ(rows_of(profile, 3), (std::vector<int32_t>{5, 4, 15})) << "the defaults";
    set_player_binding_set_index(*settings, 2, 7);
    set_player_binding_set_index(*settings, 1, 16); // no such set: ignored
    EXPECT_EQ(rows_of(profile, 3), (std::vector<int32_t>{5, 4, 7}));
    EXPECT_EQ(profile.current_binding_set_index, 9) << "a row of several players is not the single player's";
    EXPECT_EQ(profile.multi_player_layouts[2], 8) << "kept in the profile as the index plus 1";
    profile.set_defaults();
    EXPECT_EQ(rows_of(profile, 3), (std::vector<int32_t>{5, 4, 15})) << "a reset profile has the defaults again";
}

TEST(Player_Layouts, RowsThatShareAnInputOrBindNoneArePartedAtTheStartAndNoSingleSetChanges)
{
    struct Case {
        const char* name;
        int players;
        std::vector<int32_t> chosen; // the rows' choices before the start (-1: the default)
        std::function<void(Player_Profile&)> prepare;
        std::vector<int32_t> rows; // after the start
        bool changed;
        const char* log; // a line the parting writes ("" for none)
    };
    const auto keep = [](Player_Profile&) {};
    const Case cases[] = {
        {"defaults of two", 2, {-1, -1}, keep, {5, 4}, false, ""},
        {"defaults of three: the keypad for the third", 3, {-1, -1, -1}, keep, {5, 4, 15}, true, "keypad layout"},
        {"two rows on one set", 2, {1, 1}, keep, {5, 4}, true, "2Player-P2, 2Player-P1"},
        {"three rows on one set", 3, {4, 4, 4}, keep, {5, 4, 15}, true, "2Player-P2, 2Player-P1, custom 4"},
        {"sets that share the arrows", 2, {0, 1}, keep, {5, 4}, true, "each plays a set of their own"},
        {"a set without a game key", 2, {4, 6}, keep, {5, 4}, true, "each plays a set of their own"},
        {"sets apart stay", 2, {0, 3}, keep, {0, 3}, false, ""},
        {"three sets apart stay", 3, {5, 3, 4}, keep, {5, 3, 4}, false, ""},
        {"the third default is the single player's: not filled", 3, {-1, -1, -1},
         [](Player_Profile& p) { p.current_binding_set_index = 15; }, {5, 4, 3}, true, "2Player-P2, 2Player-P1, Joystick"},
        {"edited defaults that share: the first sets that fit", 2, {1, 1},
         [](Player_Profile& p) { p.binding_sets[5].bindings[bind_move_left] = InputEvent::from_key(SDLK_LEFT); }, {1, 3},
         true, "Expert, Joystick"},
        {"no set fits: the row stays, and the log says so", 2, {1, 1},
         [](Player_Profile& p) {
             for (Binding_Set& set : p.binding_sets)
                 set.bindings[bind_drop] = InputEvent::from_key(SDLK_x);
         },
         {1, 1}, false, "no binding set without shared keys is left for player 1"},
    };
    for (const Case& c : cases) {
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
            const auto before = std::make_unique<Profiles_And_Settings>(*settings);

            Log_Capture log;
            EXPECT_EQ(part_multi_player_layouts(*settings), c.changed);
            EXPECT_EQ(rows_of(profile, c.players), c.rows);
            if (*c.log) {
                EXPECT_NE(log.out.find(c.log), std::string::npos) << log.out;
            } else {
                EXPECT_EQ(log.out, "");
            }
            for (int p = 0; p < c.players; ++p) {
                for (int q = p + 1; q < c.players; ++q) {
                    const int32_t a = c.rows[static_cast<size_t>(p)], b = c.rows[static_cast<size_t>(q)];
                    if (a != b) {
                        EXPECT_FALSE(share_game_input(profile.binding_sets[a], profile.binding_sets[b]))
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

            EXPECT_FALSE(part_multi_player_layouts(*settings)) << "a second start changes nothing";
        }
    }
}

TEST(Player_Layouts, TheThirdPlayersKeypadSharesNothingWithTheTwoPlayerLayouts)
{
    auto settings = std::make_unique<Profiles_And_Settings>();
    Player_Profile& profile = settings->current_profile();
    profile.player_count = 3;
    ASSERT_TRUE(part_multi_player_layouts(*settings));
    const Binding_Set& keypad = profile.binding_sets[15];
    EXPECT_EQ(keypad.bindings[bind_move_left].key.sym, SDLK_KP4);
    EXPECT_EQ(keypad.bindings[bind_drop].key.sym, SDLK_KP0);
    for (int32_t set : {0, 1, 4, 5, 8, 9})
        EXPECT_FALSE(share_game_input(keypad, profile.binding_sets[set])) << "set " << set;
    // Its interface and camera keys are the set's own, as before.
    EXPECT_EQ(keypad.bindings[bind_pause].key.sym, SDLK_p);
}
