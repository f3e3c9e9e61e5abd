#pragma once
// Cube_Lookup: a scratch grid of cube pointers that maps the cubes of one piece by their offsets
// inside the piece (not by the piece's position). Used to find which neighbours of a cube belong
// to the same piece (splitting broken pieces, joined meshes). Users take their cubes out again
// before they return, so it is all null between uses.

#include <cstdint>
#include <vector>

#include "game/Well_Grid.h"

struct Cube;
class Piece_Base;

class Cube_Lookup {
public:
    int32_t extent_x = 0;
    int32_t extent_y = 0;
    int32_t extent_z = 0;
    std::vector<Cube*> cells; // index (z * extent_y + y) * extent_x + x

    Cube_Lookup(int32_t extent_x, int32_t extent_y, int32_t extent_z);

    // The lookup cell of a cube: per axis floor(offset + floor(extent / 2)). False when it lies
    // outside the extents (the cube cannot be stored).
    bool cell_of(const Cube& cube, Cell_Index& cell) const;
    bool contains(const Cell_Index& c) const
    {
        return c.x >= 0 && c.x < extent_x && c.y >= 0 && c.y < extent_y && c.z >= 0 && c.z < extent_z;
    }
    // The cube stored at a cell; null when empty or outside the extents.
    Cube* at(const Cell_Index& c) const;
    // Stores (or with null clears) a cell; a cell outside the extents is ignored.
    void set(const Cell_Index& c, Cube* cube);

    // Stores a pointer to each cube of the piece in its cell (cubes outside are skipped).
    void insert(Piece_Base& piece);
    // Clears the cells of the piece's cubes.
    void remove(const Piece_Base& piece);
    // True when no cell holds a cube.
    bool empty() const;
};

// The program's lookup, 50 x 50 x 50 cells, built on first use and never resized.
Cube_Lookup& cube_lookup();
void cube_lookup_insert(Piece_Base& piece);
void cube_lookup_remove(const Piece_Base& piece);
