#pragma once
// Player control in a game: the press and release handlers that turn input events into moves,
// rotations, drops and held modes of a player's piece, the player's rotation action, and the
// per-player state they keep (auto-repeat slots, axis latches, held bindings).
//
// Each player matches events against its own binding set (Playfield::binding_set of the piece's
// owner) and keeps its own state, so a key moves only the players whose set binds it. The game
// never writes the settings: axis latches and auto-repeat slots live here, not in the profile.
// The per-step part (update_player_piece) and the held inputs at spawn are Playfield members
// (Playfield.h), defined in Playfield_Control.cpp.

#include <cstdint>

#include <SDL_events.h>

#include "input/Binding_Set.h"
#include "settings/Player_Profile.h"
#include "game/Player_Input.h"

class Piece;
class Playfield;

// The auto-repeat slots, one per direction.
enum Repeat_Slot : int {
    repeat_left = 0,
    repeat_right = 1,
    repeat_fore = 2,
    repeat_back = 3,
    repeat_up = 4,
    repeat_down = 5,
    repeat_slot_count = 6,
};

struct Player_Control {
    // interval 0 = idle. Only left, right, fore and back repeat; up and down only start and stop.
    Auto_Repeat_Slot slots[repeat_slot_count] = {};
    // The latches of this player's axis bindings (the copies in the binding set stay untouched).
    uint8_t latches[binding_game_count] = {};
    // Key and mouse bindings pressed and not yet released, as the dispatched events tell. The
    // held inputs at spawn read this instead of the live device state, so that a game depends
    // only on the events it was given.
    uint8_t held[binding_game_count] = {};

    // Everything idle, nothing held, no latch.
    void reset() { *this = Player_Control(); }
    bool slot_running(int slot) const { return slots[slot].interval != 0.0f; }
    void stop_slot(int slot) { slots[slot] = Auto_Repeat_Slot{}; }
};

// A press (key down, mouse button down, joystick button down, axis outside the centre) of the
// player owning the piece.
void on_key_press(Playfield& field, const SDL_Event& event, Piece& piece);
// The matching release (key up, button up, axis back inside the centre).
void on_key_release(Playfield& field, const SDL_Event& event, Piece& piece);
// Hands the event to the press or release handler by its type; other types do nothing.
// Sets field.axis_held after an axis event.
void dispatch_player_event(Playfield& field, const SDL_Event& event, Piece& piece);
// Whether the event is a release for dispatch_player_event (key up, button up, axis centred).
bool is_release_event(const SDL_Event& event);

// Turns the player's piece (or, while the gravity gun holds one, the held piece) by a quarter
// turn in `direction` (+1, or -1 = clockwise) about axis 0 (x), 1 (y) or 2 (z), with kicks,
// the half-turn fallback, the sounds and the lock-reset countdown. The computer player turns
// its pieces through this too.
void rotate_piece(Playfield& field, Piece& piece, int direction, int axis);

// The player control as the game driver's input: each recorded event goes to the press and
// release handlers of the player's piece.
class Player_Control_Input : public Player_Input {
public:
    void dispatch_player_event(Playfield& field, uint32_t player, const SDL_Event& event) override;
};
