#pragma once
// Which binding set each player of a game on one computer plays with. One player plays the
// current profile's current set; a game of two or three players has rows of its own, kept in
// the current profile apart from its single-player set, and a start parts players whose sets
// share an input.

#include <cstdint>
#include <string>
#include <vector>

struct Binding_Set;
struct InputEvent;
struct Player_Profile;
struct Profiles_And_Settings;

constexpr int multi_player_rows = 3;
// The row value of the keypad layout that a game of several players gives a player for whom no
// binding set of the profile is left: the game's own, stored in no binding set.
constexpr int32_t keypad_layout = 16;
// The values a row of several players takes: the profile's sixteen sets and the keypad.
constexpr int32_t multi_player_layout_count = keypad_layout + 1;

// The binding set that row p (0 to 2) of a game of several players holds when the player has
// chosen none: "2Player-P2" (W A S D), "2Player-P1" (the arrows), and for the third player the
// last custom set, which the first start of three players gives the keypad layout while it
// binds no game input. Player p's piece is the p-th from the left.
int32_t default_multi_player_layout(int player);
// The value (a binding-set index 0 to 15, or the keypad) that row p holds in the profile: the
// player's choice, else the default.
int32_t multi_player_layout(const Player_Profile& profile, int player);
// Stores the row's choice (0 to 15 or the keypad; anything else is ignored).
void set_multi_player_layout(Player_Profile& profile, int player, int32_t layout);
// The binding set that a row's value stands for: the profile's set, or the game's keypad layout.
const Binding_Set& multi_player_set(const Player_Profile& profile, int32_t layout);
// The name of a row's value: the layout's name, or "Keypad".
const char* multi_player_layout_name(int32_t layout);
// The texts of the rows' values (the layouts' names or help texts, then the keypad's).
const std::vector<std::string>& multi_player_layout_names();
const std::vector<std::string>& multi_player_layout_help();

// The binding-set index of the current profile that player p plays with in the game the
// current profile sets up: its current index with one player, row p with several.
int32_t player_binding_set_index(const Profiles_And_Settings& settings, int player);
// Sets what player_binding_set_index reads (0 to 15; anything else is ignored).
void set_player_binding_set_index(Profiles_And_Settings& settings, int player, int32_t layout);

// Whether one input (key, mouse button, joystick axis direction or button) is bound to a game
// action in both sets.
bool share_game_input(const Binding_Set& a, const Binding_Set& b);
// Whether the input is bound to one of the set's game actions.
bool binds_as_game_input(const Binding_Set& set, const InputEvent& input);
// Whether a player can play with the set: it moves the piece left and right, turns it and drops
// it (or binds the single-button action, which does all three), each with an input that exists
// now: keys and mouse buttons always, a joystick's only while that joystick is open (the first
// `open_joysticks` devices).
bool can_play_with(const Binding_Set& set, int open_joysticks);

// The game keys of a third player on one keyboard: the numeric keypad, which neither
// two-player layout uses. Interface and camera keys stay as they are.
void keypad_player_bindings(Binding_Set& set);

// Before a game of several players of the current profile: when a row's set cannot be played
// (can_play_with), or two rows' sets share an input (one set in two rows included), the rows are
// parted, with a log line naming the sets: every row on its default when those are apart, else
// each row in turn on the first of its own set, its default, the keypad and the profile's sets
// that can be played and shares nothing with the rows before it. The third player's default set
// is given the keypad layout when it binds no game input and is not the profile's single-player
// set. Only the current profile's rows (and that one set) change; every profile's single-player
// indices stay. True when a row changed.
bool part_multi_player_layouts(Profiles_And_Settings& settings, int open_joysticks);
// A row of a game of several players chosen in the menu: the row takes the first value from
// `layout` on, `step` (1 or -1) at a time round the values, that can be played; a row whose set
// then shares an input with it (its own value included) takes the row's previous value, or is
// parted as at the start. With one player the current set is set as chosen.
void choose_multi_player_layout(Profiles_And_Settings& settings, int player, int32_t layout, int step,
                                int open_joysticks);
// The first row of the current profile's game of several players that, after the start's
// parting, cannot be played or shares an input with a row before it; -1 when every player will
// have keys of their own. Changes nothing and logs nothing.
int row_without_keys_after_parting(const Profiles_And_Settings& settings, int open_joysticks);
// The rows' names, ", " between them ("2Player-P2, 2Player-P1, Keypad").
std::string multi_player_rows_text(const Player_Profile& profile);
