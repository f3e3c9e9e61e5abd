#pragma once
// The cube record: one unit cube of a piece, 64 of them stored inline in every piece.

#include <cstddef>
#include <cstdint>

struct Cube {
    uint8_t alive = 1;        // 0: to be removed
    uint8_t clearing = 0;     // 1 while vanishing after a clear
    uint32_t flags = 0;       // growth and clear flags given by the piece set
    uint32_t color = 0;       // colour table entry: 0 none, 1..7 pieces, 8 flash, 10..12 squares
    float x = 0.0f;           // offset from the piece origin in whole cells
    float y = 0.0f;
    float z = 0.0f;
    float scale = 1.0f;       // used by the drawing
    float clear_timer = 0.0f; // seconds left before a clearing cube dies
};

// Eight 32-bit words: an effect block is made from them.
static_assert(sizeof(Cube) == 32, "a cube record is eight words");
static_assert(offsetof(Cube, flags) == 4 && offsetof(Cube, color) == 8 && offsetof(Cube, x) == 12 &&
                  offsetof(Cube, scale) == 24 && offsetof(Cube, clear_timer) == 28,
              "cube record offsets");
