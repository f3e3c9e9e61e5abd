#pragma once
// Cell_Cache: a compact copy of the colours in the well, brought up to date once per logic
// step. Its change list (one record per changed cell, in order) is the game's cell log.

#include <cstdint>
#include <vector>

class Game_Files;
class Well_Grid;

// One cached cell, and one record of the change list (the cell log file is these 12 bytes each).
struct Cell_Cache_Entry {
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t z = 0;
    uint8_t color = 0;    // 0 = empty, else the low byte of the cube's colour index
    uint32_t zero = 0;    // always 0
    uint32_t counter = 0; // the update counter at the last change
};
static_assert(sizeof(Cell_Cache_Entry) == 12, "a cell cache entry is 12 bytes");

class Cell_Cache {
public:
    uint32_t update_counter = 0; // raised by one at every sync
    std::vector<Cell_Cache_Entry> cells; // index (z * height + y) * width + x
    int32_t depth = 0;
    int32_t height = 0;
    int32_t width = 0;
    std::vector<Cell_Cache_Entry> changes; // every change of every sync, in order
    uint8_t width_byte = 0;
    uint8_t height_byte = 0;
    uint8_t depth_byte = 0;

    // Stores the extents, makes every cell zero, empties the change list and zeroes the counter.
    void resize(int32_t width, int32_t height, int32_t depth);
    // Walks every cell (z outer, then y, x inner) and records each cell whose colour changed.
    void sync(const Well_Grid& grid);
    // Writes the change list as the cell log "qm_last_replay.replay"; nothing when the list is
    // empty. False, after a log line, when the file cannot be written.
    bool save_changes(Game_Files& files) const;
};
