// The players' binding sets on one computer and their parting.
#include "settings/Player_Layouts.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/Log.h"
#include "input/Binding_Set.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"

namespace {

// The layouts made for two players on one keyboard, and the last custom set, in the order the
// players sit at the keyboard: W A S D on the left plays the left-hand piece, the arrows the
// next one, the keypad (the third player's) the right-hand one.
constexpr std::array<int32_t, multi_player_rows> default_rows = {5, 4, 15};

bool same_input(const InputEvent& a, const InputEvent& b)
{
    if (a.type == 0 || b.type == 0)
        return false;
    if (is_key_type(a.type) && is_key_type(b.type))
        return a.key.sym != 0 && a.key.sym == b.key.sym;
    if (is_mouse_type(a.type) && is_mouse_type(b.type))
        return a.mouse.device == b.mouse.device && a.mouse.button == b.mouse.button;
    if (a.type == input_joy_axis && b.type == input_joy_axis)
        return a.jaxis.device == b.jaxis.device && a.jaxis.axis == b.jaxis.axis &&
               (a.jaxis.value < 0) == (b.jaxis.value < 0);
    if (is_joy_button_type(a.type) && is_joy_button_type(b.type))
        return a.jbutton.device == b.jbutton.device && a.jbutton.button == b.jbutton.button;
    return false;
}

bool binds_game_input(const Binding_Set& set)
{
    for (int i = binding_game_first; i < binding_game_first + binding_game_count; ++i) {
        const InputEvent& b = set.bindings[i];
        if (b.type != 0 && !(is_key_type(b.type) && b.key.sym == 0))
            return true;
    }
    return false;
}

// Whether the set can join the chosen ones: it binds a game input, is none of them and shares
// no input with any of them.
bool fits_with(const Player_Profile& profile, int32_t candidate, const std::vector<int32_t>& chosen)
{
    const Binding_Set& set = profile.binding_sets[candidate];
    if (!binds_game_input(set) || std::find(chosen.begin(), chosen.end(), candidate) != chosen.end())
        return false;
    for (int32_t other : chosen)
        if (share_game_input(set, profile.binding_sets[other]))
            return false;
    return true;
}

bool apart(const Player_Profile& profile, const std::vector<int32_t>& rows)
{
    std::vector<int32_t> before;
    for (int32_t row : rows) {
        if (!fits_with(profile, row, before))
            return false;
        before.push_back(row);
    }
    return true;
}

// Each row in turn on its own set, its default or the first set that fits with the rows
// before it; a row for which nothing fits keeps its set.
std::vector<int32_t> first_fitting_sets(const Player_Profile& profile, const std::vector<int32_t>& rows)
{
    std::vector<int32_t> chosen;
    for (size_t p = 0; p < rows.size(); ++p) {
        std::vector<int32_t> candidates = {rows[p], default_rows[p]};
        for (int32_t c = 0; c < binding_set_count; ++c)
            candidates.push_back(c);
        const auto pick = std::find_if(candidates.begin(), candidates.end(),
                                       [&](int32_t c) { return fits_with(profile, c, chosen); });
        if (pick == candidates.end())
            log_info("\nno binding set without shared keys is left for player " + std::to_string(p) +
                     ": that player keeps " + option_tables().layout_names[static_cast<size_t>(rows[p])]);
        chosen.push_back(pick == candidates.end() ? rows[p] : *pick);
    }
    return chosen;
}

// The third player's default set gets the keypad while it binds no game input, unless the
// profile's single player plays it.
bool give_third_player_keypad(Player_Profile& profile)
{
    const int32_t third = default_rows[2];
    Binding_Set& set = profile.binding_sets[third];
    if (binds_game_input(set) || profile.current_binding_set_index == third || profile.second_binding_set_index == third)
        return false;
    keypad_player_bindings(set);
    log_info(std::string("\nthe third player's binding set \"") + option_tables().layout_names[third] +
             "\" has the keypad layout now");
    return true;
}

} // namespace

