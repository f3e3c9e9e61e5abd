#pragma once
// Which binding set each player of a game on one computer plays with, as the start-game menu's
// player rows choose it, and the separation of players whose rows chose one set.

#include <cstdint>

struct Binding_Set;
struct InputEvent;
struct Profiles_And_Settings;

// The binding-set index that player p (0 to 2) plays with, a set of the current profile:
// player 0 the current profile's current index; player 1 or 2 the index stored in profile p,
// its second index in the 3D style. The start-game menu's row p shows and edits this field.
int32_t& player_binding_set_index(Profiles_And_Settings& settings, int player);

// Whether one input (key, mouse button, joystick axis direction or button) is bound to a game
// action in both sets.
bool share_game_input(const Binding_Set& a, const Binding_Set& b);
// Whether the input is bound to one of the set's game actions.
bool binds_as_game_input(const Binding_Set& set, const InputEvent& input);

// The game keys of a third player on one keyboard: the numeric keypad, which neither
// two-player layout uses. Interface and camera keys stay as they are.
void keypad_player_bindings(Binding_Set& set);

// Before a game of several players: when two of them would play on one binding set (every key
// would move both), each player's row is put on a set of their own that shares no game input
// with the others': "2Player-P1" for player 0, "2Player-P2" for player 1, and for player 2 a
// custom set with the keypad layout (an unused one is filled). True when a row changed.
bool separate_player_layouts(Profiles_And_Settings& settings);
