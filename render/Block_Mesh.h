#pragma once
// The meshes of cubes and pieces, built into a Vertex_Sink: the joined bevelled solid of an
// object's cubes (each cube's chamfers and faces vanish where a cube of the same object lies
// next to it), the line outline of that shape, boxes, cell outlines and the per-cube styles.
//
// Neighbour flags of a cube, true when that cell holds a cube of the same object, in this order:
//   0..5   the faces: -x, +x, -y, +y, -z, +z
//   6..9   the diagonals of its z layer: (-x -y), (-x +y), (+x +y), (+x -y)
//   10..13 the diagonals of its x layer: (-y +z), (+y +z), (+y -z), (-y -z)
// The solid reads all 14, the outline the first 10.
//
// Drawing a cube in colour entry i writes the wanted alpha into entry i of the profile's colour
// table and then gives that entry to the sink: the alpha stays in the table.

#include <array>
#include <cstdint>

#include "render/Vertex_Sink.h"

struct Cube;
struct Profile_Colors;
class Piece_Base;
class Cube_Lookup;

constexpr int solid_neighbour_count = 14;
constexpr int outline_neighbour_count = 10;
using Neighbours = std::array<bool, solid_neighbour_count>;

// Colour entry 8: the flash and outline colour.
constexpr int flash_color_entry = 8;

// The cube's drawn value: with its clearing (pulse) flag set (tanh(3 sin(30 t)) + 1) x size / 2,
// t its clear timer; else its size.
float pulse_size(const Cube& cube);

// Sets the alpha of the colour entry and hands the entry to the sink.
void set_entry_color(Vertex_Sink& sink, Profile_Colors& colors, int entry, float alpha);

// One cube of the joined solid at cell (x, y, z) with bevel b, as triangles (inside a
// triangle batch). A bevel of 0 gives the plain faces only.
void emit_joined_solid(Vertex_Sink& sink, Profile_Colors& colors, float x, float y, float z,
                       const Neighbours& neighbours, float bevel, int color_entry, float alpha);
// One cube of the joined outline, as line segments (inside a line batch), pushed outward by
// 0.005; only the first 10 neighbour flags are read.
void emit_joined_outline(Vertex_Sink& sink, Profile_Colors& colors, float x, float y, float z,
                         const Neighbours& neighbours, float bevel, float alpha);

// The six faces of a box with outward normals, wound counter-clockwise from outside (inside a
// quad batch).
void emit_box_quads(Vertex_Sink& sink, float x0, float y0, float z0, float x1, float y1, float z1);
// The twelve edges of the cell (x, y, z) as 16 vertices of one line strip.
void emit_cube_outline(Vertex_Sink& sink, float x, float y, float z);

// One cube in a per-cube style: 0 square outline, 1 flat square, 2 box, 3 bevelled cube,
// 4 and 5 sphere, 6 nothing, 7 a point. Colour entry 0 and styles from 8 up draw nothing.
void draw_styled_cube(Vertex_Sink& sink, Profile_Colors& colors, const Cube& cube, float x, float y, float z,
                      int style, int sphere_detail);

// The neighbour flags of the cube at a lookup cell: cells outside the lookup are empty.
Neighbours neighbours_in_lookup(const Cube_Lookup& lookup, int x, int y, int z);
// A cube's whole-number cell from its offsets (rounded, so that -0 or 0.9999 stay in place).
int cube_cell_coordinate(float offset);

// What the object's batch is drawn with.
struct Block_Style {
    int32_t style = 3;           // the profile's block style: 3 joined solid, 2 boxes, else outline
    float bevel = 0.15f;
    float flash = 0.0f;          // 0, or the lock-delay flash of a player's falling piece
    float alpha_factor = 1.0f;   // the object's scale, x 0.8 for a falling piece in the 3D style
};

// Step 3 of drawing an object: its cubes (entered in the lookup by the caller) as one batch of
// the style, without the placement.
void emit_block_object(Vertex_Sink& sink, Profile_Colors& colors, const Piece_Base& object,
                       const Cube_Lookup& lookup, const Block_Style& style);