int32_t default_multi_player_layout(int player)
{
    return default_rows[static_cast<size_t>(std::clamp(player, 0, multi_player_rows - 1))];
}

int32_t multi_player_layout(const Player_Profile& profile, int player)
{
    const int row = std::clamp(player, 0, multi_player_rows - 1);
    const int stored = profile.multi_player_layouts[row];
    return stored >= 1 && stored <= binding_set_count ? stored - 1 : default_multi_player_layout(row);
}

void set_multi_player_layout(Player_Profile& profile, int player, int32_t layout)
{
    if (player < 0 || player >= multi_player_rows || layout < 0 || layout >= binding_set_count)
        return;
    profile.multi_player_layouts[player] = static_cast<uint8_t>(layout + 1);
}

int32_t player_binding_set_index(const Profiles_And_Settings& settings, int player)
{
    const Player_Profile& profile = settings.current_profile();
    if (profile.player_count < 2)
        return profile.current_binding_set_index;
    return multi_player_layout(profile, player);
}

void set_player_binding_set_index(Profiles_And_Settings& settings, int player, int32_t layout)
{
    Player_Profile& profile = settings.current_profile();
    if (profile.player_count >= 2)
        set_multi_player_layout(profile, player, layout);
    else if (player == 0 && layout >= 0 && layout < binding_set_count)
        profile.current_binding_set_index = layout;
}

bool binds_as_game_input(const Binding_Set& set, const InputEvent& input)
{
    for (int i = binding_game_first; i < binding_game_first + binding_game_count; ++i)
        if (same_input(set.bindings[i], input))
            return true;
    return false;
}

bool share_game_input(const Binding_Set& a, const Binding_Set& b)
{
    for (int i = binding_game_first; i < binding_game_first + binding_game_count; ++i)
        if (binds_as_game_input(b, a.bindings[i]))
            return true;
    return false;
}

void keypad_player_bindings(Binding_Set& set)
{
    for (int i = binding_game_first; i < binding_game_first + binding_game_count; ++i)
        set.bindings[i] = InputEvent::unbound();
    set.bindings[bind_move_left] = InputEvent::from_key(SDLK_KP4);
    set.bindings[bind_move_right] = InputEvent::from_key(SDLK_KP6);
    set.bindings[bind_move_down] = InputEvent::from_key(SDLK_KP5);
    set.bindings[bind_drop] = InputEvent::from_key(SDLK_KP0);
    set.bindings[bind_rotate_right] = InputEvent::from_key(SDLK_KP8);
    set.bindings[bind_gravity_gun] = InputEvent::from_key(SDLK_KP_PLUS);
    set.bindings[bind_push] = InputEvent::from_key(SDLK_KP_ENTER);
    set.drop_behaviour = 1;
}

bool part_multi_player_layouts(Profiles_And_Settings& settings)
{
    Player_Profile& profile = settings.current_profile();
    const int players = std::clamp(profile.player_count, 1, multi_player_rows);
    if (players < 2)
        return false;
    std::vector<int32_t> rows;
    for (int p = 0; p < players; ++p)
        rows.push_back(multi_player_layout(profile, p));
    if (apart(profile, rows))
        return false;

    const bool keypad = players == multi_player_rows && give_third_player_keypad(profile);
    std::vector<int32_t> chosen(default_rows.begin(), default_rows.begin() + players);
    if (!apart(profile, chosen))
        chosen = first_fitting_sets(profile, rows);
    std::string names;
    for (int p = 0; p < players; ++p) {
        const int32_t set = chosen[static_cast<size_t>(p)];
        if (set != rows[static_cast<size_t>(p)])
            set_multi_player_layout(profile, p, set);
        names += std::string(p ? ", " : "") + option_tables().layout_names[static_cast<size_t>(set)];
    }
    if (chosen == rows)
        return keypad;
    log_info("\nthe players' binding sets shared keys or bound none; each plays a set of their own now: " + names);
    return true;
}
