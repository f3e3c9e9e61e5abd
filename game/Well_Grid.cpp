// The well's cell index: sizing, bounds and the floor rule of a cube's cell.
#include "game/Well_Grid.h"

#include <cmath>
#include <cstdlib>

#include "base/Log.h"

namespace {

int32_t checked_extent(int32_t value, const char* axis)
{
    if (value >= 0 && value <= Well_Grid::max_extent)
        return value;
    const int32_t fixed = value < 0 ? 0 : Well_Grid::max_extent;
    log_error("\nwell " + std::string(axis) + " " + std::to_string(value) + " out of range, using " +
              std::to_string(fixed));
    return fixed;
}

} // namespace

void Well_Grid::resize(int32_t width_, int32_t height_, int32_t depth_)
{
    width = checked_extent(width_, "width");
    height = checked_extent(height_, "height");
    depth = checked_extent(depth_, "depth");
    cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(depth),
                 Well_Cell{});
}

void Well_Grid::clear()
{
    for (Well_Cell& c : cells)
        c = Well_Cell{};
}

size_t Well_Grid::index(int32_t x, int32_t y, int32_t z) const
{
    if (!contains(x, y, z)) {
        log_error("\nwell cell outside the grid: " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                  std::to_string(z));
        std::abort();
    }
    return (static_cast<size_t>(z) * static_cast<size_t>(height) + static_cast<size_t>(y)) *
               static_cast<size_t>(width) +
           static_cast<size_t>(x);
}

Well_Cell& Well_Grid::cell(int32_t x, int32_t y, int32_t z)
{
    return cells[index(x, y, z)];
}

const Well_Cell& Well_Grid::cell(int32_t x, int32_t y, int32_t z) const
{
    return cells[index(x, y, z)];
}

int32_t Well_Grid::cell_coordinate(float v)
{
    // Far beyond every grid and the rows above it, yet safe to convert and to add small
    // offsets to.
    constexpr float far = 1.0e6f;
    if (!(v > -far && v < far))
        return v > 0.0f ? 1000000 : -1000000; // NaN compares false and lands below the floor
    return static_cast<int32_t>(std::floor(v));
}

Cell_Index Well_Grid::cell_of(const Vec3& p)
{
    return {cell_coordinate(p.x), cell_coordinate(p.y), cell_coordinate(p.z)};
}
