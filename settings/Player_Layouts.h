#pragma once
// Which binding set each player of a game on one computer plays with. One player plays the
// current profile's current set; a game of two or three players has rows of its own, kept in
// the current profile apart from its single-player set, and a start parts players whose sets
// share an input.

#include <cstdint>

struct Binding_Set;
struct InputEvent;
struct Player_Profile;
struct Profiles_And_Settings;

constexpr int multi_player_rows = 3;

// The binding set that row p (0 to 2) of a game of several players holds when the player has
// chosen none: "2Player-P2" (W A S D), "2Player-P1" (the arrows), and for the third player the
// last custom set, which the first start of three players gives the keypad layout while it
// binds no game input. Player p's piece is the p-th from the left.
int32_t default_multi_player_layout(int player);
// The binding-set index (0 to 15) that row p holds in the profile: the player's choice, else
// the default.
int32_t multi_player_layout(const Player_Profile& profile, int player);
// Stores the row's choice (0 to 15; anything else is ignored).
void set_multi_player_layout(Player_Profile& profile, int player, int32_t layout);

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

// The game keys of a third player on one keyboard: the numeric keypad, which neither
// two-player layout uses. Interface and camera keys stay as they are.
void keypad_player_bindings(Binding_Set& set);

// Before a game of several players of the current profile: when a row's set binds no game
// input, or two rows' sets share an input (one set in two rows included), the rows are parted,
// with a log line naming the sets: every row on its default when those are apart, else each
// row after the first on the first set that shares nothing with the rows before it. The third
// player's default set is given the keypad layout when it binds no game input and is not the
// profile's single-player set. Only the current profile's rows (and that one set) change; every
// profile's single-player indices stay. True when a row changed.
bool part_multi_player_layouts(Profiles_And_Settings& settings);
