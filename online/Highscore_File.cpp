// Reading and writing the image of "highscore.dat".
#include "online/Highscore_File.h"

#include <cstring>
#include <map>
#include <string>

#include "base/Crc32.h"
#include "base/Log.h"
#include "base/Player_Notices.h"
#include "base/Shared_Helpers.h"

namespace {

const Crc32& crc_table()
{
    static const Crc32 table = [] {
        Crc32 t;
        t.build_table();
        return t;
    }();
    return table;
}

template <class T>
T field_at(const uint8_t* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <class T>
void put_field(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

const char* size_mismatch = "\nloading hscores failed: num entries != hscore file size";

} // namespace

uint32_t highscore_records_crc(const std::vector<Score_Record>& records)
{
    const uint64_t size = records.size() * uint64_t{sizeof(Score_Record)};
    return crc_table().checksum(static_cast<uint32_t>(size), reinterpret_cast<const uint8_t*>(records.data()));
}

std::vector<uint8_t> highscore_file_image(const std::vector<Score_Record>& records)
{
    const size_t record_bytes = records.size() * sizeof(Score_Record);
    std::vector<uint8_t> image(highscore_header_size + record_bytes, 0);
    put_field<uint32_t>(image, 0, highscore_records_crc(records));
    put_field<float>(image, 4, highscore_file_version);
    put_field<uint32_t>(image, 8, static_cast<uint32_t>(records.size()));
    if (record_bytes > 0)
        std::memcpy(image.data() + highscore_header_size, records.data(), record_bytes);
    return image;
}

bool read_highscore_file(const uint8_t* bytes, size_t size, std::vector<Score_Record>& records)
{
    // Shorter than its header: nothing in it can be trusted.
    if (size < highscore_header_size) {
        log_error(size_mismatch);
        return false;
    }
    const uint32_t crc = field_at<uint32_t>(bytes, 0);
    log_info("\ncrc:" + to_string(crc));

    // Also rejects a NaN.
    const float version = field_at<float>(bytes, 4);
    if (!(version >= highscore_oldest_version)) {
        log_error("\n WARNING: highscore - file version too old.\nmust reset highscores. sorry..");
        return false;
    }

    // The size must be exactly the header and the records; counted wide, so nothing wraps.
    const uint32_t count = field_at<uint32_t>(bytes, 8);
    if (uint64_t{size} != highscore_header_size + uint64_t{count} * sizeof(Score_Record)) {
        log_error(size_mismatch);
        return false;
    }
    if (count == 0) {
        records.clear();
        return true;
    }

    log_info("\nloading " + to_string(count) + " highscores:");
    std::vector<Score_Record> loaded(count);
    std::memcpy(static_cast<void*>(loaded.data()), bytes + highscore_header_size, count * sizeof(Score_Record));
    // Records whose bytes do not match the check value are not used: they would be shown and
    // uploaded as good.
    if (highscore_records_crc(loaded) != crc) {
        log_error("\nwarning: wrong crc for highscores..");
        return false;
    }
    // A name or comment without its end would make a reader run into the next field.
    for (Score_Record& r : loaded) {
        r.name[score_name_size - 1] = '\0';
        r.comment[score_comment_size - 1] = '\0';
    }
    records = std::move(loaded);
    log_info("\nHighscores loaded.");
    return true;
}

namespace {

std::string variant_of(const Score_Record& r)
{
    return std::string(reinterpret_cast<const char*>(&r.key), sizeof r.key);
}

// The index of the lowest-ranked own record, not yet dropped, of the variant with the most
// records left; SIZE_MAX when there is none that may go.
size_t lowest_record_of_biggest_variant(const std::vector<Score_Record>& records, const std::vector<uint8_t>& dropped,
                                        size_t keep)
{
    std::map<std::string, size_t> per_variant;
    for (size_t i = 0; i < records.size(); ++i)
        if (!dropped[i])
            ++per_variant[variant_of(records[i])];
    std::string biggest;
    size_t most = 0;
    for (const auto& v : per_variant)
        if (v.second > most) {
            most = v.second;
            biggest = v.first;
        }
    size_t lowest = SIZE_MAX;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i == keep || dropped[i] || records[i].online_marker != 0 || variant_of(records[i]) != biggest)
            continue;
        if (lowest == SIZE_MAX || !Score_Record::ranks_before(records[i], records[lowest]))
            lowest = i;
    }
    return lowest;
}

} // namespace

size_t fit_highscore_limit(std::vector<Score_Record>& records, size_t limit, bool own_records_may_go, size_t keep)
{
    if (records.size() <= limit)
        return 0;
    const size_t excess = records.size() - limit;
    std::vector<uint8_t> dropped(records.size(), 0);
    size_t online = 0;
    // The online entries stored first go first.
    for (size_t i = 0; i < records.size() && online < excess; ++i)
        if (i != keep && records[i].online_marker != 0) {
            dropped[i] = 1;
            ++online;
        }
    size_t own = 0;
    while (own_records_may_go && online + own < excess) {
        const size_t lowest = lowest_record_of_biggest_variant(records, dropped, keep);
        if (lowest == SIZE_MAX)
            break;
        dropped[lowest] = 1;
        ++own;
    }
    size_t to = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (!dropped[i])
            records[to++] = records[i];
    records.resize(to);
    log_error("\nhighscore list full (" + to_string(limit) + " records): " + to_string(online) +
              " online entries and " + to_string(own) + " own records dropped");
    // Entries of online lists come again with the next download; the player's own do not.
    if (own > 0)
        tell_player("The highscore list is full (" + to_string(limit) + " records): " + to_string(own) +
                    " of your lowest records of the variant with the most records made room for the new one.");
    return online + own;
}
