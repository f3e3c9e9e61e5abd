#pragma once
// Piece: the piece a player steers, a Piece_Base followed by the control state that the player
// control reads and writes.

#include <cstdint>

#include "base/Vec3.h"
#include "game/Piece_Base.h"

class Playfield;

class Piece : public Piece_Base {
public:
    uint32_t countdown_counter = 20;  // lock resets left by rotation (20 after reset)
    float previous_lock_timer = 0.5f; // the lock timer of the previous step
    uint8_t lock_sound = 1;           // 1: the lock sound is still to be played
    uint8_t bump_sound = 0;           // set once the blocked sound played; cleared by a move
    uint32_t climb_counter = 0;       // climbs since the last successful sideways move
    uint32_t push_depth = 0;          // how many pieces in a row a move may push
    int32_t voice_sound = -1;         // sound entries played when the piece enters; -1 = none
    int32_t preview_sound = -1;
    uint8_t carry = 0;                // the gravity gun is held
    uint8_t may_climb = 0;            // the jump key is held
    float control_float1 = 0.0f;      // kept for the player control
    float control_float2 = 0.0f;
    Vec3 control_vector;

    // A Piece_Base (no draw: see Piece_Base()) with its control tail reset.
    Piece();

    // The control tail back to the values of a new piece.
    void reset_tail();
    // Stops the piece where it is (a dragged piece let go): lock sound pending, lock timer,
    // drop velocity and velocity 0.
    void stop();

    // The same as try_move_to.
    bool move_to(const Vec3& target, Playfield& field);
    // The player's move by whole cells (each component clamped to -1..1): carries the piece
    // held by the gravity gun along, pushes up to push_depth pieces, climbs when blocked and
    // allowed, and plays the blocked sound once until the next successful move.
    bool attempt_move(Playfield& field, float dx, float dy, float dz, int climbs);
};
