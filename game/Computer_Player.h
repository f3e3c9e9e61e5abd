#pragma once
// Computer_Player: the player that steers the pieces of the demonstration game behind the menus.
// At random moments it plans where the current piece should go (every rotation and column,
// dropped and rated by the placement measures), then turns and shifts the piece one step per
// decision, and finally drops it hard or lets it fall at the soft-drop speed.
//
// Per piece: unplanned -> (piece falling, well settled) planned -> one turn or shift per
// decision -> nothing pending and settled: dropped, unplanned again.

#include <cstdint>

class Piece;
class Piece_Base;
class Playfield;

// One per player, kept by the game driver. Only in memory.
struct Computer_Player {
    int32_t last_decision_time = 0; // clock milliseconds
    int32_t rotations_pending = 0;  // quarter turns clockwise about the depth axis still to do
    int32_t moves_pending = 0;      // single-column shifts still to do
    int32_t move_direction = 1;     // +1 or -1 along x
    float think_period = 0.5f;      // T: seconds between decisions lie in [0.4 T, T]
    uint8_t planned = 0;            // a plan exists for the current piece
};

// Called once per logic step for every player of a demonstration game, before the rules of the
// step, with the step's time (clock milliseconds). One draw from the playfield's generator (the
// game's) every call.
void computer_player_tick(Computer_Player& record, Piece& piece, Playfield& field, uint32_t now_ms);
// The seconds a piece takes to fall through the well plus the entry and lock delays: it sets
// the computer player's pace.
float computer_player_speed(const Playfield& field);
// Tries every rotation and column for the piece and stores the best in the record (rotations,
// moves and direction). The well is left exactly as it was: trial pieces never stay in it.
void computer_player_plan(Piece& piece, Computer_Player& record, Playfield& field);
// Carries out one pending turn or shift; false when nothing is pending.
bool computer_player_move(Computer_Player& record, Piece& piece, Playfield& field);
// The rating of a trial piece at its place, by the game mode's weights of the placement
// measures. The piece must be in the well's grid while it is rated (it counts its own cubes).
float evaluate_placement(const Playfield& field, const Piece_Base& piece);
