#pragma once
// "highscore.dat": a 12-byte header (CRC-32 of the record bytes, the file version as a 32-bit
// float, the count of records) followed by the records, each a Score_Record byte for byte,
// little-endian. The reader takes outside bytes and checks every one of them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/Score_Record.h"

constexpr uint32_t highscore_header_size = 12;
// The program's version 20090305 as a 32-bit float: it reads 20090304.0.
constexpr float highscore_file_version = static_cast<float>(20090305);
// The oldest file version whose records have today's layout.
constexpr float highscore_oldest_version = 20081026.0f;
// The largest file the list reads: 65536 records (162 MB; a record is a finished game, a
// downloaded online list adds a hundred). A larger file is kept aside before it is read.
constexpr uint64_t highscore_file_size_limit = highscore_header_size + (uint64_t{1} << 16) * sizeof(Score_Record);

// The CRC-32 of the records' bytes (0 for none).
uint32_t highscore_records_crc(const std::vector<Score_Record>& records);

// The file image of the records: header, then the records.
std::vector<uint8_t> highscore_file_image(const std::vector<Score_Record>& records);

// Reads a file image that is not empty and logs what it finds. True when it holds a good list:
// a version not older than the oldest, a size of exactly 12 + count x 2,476 bytes and a CRC
// that matches; `records` is then that list, with every name and comment ending in a zero byte
// within its field. False leaves `records` as it was.
bool read_highscore_file(const uint8_t* bytes, size_t size, std::vector<Score_Record>& records);
