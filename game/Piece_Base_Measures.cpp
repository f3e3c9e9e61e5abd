// Placement measures: integer ratings of a piece at its position against a well grid, by which
// the computer player compares its candidate placements. A cell outside the grid never counts.
#include <cmath>
#include <limits>

#include "game/Piece_Base.h"

namespace {

// The integer part (toward zero) of a coordinate; far or broken values land far outside.
int32_t truncated(float v)
{
    // NaN, infinities and magnitudes of 1e9 or more fail this test; half of the int32 minimum lies
    // outside any grid and leaves room to add small neighbour offsets.
    if (!(std::fabs(v) < 1.0e9f))
        return std::numeric_limits<int32_t>::min() / 2;
    return static_cast<int32_t>(v);
}

Cell_Index truncated_cell(const Piece_Base& piece, const Cube& cube)
{
    return {truncated(cube.x + piece.position.x), truncated(cube.y + piece.position.y),
            truncated(cube.z + piece.position.z)};
}

bool occupied(const Well_Grid& grid, int32_t x, int32_t y, int32_t z)
{
    return grid.contains(x, y, z) && grid.cell(x, y, z).cube != nullptr;
}

} // namespace

int32_t Piece_Base::height_below(const Well_Grid& grid) const
{
    int32_t sum = 0;
    for (uint32_t i = 0; i < cube_count; ++i) {
        // Adds grid.height minus the cube's absolute y for each cube, truncating toward zero after
        // every addition: with height 20, position y 5.5 and cube y 0, the term 14.5 adds 14.
        const float v = static_cast<float>(sum) + (static_cast<float>(grid.height) - (position.y + cubes[i].y));
        sum = truncated(v);
    }
    return sum;
}

int32_t Piece_Base::count_colour_contacts(const Well_Grid& grid) const
{
    int32_t contacts = 0;
    for (uint32_t i = 0; i < cube_count; ++i) {
        const Cell_Index c = truncated_cell(*this, cubes[i]);
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                // Looks at the eight neighbours in the cube's own z layer; a cell outside the grid
                // or without a cube is skipped before its cube is read.
                if ((dx == 0 && dy == 0) || !occupied(grid, c.x + dx, c.y + dy, c.z))
                    continue;
                if (grid.cell(c.x + dx, c.y + dy, c.z).cube->color != cubes[i].color)
                    continue;
                // A same-coloured neighbour sharing an edge weighs 2, one touching only at a
                // corner weighs 1.
                contacts += (dx == 0 || dy == 0) ? 2 : 1;
            }
    }
    return contacts;
}

int32_t Piece_Base::count_contacts(const Well_Grid& grid) const
{
    int32_t contacts = 0;
    for (uint32_t i = 0; i < cube_count; ++i) {
        const Cell_Index c = truncated_cell(*this, cubes[i]);
        // A filled cell directly below weighs 4, a filled cell to the left or right 1 each: a cube
        // resting on the stack with one side neighbour adds 5.
        if (occupied(grid, c.x, c.y - 1, c.z))
            contacts += 4;
        if (occupied(grid, c.x - 1, c.y, c.z))
            contacts += 1;
        if (occupied(grid, c.x + 1, c.y, c.z))
            contacts += 1;
    }
    return contacts;
}

int32_t Piece_Base::count_full_rows(const Well_Grid& grid) const
{
    int32_t rows = 0;
    for (uint32_t i = 0; i < cube_count; ++i) {
        const int32_t y = truncated_cell(*this, cubes[i]).y;
        // Rows above or below the grid are skipped, and fullness is tested only in the z = 0
        // layer.
        if (!grid.contains(0, y, 0))
            continue;
        bool full = true;
        for (int32_t x = 0; x < grid.width && full; ++x)
            full = grid.cell(x, y, 0).cube != nullptr;
        // A row is counted once for every cube of the piece in it: a flat four-cube piece lying in
        // one full row adds 4.
        if (full)
            ++rows;
    }
    return rows;
}
