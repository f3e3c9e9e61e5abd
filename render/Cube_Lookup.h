#pragma once
// Cube_Lookup: a scratch grid of cube pointers that maps the cubes of one piece by their offsets
// inside the piece (not by the piece's position). Used to find which neighbours of a cube belong
// to the same piece (the joined meshes of the drawing). It only points at the cubes: filling it
// changes no piece. Users take their cubes out again before they return, so it is all null
// between uses.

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
    std::vector<const Cube*> cells; // index (z * extent_y + y) * extent_x + x

    Cube_Lookup(int32_t extent_x, int32_t extent_y, int32_t extent_z);

    // The lookup cell of a cube: per axis floor(offset + floor(extent / 2)). False when it lies
    // outside the extents (the cube cannot be stored).
    bool cell_of(const Cube& cube, Cell_Index& cell) const;
    bool contains(const Cell_Index& c) const
    {
        return c.x >= 0 && c.x < extent_x && c.y >= 0 && c.y < extent_y && c.z >= 0 && c.z < extent_z;
    }
    // The cube stored at a cell; null when empty or outside the extents.
    const Cube* at(const Cell_Index& c) const;
    // Stores (or with null clears) a cell; a cell outside the extents is ignored.
    void set(const Cell_Index& c, const Cube* cube);

    // Stores a pointer to each cube of the piece in its cell (cubes outside are skipped).
    void insert(const Piece_Base& piece);
    // Clears the cells of the piece's cubes.
    void remove(const Piece_Base& piece);
    // True when no cell holds a cube.
    bool empty() const;
};
