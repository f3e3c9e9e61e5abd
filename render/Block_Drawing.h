#pragma once
// Drawing pieces with OpenGL: an object placed with its rotation and drawn in the profile's
// block style, a player's falling piece with its lock and entry bars and lock-delay flash, and
// the landing preview (ghost). The pieces are only read.

#include <cstdint>

#include "base/Vec3.h"

struct BLOCK_Object;
class Block_List_Cache;
struct Player_Profile;
class Piece_Base;
class Piece;
class Playfield;

// What every piece drawing reads besides the piece.
struct Block_Context {
    Player_Profile& profile;      // colour table (its alphas are written), style, bevel, border flag
    int32_t overall_style = 0;    // the running game's overall style (3: 3D)
    Block_List_Cache* lists = nullptr; // replays repeating meshes; null sends every mesh anew
};

// Places the object (display position, pivot, display angles) and draws its cubes in the style
// with the flash (0 for all but a player's falling piece). Lighting, texturing and depth test
// are on afterwards.
void draw_block_object(const Block_Context& context, const Piece_Base& object, int32_t style, float flash);
// The same inside push, translate by (x, y, z), pop (previews).
void draw_block_object_at(const Block_Context& context, const Piece_Base& object, float x, float y, float z);
// A player's falling piece: lock bar, entry bar, the lock-delay flash (lock_delay is the lock
// delay T the piece's lock timer starts from) and, when the profile asks for it, its border
// outline.
void draw_player_piece(const Block_Context& context, const Piece& piece, float lock_delay);
// An object of one cube, at rest, for drawing effect blocks with draw_block_object.
Piece_Base effect_block_object();
// One effect block as an object of its one cube at `at` (the cube's offsets in its old piece are
// not used), in the profile's block style with no flash. `object` is the scratch object that
// effect_block_object made.
void draw_effect_block(const Block_Context& context, Piece_Base& object, const BLOCK_Object& block, const Vec3& at);
// The landing preview of a player's piece (unless it is a piece without cubes), at half
// strength: a copy of the piece drawn where the piece would land.
void draw_ghost_piece(const Block_Context& context, const Piece& piece, const Playfield& field);
