#pragma once
// Tga_Picture: a TGA picture decoded from bytes (uncompressed or run-length, no palette) with no
// drawing library, so that the textures and the game's letter font are read by one reader.

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures larger than this are refused before any memory is taken: a damaged header cannot
// ask for gigabytes. Every picture decoder keeps to these limits.
constexpr int32_t picture_max_side = 16384;
constexpr size_t picture_max_bytes = size_t(256) << 20;

struct Tga_Picture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;        // depth / 8: 1, 2, 3 or 4
    std::vector<uint8_t> pixels; // rows in the file's order; red first for 24 and 32 bits
};

// Types 2 and 3 (true colour, grey) and their run-length forms 10 and 11, at 8, 16, 24 or 32
// bits. Every read and write is checked: a cut-short file, a run that passes the last pixel or a
// size beyond the limits fails, with one log line, instead of reading or writing outside a
// buffer. The picture is replaced only on success.
bool decode_tga(const uint8_t* data, size_t size, Tga_Picture& picture);
bool decode_tga(const std::vector<uint8_t>& bytes, Tga_Picture& picture);
