// The players' binding sets on one computer and their parting.
#include "settings/Player_Layouts.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Log.h"
#include "input/Binding_Set.h"
#include "input/Default_Bindings.h"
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

// Whether the binding names an input that exists now.
bool usable(const InputEvent& b, int open_joysticks)
{
    if (is_key_type(b.type))
        return b.key.sym != 0;
    if (is_mouse_type(b.type))
        return true;
    if (b.type == input_joy_axis)
        return b.jaxis.device < open_joysticks;
    if (is_joy_button_type(b.type))
        return b.jbutton.device < open_joysticks;
    return false;
}

// The game's keypad layout: the two-player layout's timings with the keypad's keys.
Binding_Set make_keypad_set()
{
    Binding_Set set;
    default_bindings(set, default_rows[0]);
    keypad_player_bindings(set);
    return set;
}

// The binding sets that the rows' values stand for, the third player's default set seen with
// the keypad layout when the parting is to give it that, and the joysticks open.
struct Sets {
    const Player_Profile& profile;
    int open_joysticks = 0;
    bool third_keypad = false;

    const Binding_Set& operator()(int32_t layout) const
    {
        return multi_player_set(profile, third_keypad && layout == default_rows[2] ? keypad_layout : layout);
    }
};

// Whether the value can join the chosen ones: its set can be played, it is none of them and
// shares no input with any of them.
bool fits_with(const Sets& sets, int32_t candidate, const std::vector<int32_t>& chosen)
{
    const Binding_Set& set = sets(candidate);
    if (!can_play_with(set, sets.open_joysticks) || std::find(chosen.begin(), chosen.end(), candidate) != chosen.end())
        return false;
    for (int32_t other : chosen)
        if (share_game_input(set, sets(other)))
            return false;
    return true;
}

// The first row that does not fit with the rows before it; -1 when all are apart.
int first_clash(const Sets& sets, const std::vector<int32_t>& rows)
{
    std::vector<int32_t> before;
    for (int32_t row : rows) {
        if (!fits_with(sets, row, before))
            return static_cast<int>(before.size());
        before.push_back(row);
    }
    return -1;
}

bool apart(const Sets& sets, const std::vector<int32_t>& rows)
{
    return first_clash(sets, rows) < 0;
}

// Each row in the order given on a value of its own: the first of the row's own, the
// preferred one (-1: none), its default, the keypad and the profile's sets that fits with the
// rows placed before it; a row for which nothing fits keeps its value, with a log line.
std::vector<int32_t> first_fitting_sets(const Sets& sets, const std::vector<int32_t>& rows,
                                        const std::vector<size_t>& order, int32_t preferred, bool log)
{
    std::vector<int32_t> result = rows;
    std::vector<int32_t> chosen;
    for (size_t p : order) {
        std::vector<int32_t> candidates = {rows[p], preferred, default_rows[p], keypad_layout};
        for (int32_t c = 0; c < binding_set_count; ++c)
            candidates.push_back(c);
        const auto pick = std::find_if(candidates.begin(), candidates.end(),
                                       [&](int32_t c) { return c >= 0 && fits_with(sets, c, chosen); });
        if (pick != candidates.end())
            result[p] = *pick;
        else if (log)
            log_info("\nno binding set without shared keys is left for player " + std::to_string(p) +
                     ": that player keeps " + multi_player_layout_name(rows[p]));
        chosen.push_back(result[p]);
    }
    return result;
}

std::vector<size_t> rows_in_order(size_t count, size_t first)
{
    std::vector<size_t> order = {first};
    for (size_t p = 0; p < count; ++p)
        if (p != first)
            order.push_back(p);
    return order;
}

std::vector<int32_t> rows_of(const Player_Profile& profile, int players)
{
    std::vector<int32_t> rows;
    for (int p = 0; p < players; ++p)
        rows.push_back(multi_player_layout(profile, p));
    return rows;
}

int players_of(const Player_Profile& profile)
{
    return std::clamp(profile.player_count, 1, multi_player_rows);
}

// Stores the rows that differ from `before`; true when one did.
bool store_rows(Player_Profile& profile, const std::vector<int32_t>& rows, const std::vector<int32_t>& before)
{
    for (size_t p = 0; p < rows.size(); ++p)
        if (rows[p] != before[p])
            set_multi_player_layout(profile, static_cast<int>(p), rows[p]);
    return rows != before;
}

// Whether the third player's default set is to get the keypad: while it binds no game input,
// unless the profile's single player plays it.
bool third_set_takes_keypad(const Player_Profile& profile)
{
    const int32_t third = default_rows[2];
    return !binds_game_input(profile.binding_sets[third]) && profile.current_binding_set_index != third &&
           profile.second_binding_set_index != third;
}

// What the parting before a start does to the rows: every row on its default when those are
// apart, else each row in turn on the first value that fits (first_fitting_sets).
struct Parting {
    std::vector<int32_t> before, rows;
    bool third_keypad = false;
};

