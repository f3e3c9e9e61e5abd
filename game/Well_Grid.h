#pragma once
// Well_Grid and Well_Cell: the integer index of the well. For every cell it says which cube of
// which piece lies there and whether that cube is at rest. Pieces keep float positions; the grid
// only indexes the cells their cubes cover.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Value_Ranges.h"
#include "base/Vec3.h"

struct Cube;
class Piece_Base;

struct Well_Cell {
    uint32_t visit_mark = 0;      // set by flood fills while they run
    Cube* cube = nullptr;         // the cube that occupies the cell, null when empty
    Piece_Base* piece = nullptr;  // the piece that owns that cube, null when empty
    uint32_t solid = 0;           // 1: the cube is at rest and counts for clears
};

// Whole-cell coordinates of a cell (which may lie outside the grid).
struct Cell_Index {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    bool operator==(const Cell_Index& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Cell_Index& o) const { return !(*this == o); }
};

class Well_Grid {
public:
    // Largest extent per axis (as the settings allow): the scratch grids beside the well are
    // this wide.
    static constexpr int32_t max_extent = max_well_extent;

    // x from 0 at the left wall, y from 0 at the floor, z from 0 at the front; the cell (x, y, z)
    // is element (z * height + y) * width + x. Sized once per game, never reallocated during it.
    std::vector<Well_Cell> cells;
    int32_t depth = 0;
    int32_t height = 0;
    int32_t width = 0;

    // Sizes the grid to width * height * depth empty cells. An extent outside 0..max_extent
    // (a damaged setting) is brought to the nearer end, with a log line.
    void resize(int32_t width, int32_t height, int32_t depth);
    // Every cell empty (four zero words).
    void clear();

    bool contains(int32_t x, int32_t y, int32_t z) const
    {
        return x >= 0 && x < width && y >= 0 && y < height && z >= 0 && z < depth;
    }
    bool contains(const Cell_Index& c) const { return contains(c.x, c.y, c.z); }

    // The cell by reference. A cell outside the grid is a programming error: it is reported
    // and the program stops, never reading or writing past the array.
    Well_Cell& cell(int32_t x, int32_t y, int32_t z);
    const Well_Cell& cell(int32_t x, int32_t y, int32_t z) const;
    Well_Cell& cell(const Cell_Index& c) { return cell(c.x, c.y, c.z); }
    const Well_Cell& cell(const Cell_Index& c) const { return cell(c.x, c.y, c.z); }

    // The cell index along one axis of a point: the integer part toward minus infinity.
    // Points too far away for an int (or not a number) map to a coordinate far outside any grid.
    static int32_t cell_coordinate(float v);
    // The cell of a point: cell_coordinate on each axis.
    static Cell_Index cell_of(const Vec3& point);

private:
    size_t index(int32_t x, int32_t y, int32_t z) const;
};
