#pragma once
// Piece_Base: everything that lies or moves in the well is a piece of up to 64 unit cubes that
// share one float position and one motion state. Cube offsets are whole cells relative to the
// piece's origin; only the position is continuous. Landed pieces and the parts that cascades
// split off are kept as Piece_Base records; a player's piece is a Piece (Piece.h).
//
// The collision test, the moves built on it, the hard drop and rotation with kicks live here
// too; they read and write the well through the Playfield.

#include <cstdint>
#include <string>

#include "base/Vec3.h"
#include "game/Cube.h"
#include "game/Well_Grid.h"
#include "base/Random.h"

class Playfield;
struct Game_Profile;

constexpr int piece_max_cubes = 64;

// What a rotation with kicks reports: success and the kick offset used ((0, 0, 0) on failure).
struct Rotation_Result {
    uint8_t success = 0;
    Vec3 offset;
};

class Piece_Base {
public:
    float lock_timer = 0.0f;   // while above 0 the piece does not count as locked
    uint32_t cube_count = 0;   // 0..64
    Cube cubes[piece_max_cubes];
    Vec3 box_min;              // bounding box of the cube offsets
    Vec3 box_max;
    uint8_t changed = 0;       // set when cubes were removed
    uint8_t landed = 0;        // the last movement step was blocked; cleared by every move
    uint8_t has_dying_cubes = 0; // some cube is dead or clearing
    float entry_timer = 0.0f;  // while above 0 the movement step does not move the piece
    float drop_velocity = 0.0f; // constant speed along the up axis (negative = down)
    uint32_t owner = 0;        // index of the player that steers or steered the piece
    std::string name;
    int32_t color = 0;         // piece colour index, drawn by the game (0: not drawn)
    float scale = 1.0f;        // shrinks in the Black Hole environment
    Vec3 acceleration;
    Vec3 velocity;
    Vec3 display_position;     // where it is drawn; glides toward the position
    Vec3 position;
    Vec3 pivot;                // rotation pivot; (0.5, 0.5, 0.5) for the square piece only
    Vec3 display_angles;       // degrees; ease toward the target angles
    Vec3 target_angles;
    uint8_t moved = 0;         // set by every successful move

    // Fresh cubes, zero box, vectors and counters, empty name, colour 0. Takes no draw: pieces
    // built for drawing or planning leave the game's generator alone; the game's own pieces draw
    // their colour (draw_color) where the game makes them.
    Piece_Base();

    // Motion and state back to a new piece without cubes, with a new colour (draw_color).
    void reset(Random_Generator& random);
    // A new colour 1..7: one draw, 1 and 7 half as likely as the others.
    void draw_color(Random_Generator& random);
    // Box of the cube offsets; all zero for a piece without cubes.
    void update_bounds();
    // Drops the cubes that are no longer alive (the last cube fills each hole) and sets the
    // has-dying-cubes flag when a clearing cube remains.
    void remove_dead_cubes();
    // Moves the origin to the cell nearest the centre of mass of the cubes; with move_origin the
    // cubes stay where they are in the well (the position moves the other way).
    void recentre(bool move_origin);
    // Turns the cubes by whole quarter turns about axis 0 (x), 1 (y) or 2 (z) through the pivot.
    // The angle is in degrees; sine and cosine are rounded to whole numbers, so turns are exact.
    void rotate(int axis, float angle);
    // Appends a cube; false (and nothing changes) when the piece already holds 64.
    bool add_cube(const Cube& cube);

    // Locked and at rest: lock timer at or below 0, some cubes, landed, no dying cubes.
    bool is_ready() const;
    // True when the position is a whole cell on every axis.
    bool on_whole_cells() const;
    // A cube's position in the well (offset plus piece position) and its cell there.
    Vec3 cube_position(const Cube& cube) const;
    Cell_Index cube_cell(const Cube& cube) const;

    // The collision test: true when the piece may move by (dx, dy, dz). Another piece in the
    // way is pushed with the same displacement and depth - 1 (depth 0: no pushing). With apply
    // set the move is done, pushed pieces first; pushed pieces stay moved even when a later cube
    // of this piece fails, so callers test with apply off before they apply.
    bool test_move(float dx, float dy, float dz, Playfield& field, bool apply, int depth);
    // test_move with no pushing and nothing applied: whether the piece fits moved by
    // (dx, dy, dz). Its own cells count as empty, so it need not be taken out of the grid.
    bool fits_moved(float dx, float dy, float dz, const Playfield& field) const;
    // fits_moved toward an absolute target.
    bool can_move_to(float x, float y, float z, const Playfield& field) const;
    bool can_move_to_vec(const Vec3& target, const Playfield& field) const;
    // Moves to the target when it fits (no pushing); the drawing then glides from the old
    // position. True on success.
    bool try_move_to(const Vec3& target, Playfield& field);
    // Drops the piece in one logic step until it is blocked, and counts a hard landing.
    void hard_drop(Playfield& field, bool with_trail);
    // Rotates and tries the kick offsets in their fixed order (a sideways, b vertical; c only
    // scales a zero z, so kicks never move along z). On failure the piece is turned back.
    void rotate_with_kicks(Playfield& field, int axis, float angle, float a, float b, float c,
                           Rotation_Result& result);
    // Where the piece would come to rest falling along the gravity direction from its cell:
    // whole cells while they fit, then halving steps from 0.64 down to 0.01. The search is
    // bounded by the well's size; a zero or broken gravity direction gives the floored position.
    // Reads the well only: the piece's own cells count as empty (the landing preview).
    Vec3 landing_position(const Playfield& field) const;

    // Piece sets (Piece_Base_Building.cpp) ---------------------------------------------------
    // Cubes from shape text: layer by layer, each layer's rows from the top, a blank is empty;
    // offsets centred on floor(extent / 2), the top row highest. Cubes take the piece colour,
    // or with colour strides a random colour each (one draw per cube).
    void build_from_shape(const char* text, int width, int height, int depth, uint32_t flags,
                          const Game_Profile& rules, Random_Generator& random);
    // A random piece of n cubes grown cell by cell in the x-y plane (a request of 11..16 cubes
    // gives one cube fewer), at most max_neighbours occupied neighbours around each new cell,
    // at position (x, y, z). With flags bit 0 each cube draws its own colour of `colours`.
    void grow_random(int n, int max_neighbours, float x, float y, float z, uint32_t flags, int32_t colours,
                     Random_Generator& random);

    // Cascades (Piece_Base.cpp) --------------------------------------------------------------
    // Splits off the cubes that no longer touch the first cube (through faces) into `part`.
    // Both keep their cubes where they were in the well. True when a part came off.
    bool split_off(Piece_Base& part);

    // Placement measures (Piece_Base_Measures.cpp): the piece at its position against the grid;
    // a cube's cell is the truncation of its offset plus the position.
    // Sum of (grid height - cube y), truncated after each addition: low placements score high.
    int32_t height_below(const Well_Grid& grid) const;
    // Neighbours in the cube's layer holding a cube of the same colour: 2 for each side
    // neighbour, 1 for each diagonal one.
    int32_t count_colour_contacts(const Well_Grid& grid) const;
    // 4 when the cell below is occupied, 1 each for the cells to the left and right.
    int32_t count_contacts(const Well_Grid& grid) const;
    // Cubes whose row in layer 0 is full (each cube looked at separately).
    int32_t count_full_rows(const Well_Grid& grid) const;

private:
    // Motion and state of a new piece without cubes; the colour is left as it is.
    void clear_state();
};
