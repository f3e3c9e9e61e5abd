// Piece_Base: building a piece from a shape's text and growing one at random, cube by cube.
#include "game/Piece_Base.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Shared_Helpers.h"
#include "settings/Game_Profile.h"
#include "game/Piece_Queue.h"
#include "game/Well_Grid.h"

// Builds a piece's cubes in two ways: by reading a shape's text cell by cell, or by growing a
// random connected shape in one layer, one cube at a time from a scratch grid. Both set the cube
// offsets only and finish with update_bounds; the grown piece also resets its state, takes the
// given position and is recentred on its cubes.
void Piece_Base::build_from_shape(const char* text, int width, int height, int depth, uint32_t flags,
                                  const Game_Profile& rules, Random_Generator& random)
{
    const int cx = width / 2;
    const int cy = height / 2;
    const int cz = depth / 2;
    const size_t length = text ? std::char_traits<char>::length(text) : 0;
    cube_count = 0;
    for (int k = 0; k < depth; ++k)
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j) {
                // Layers, then rows, then columns. For example, width 3 and height 2 put layer 1,
                // row 0, column 2 at (1 * 2 + 0) * 3 + 2 = 8.
                const size_t at = (static_cast<size_t>(k) * height + i) * width + j;
                // Text shorter than the grid leaves the remaining cells empty, and null text gives
                // no cubes.
                if (at >= length || text[at] == ' ')
                    continue;
                Cube c;
                c.flags = flags;
                c.color = static_cast<uint32_t>(color);
                c.x = static_cast<float>(j - cx);
                // Row 0 is the highest. With height 3, cy is 1, so rows 0, 1 and 2 get y = 1, 0
                // and -1.
                c.y = static_cast<float>(height - cy - 1 - i);
                c.z = static_cast<float>(k - cz);
                if (rules.stride_length != 0)
                    c.color = static_cast<uint32_t>(random_piece_color(random, rules.colors));
                // Cubes past the 64th are dropped without notice.
                add_cube(c);
            }
    update_bounds();
}

void Piece_Base::grow_random(int n, int max_neighbours, float x, float y, float z, uint32_t flags, int32_t colours,
                             Random_Generator& random)
{
    const auto draw = [&random] { return random.unit(); };
    // reset already makes one colour draw before the draw below.
    reset(random);
    position = display_position = Vec3(x, y, z);
    n = std::clamp(n, 0, piece_max_cubes);
    constexpr int centre = 25; // the middle of a 50-cell scratch grid
    std::vector<Cell_Index> marked;
    const auto is_marked = [&marked](const Cell_Index& c) {
        return std::find(marked.begin(), marked.end(), c) != marked.end();
    };
    Cell_Index cell{centre, centre, centre};
    int32_t c = static_cast<int32_t>(1.0 + 6.0 * draw());
    color = c;
    // Each choice succeeds with a fair chance; the bound only guards against a generator that
    // never finds a free cell.
    constexpr int max_tries = 100000;
    int k = 0;
    // The second test ends growth one cube short for larger requests. For n = 12, k = 11 fails 11
    // < 10, so 11 cubes are grown; for n = 10, all 10 are grown.
    while (k < n && k < 10 * (n - k)) {
        if (flags & cube_flag_stride)
            c = static_cast<int32_t>(1.0 + draw() * (colours - 1));
        Cube cube;
        cube.flags = flags;
        cube.color = static_cast<uint32_t>(c);
        cube.x = static_cast<float>(cell.x);
        cube.y = static_cast<float>(cell.y);
        cube.z = static_cast<float>(cell.z);
        add_cube(cube);
        marked.push_back(cell);
        ++k;
        // The next cell: beside a random cube, free, and with few occupied neighbours.
        bool found = false;
        // Both loops share the tries counter, so the search for one cell takes at most max_tries
        // draws in total.
        for (int tries = 0; tries < max_tries && !found;) {
            Cell_Index next;
            bool free = false;
            while (!free && tries++ < max_tries) {
                const Cube& from = cubes[static_cast<size_t>(round_half_up(draw() * (cube_count - 1)))];
                // Directions 0 to 3 step along x or y only, so every cube keeps z = 25 and the
                // piece stays flat.
                const int direction = static_cast<int>(round_half_up(3.0 * draw()));
                next = {static_cast<int32_t>(from.x), static_cast<int32_t>(from.y), static_cast<int32_t>(from.z)};
                if (direction == 0)
                    ++next.x;
                else if (direction == 1)
                    --next.x;
                else if (direction == 2)
                    ++next.y;
                else
                    --next.y;
                free = !is_marked(next);
            }
            if (!free)
                break;
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && is_marked({next.x + dx, next.y + dy, next.z}))
                        ++neighbours;
            // Counts the eight neighbours in the layer. A cell that is too crowded costs a try and
            // another cell is picked.
            if (neighbours <= max_neighbours) {
                cell = next;
                found = true;
            }
        }
        if (!found)
            break;
    }
    for (uint32_t i = 0; i < cube_count; ++i) {
        // Moves the scratch coordinates around 0 before recentring. recentre(false) keeps the
        // position, so the cubes shift in the well.
        cubes[i].x -= centre;
        cubes[i].y -= centre;
        cubes[i].z -= centre;
    }
    recentre(false);
}
