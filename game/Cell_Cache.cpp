// The per-step colour mirror of the well and its change list.
#include "game/Cell_Cache.h"

#include "base/Log.h"
#include "game/Cube.h"
#include "game/Game_Files.h"
#include "game/Replay.h"
#include "game/Well_Grid.h"

void Cell_Cache::resize(int32_t width_, int32_t height_, int32_t depth_)
{
    width = width_ > 0 ? width_ : 0;
    height = height_ > 0 ? height_ : 0;
    depth = depth_ > 0 ? depth_ : 0;
    width_byte = static_cast<uint8_t>(width);
    height_byte = static_cast<uint8_t>(height);
    depth_byte = static_cast<uint8_t>(depth);
    cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(depth),
                 Cell_Cache_Entry{});
    changes.clear();
    update_counter = 0;
}

void Cell_Cache::sync(const Well_Grid& grid)
{
    // The cache mirrors a grid of its own size; a grid of another size is walked only where
    // both exist.
    const int32_t w = grid.width < width ? grid.width : width;
    const int32_t h = grid.height < height ? grid.height : height;
    const int32_t d = grid.depth < depth ? grid.depth : depth;
    for (int32_t z = 0; z < d; ++z) {
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const Well_Cell& g = grid.cell(x, y, z);
                Cell_Cache_Entry& c = cells[(static_cast<size_t>(z) * height + y) * width + x];
                uint8_t color = 0;
                if (g.cube)
                    color = static_cast<uint8_t>(g.cube->color & 0xFFu);
                else if (c.color == 0)
                    continue;
                if (g.cube && color == c.color)
                    continue;
                c.x = static_cast<uint8_t>(x);
                c.y = static_cast<uint8_t>(y);
                c.z = static_cast<uint8_t>(z);
                c.color = color;
                c.zero = 0;
                c.counter = update_counter;
                changes.push_back(c);
            }
        }
    }
    ++update_counter;
}

bool Cell_Cache::save_changes(Game_Files& files) const
{
    if (changes.empty())
        return true;
    // A log that could not be written is reported like the replay, not skipped silently.
    if (!files.write(cell_log_file_name, cell_log_bytes(*this))) {
        log_error(std::string("\n could not write replay to: ") + cell_log_file_name);
        return false;
    }
    return true;
}
