// The players' binding sets on one computer and their separation.
#include "settings/Player_Layouts.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "input/Binding_Set.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"

namespace {

constexpr int most_players = 3;
// The overall style whose player rows choose the second binding-set index (the 3D style).
constexpr int32_t style_3d = 3;
// The layouts made for two players on one keyboard, and the custom sets.
constexpr int32_t layout_two_player_1 = 4;
constexpr int32_t layout_two_player_2 = 5;
constexpr int32_t first_custom_layout = 12;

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

} // namespace

int32_t& player_binding_set_index(Profiles_And_Settings& settings, int player)
{
    Player_Profile& current = settings.current_profile();
    if (player <= 0)
        return current.current_binding_set_index;
    Player_Profile& row = settings.profiles[std::min(player, profile_count - 1)];
    return current.current_game_profile().overall_style == style_3d ? row.second_binding_set_index
                                                                     : row.current_binding_set_index;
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

bool separate_player_layouts(Profiles_And_Settings& settings)
{
    Player_Profile& profile = settings.current_profile();
    const int players = std::clamp(profile.player_count, 1, most_players);
    std::vector<int32_t*> rows;
    bool shared = false;
    for (int p = 0; p < players; ++p) {
        int32_t* row = &player_binding_set_index(settings, p);
        for (const int32_t* other : rows) {
            // A row that is the current profile's own field (that profile is also a row's) can
            // hold only one set: there is nothing to separate.
            if (other == row)
                return false;
            shared = shared || *other == *row;
        }
        rows.push_back(row);
    }
    if (!shared)
        return false;

    std::vector<int32_t> chosen;
    auto fits = [&](int32_t candidate) {
        const Binding_Set& set = profile.binding_sets[candidate];
        if (std::find(chosen.begin(), chosen.end(), candidate) != chosen.end() || !binds_game_input(set))
            return false;
        for (int32_t other : chosen)
            if (share_game_input(set, profile.binding_sets[other]))
                return false;
        return true;
    };
    for (int p = 0; p < players; ++p) {
        int32_t pick = -1;
        auto try_candidate = [&](int32_t c) {
            if (pick < 0 && fits(c))
                pick = c;
        };
        if (p == 0)
            try_candidate(layout_two_player_1);
        else if (p == 1)
            try_candidate(layout_two_player_2);
        else {
            // The third player: a custom set that fits, else an unused one given the keypad.
            for (int32_t c = first_custom_layout; c < binding_set_count; ++c)
                try_candidate(c);
            for (int32_t c = first_custom_layout; pick < 0 && c < binding_set_count; ++c)
                if (!binds_game_input(profile.binding_sets[c])) {
                    keypad_player_bindings(profile.binding_sets[c]);
                    try_candidate(c);
                }
        }
        for (int32_t c = 0; c < binding_set_count; ++c)
            try_candidate(c);
        if (pick < 0) {
            log_info("\nno binding set without shared keys is left for player " + std::to_string(p) +
                     ": the players keep their sets.");
            return false;
        }
        chosen.push_back(pick);
    }
    std::string names;
    for (int p = 0; p < players; ++p) {
        *rows[static_cast<size_t>(p)] = chosen[static_cast<size_t>(p)];
        const size_t set = static_cast<size_t>(chosen[static_cast<size_t>(p)]);
        names += std::string(p ? ", " : "") + option_tables().layout_names[set];
    }
    log_info("\nthe players shared one binding set; each has a set of their own now: " + names);
    return true;
}
