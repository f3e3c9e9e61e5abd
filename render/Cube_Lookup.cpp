// The scratch grid that maps a piece's cubes by their offsets.
#include "render/Cube_Lookup.h"

#include <cmath>

#include "game/Cube.h"
#include "game/Piece_Base.h"

// Negative extents become 0, which gives an empty grid where cell_of always fails.
Cube_Lookup::Cube_Lookup(int32_t ex, int32_t ey, int32_t ez)
    : extent_x(ex > 0 ? ex : 0), extent_y(ey > 0 ? ey : 0), extent_z(ez > 0 ? ez : 0),
      cells(static_cast<size_t>(extent_x) * extent_y * extent_z, nullptr)
{
}

bool Cube_Lookup::cell_of(const Cube& cube, Cell_Index& cell) const
{
    // The half-extent shift puts offset 0 in the middle: an extent of 5 shifts by 2, so offsets -2
    // to 2 map to cells 0 to 4, and 3 falls outside.
    cell.x = Well_Grid::cell_coordinate(cube.x + std::floor(extent_x / 2.0f));
    cell.y = Well_Grid::cell_coordinate(cube.y + std::floor(extent_y / 2.0f));
    cell.z = Well_Grid::cell_coordinate(cube.z + std::floor(extent_z / 2.0f));
    return contains(cell);
}

const Cube* Cube_Lookup::at(const Cell_Index& c) const
{
    if (!contains(c))
        return nullptr;
    // x varies fastest, then y, then z, as in the cells layout.
    return cells[(static_cast<size_t>(c.z) * extent_y + c.y) * extent_x + c.x];
}

void Cube_Lookup::set(const Cell_Index& c, const Cube* cube)
{
    if (contains(c))
        cells[(static_cast<size_t>(c.z) * extent_y + c.y) * extent_x + c.x] = cube;
}

void Cube_Lookup::insert(const Piece_Base& piece)
{
    Cell_Index c;
    // Two cubes in one cell leave the later one stored.
    for (uint32_t i = 0; i < piece.cube_count; ++i)
        if (cell_of(piece.cubes[i], c))
            set(c, &piece.cubes[i]);
}

void Cube_Lookup::remove(const Piece_Base& piece)
{
    Cell_Index c;
    // The cells are cleared whatever they hold, even a cube stored by a different piece.
    for (uint32_t i = 0; i < piece.cube_count; ++i)
        if (cell_of(piece.cubes[i], c))
            set(c, nullptr);
}

bool Cube_Lookup::empty() const
{
    // Every cell is checked until the first non-null one.
    for (const Cube* c : cells)
        if (c)
            return false;
    return true;
}