Parting plan_parting(const Player_Profile& profile, int open_joysticks, bool log)
{
    Parting plan;
    const int players = players_of(profile);
    plan.before = plan.rows = rows_of(profile, players);
    if (players < 2 || apart(Sets{profile, open_joysticks}, plan.rows))
        return plan;
    plan.third_keypad = players == multi_player_rows && third_set_takes_keypad(profile);
    const Sets sets{profile, open_joysticks, plan.third_keypad};
    const std::vector<int32_t> defaults(default_rows.begin(), default_rows.begin() + players);
    plan.rows = apart(sets, defaults) ? defaults
                                      : first_fitting_sets(sets, plan.before, rows_in_order(plan.before.size(), 0), -1, log);
    return plan;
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
    return stored >= 1 && stored <= multi_player_layout_count ? stored - 1 : default_multi_player_layout(row);
}

void set_multi_player_layout(Player_Profile& profile, int player, int32_t layout)
{
    if (player < 0 || player >= multi_player_rows || layout < 0 || layout >= multi_player_layout_count)
        return;
    profile.multi_player_layouts[player] = static_cast<uint8_t>(layout + 1);
}

const Binding_Set& multi_player_set(const Player_Profile& profile, int32_t layout)
{
    static const Binding_Set keypad = make_keypad_set();
    if (layout == keypad_layout)
        return keypad;
    return profile.binding_sets[std::clamp(layout, 0, binding_set_count - 1)];
}

const char* multi_player_layout_name(int32_t layout)
{
    if (layout == keypad_layout)
        return "Keypad";
    return option_tables().layout_names[static_cast<size_t>(std::clamp(layout, 0, binding_set_count - 1))];
}

const std::vector<std::string>& multi_player_layout_names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int32_t layout = 0; layout < multi_player_layout_count; ++layout)
            v.push_back(multi_player_layout_name(layout));
        return v;
    }();
    return names;
}

const std::vector<std::string>& multi_player_layout_help()
{
    static const std::vector<std::string> help = [] {
        const auto& tables = option_tables().layout_help;
        std::vector<std::string> v(tables.begin(), tables.end());
        v.push_back("Keypad:\nthe game's own keys for a player\nwhom no layout of the profile\nis left.");
        return v;
    }();
    return help;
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

bool can_play_with(const Binding_Set& set, int open_joysticks)
{
    const auto any = [&](std::initializer_list<int> records) {
        return std::any_of(records.begin(), records.end(),
                           [&](int r) { return usable(set.bindings[r], open_joysticks); });
    };
    if (any({bind_single_button}))
        return true;
    return any({bind_move_left, bind_move_far_left}) && any({bind_move_right, bind_move_far_right}) &&
           any({bind_rotate_right, bind_rotate_left, bind_rotate_y_cw, bind_rotate_y_ccw, bind_rotate_x_cw,
                bind_rotate_x_ccw, bind_rotate_z_180}) &&
           any({bind_move_down, bind_drop, bind_instant_drop});
}

bool part_multi_player_layouts(Profiles_And_Settings& settings, int open_joysticks)
{
    Player_Profile& profile = settings.current_profile();
    const Parting plan = plan_parting(profile, open_joysticks, true);
    if (plan.third_keypad) {
        const int32_t third = default_rows[2];
        keypad_player_bindings(profile.binding_sets[third]);
        log_info(std::string("\nthe third player's binding set \"") + option_tables().layout_names[third] +
                 "\" has the keypad layout now");
    }
    if (!store_rows(profile, plan.rows, plan.before))
        return plan.third_keypad;
    log_info("\nthe players' binding sets shared keys or could not be played; each plays a set of their own now: " +
             multi_player_rows_text(profile));
    return true;
}

void choose_multi_player_layout(Profiles_And_Settings& settings, int player, int32_t layout, int step,
                                int open_joysticks)
{
    Player_Profile& profile = settings.current_profile();
    const int players = players_of(profile);
    if (players < 2) {
        set_player_binding_set_index(settings, player, layout);
        return;
    }
    if (player < 0 || player >= players || layout < 0 || layout >= multi_player_layout_count)
        return;
    const std::vector<int32_t> before = rows_of(profile, players);
    std::vector<int32_t> rows = before;
    const Sets sets{profile, open_joysticks};
    const int32_t n = multi_player_layout_count;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t candidate = ((layout + (step < 0 ? -k : k)) % n + n) % n;
        if (can_play_with(multi_player_set(profile, candidate), open_joysticks)) {
            rows[static_cast<size_t>(player)] = candidate;
            break;
        }
    }
    if (!apart(sets, rows))
        rows = first_fitting_sets(sets, rows, rows_in_order(rows.size(), static_cast<size_t>(player)),
                                  before[static_cast<size_t>(player)], true);
    store_rows(profile, rows, before);
}

int row_without_keys_after_parting(const Profiles_And_Settings& settings, int open_joysticks)
{
    const Player_Profile& profile = settings.current_profile();
    const Parting plan = plan_parting(profile, open_joysticks, false);
    return plan.rows.size() < 2 ? -1 : first_clash(Sets{profile, open_joysticks, plan.third_keypad}, plan.rows);
}

std::string multi_player_rows_text(const Player_Profile& profile)
{
    std::string names;
    for (int p = 0; p < players_of(profile); ++p)
        names += std::string(p ? ", " : "") + multi_player_layout_name(multi_player_layout(profile, p));
    return names;
}
