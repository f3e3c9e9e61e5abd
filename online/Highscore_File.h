#pragma once
// "highscore.dat": a 12-byte header (CRC-32 of the record bytes, the file version as a 32-bit
// float, the count of records) followed by the records, each a Score_Record byte for byte,
// little-endian. The reader takes outside bytes and checks every one of them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "settings/Game_Profile.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Score_Record.h"

constexpr uint32_t highscore_header_size = 12;
// The program's version 20090305 as a 32-bit float: it reads 20090304.0.
constexpr float highscore_file_version = static_cast<float>(20090305);
// The oldest file version whose records have today's layout.
constexpr float highscore_oldest_version = 20081026.0f;
// The records a real file holds: each game profile of each player profile is a variant with its
// own records and the downloaded online list of up to 100 entries; with 100 own records a
// variant on top, 4 x 12 x (100 + 100) = 9,600 records, a file of 23,769,612 bytes. The program
// never writes more; a larger file is kept aside before it is read.
constexpr uint32_t highscore_online_list_entries = 100;
constexpr uint32_t highscore_record_limit = profile_count * game_mode_count * 2 * highscore_online_list_entries;
constexpr uint64_t highscore_file_size_limit = highscore_header_size + uint64_t{highscore_record_limit} * sizeof(Score_Record);

// The CRC-32 of the records' bytes (0 for none).
uint32_t highscore_records_crc(const std::vector<Score_Record>& records);

// The file image of the records: header, then the records.
std::vector<uint8_t> highscore_file_image(const std::vector<Score_Record>& records);

// Reads a file image that is not empty and logs what it finds. True when it holds a good list:
// a version not older than the oldest, a size of exactly 12 + count x 2,476 bytes and a CRC
// that matches; `records` is then that list, with every name and comment ending in a zero byte
// within its field. False leaves `records` as it was.
bool read_highscore_file(const uint8_t* bytes, size_t size, std::vector<Score_Record>& records);

// Drops records until at most `limit` remain: first the entries of online lists, those stored
// first going first; then, when `own_records_may_go`, one at a time the lowest-ranked own record
// of the variant with the most records. The record at index `keep` (when below the count) is
// never dropped. Logs one line when something was dropped; returns how many records went.
size_t fit_highscore_limit(std::vector<Score_Record>& records, size_t limit, bool own_records_may_go,
                           size_t keep = SIZE_MAX);
