// The replay and the cell log: recording, the file images, writing and reading them back.
#include "game/Replay.h"

#include <cstring>

#include "base/Log.h"
#include "game/Game_Files.h"
#include "input/InputEvent.h"

namespace {

void put_u8(std::vector<uint8_t>& out, uint8_t v)
{
    out.push_back(v);
}

// Stores the value little-endian, low byte first: 0x01020304 is written as 04 03 02 01, whatever
// the host's byte order.
void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put_i32(std::vector<uint8_t>& out, int32_t v)
{
    put_u32(out, static_cast<uint32_t>(v));
}

// Copies the float's bit pattern into an integer rather than converting its value, so get_f32
// restores exactly the same float.
void put_f32(std::vector<uint8_t>& out, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    put_u32(out, bits);
}

// Reverses put_u32 byte for byte; the caller must make sure four bytes are readable at p.
uint32_t get_u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int32_t get_i32(const uint8_t* p)
{
    return static_cast<int32_t>(get_u32(p));
}

float get_f32(const uint8_t* p)
{
    const uint32_t bits = get_u32(p);
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof(v));
    return v;
}

// The 96-byte game profile, word by word in its field order.
void put_game_profile(std::vector<uint8_t>& out, const Game_Profile& g)
{
    // Fifteen words (60 bytes) and then three triples of floats (36 bytes) give the 96 bytes;
    // get_game_profile must read them in exactly this order.
    for (int32_t v : {g.width, g.height, g.depth, g.overall_style, g.goal, g.gravity_style, g.environment,
                      g.piece_set, g.start_level, g.colors, g.delete_lines, g.stride_length, g.fuse_size,
                      g.square_bonus, g.push_limit})
        put_i32(out, v);
    for (const float* v : {g.gravity_direction, g.camera_position, g.camera_angles})
        for (int i = 0; i < 3; ++i)
            put_f32(out, v[i]);
}

// Reads the 96 bytes that put_game_profile writes, in the same order; p must point at 96 readable
// bytes.
Game_Profile get_game_profile(const uint8_t* p)
{
    Game_Profile g{};
    for (int32_t* v : {&g.width, &g.height, &g.depth, &g.overall_style, &g.goal, &g.gravity_style, &g.environment,
                       &g.piece_set, &g.start_level, &g.colors, &g.delete_lines, &g.stride_length, &g.fuse_size,
                       &g.square_bonus, &g.push_limit}) {
        *v = get_i32(p);
        p += 4;
    }
    for (float* v : {g.gravity_direction, g.camera_position, g.camera_angles}) {
        for (int i = 0; i < 3; ++i) {
            v[i] = get_f32(p);
            p += 4;
        }
    }
    return g;
}

} // namespace

void Replay::record(const SDL_Event& event)
{
    if (event.type == 0)
        return;
    Replay_Event r{};
    // Every event that arrives within one logic step gets the same tick, so the events of one step
    // play back together.
    r.tick = tick_counter;
    stored_event_bytes(event, r.event);
    events.push_back(r);
}

std::vector<uint8_t> Replay::file_bytes() const
{
    std::vector<uint8_t> out;
    // 136 header bytes: version, seed and tick (12), the profile (96), the reserved bytes (24) and
    // the count (4); then 24 per event.
    out.reserve(replay_header_size + events.size() * replay_event_size);
    put_u32(out, version);
    put_i32(out, seed);
    put_u32(out, tick_counter);
    put_game_profile(out, rules);
    // These zero bytes put the event count at offset 132, where parse_replay reads it.
    out.insert(out.end(), 24, 0); // reserved
    put_u32(out, static_cast<uint32_t>(events.size()));
    for (const Replay_Event& e : events) {
        put_u32(out, e.tick);
        out.insert(out.end(), e.event, e.event + sizeof(e.event));
    }
    return out;
}

bool Replay::save(Game_Files& files) const
{
    // With no events, nothing is written and true is returned, so an existing file is left as it
    // was.
    if (events.empty())
        return true;
    if (!files.write(replay_file_name, file_bytes())) {
        log_error(std::string("\n could not write replay to: ") + replay_file_name);
        return false;
    }
    return true;
}

bool parse_replay(const std::vector<uint8_t>& bytes, Replay& out)
{
    if (bytes.size() < replay_header_size) {
        log_error("\nreplay too short: " + std::to_string(bytes.size()) + " bytes");
        return false;
    }
    const uint8_t* p = bytes.data();
    // The event count sits at offset 132, just after the reserved bytes.
    const uint32_t n = get_u32(p + 132);
    // Both tests must hold: 184 bytes give (184 - 136) / 24 = 2 with remainder 0 and match a count
    // of 2, while 185 bytes leave remainder 1 and are rejected. Dividing the size, rather than
    // multiplying the stored count, cannot overflow on a huge count.
    if ((bytes.size() - replay_header_size) / replay_event_size != n ||
        (bytes.size() - replay_header_size) % replay_event_size != 0) {
        log_error("\nreplay size does not match its " + std::to_string(n) + " events");
        return false;
    }
    // The replay is built in a local and moved into out only on success, so out is unchanged when
    // parsing fails.
    Replay r;
    r.version = get_u32(p);
    r.seed = get_i32(p + 4);
    r.tick_counter = get_u32(p + 8);
    r.rules = get_game_profile(p + 12);
    r.events.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        // The cast to size_t comes before the multiply, so the offset is computed in the wider
        // type.
        const uint8_t* e = p + replay_header_size + static_cast<size_t>(i) * replay_event_size;
        r.events[i].tick = get_u32(e);
        std::memcpy(r.events[i].event, e + 4, sizeof(r.events[i].event));
    }
    out = std::move(r);
    return true;
}

std::vector<uint8_t> cell_log_bytes(const Cell_Cache& cache)
{
    std::vector<uint8_t> out;
    out.reserve(cell_log_header_size + cache.changes.size() * cell_log_record_size);
    // The well size is stored as three single bytes; the byte fields are taken from the cache as
    // they are.
    put_u8(out, cache.width_byte);
    put_u8(out, cache.height_byte);
    put_u8(out, cache.depth_byte);
    for (const Cell_Cache_Entry& c : cache.changes) {
        put_u8(out, c.x);
        put_u8(out, c.y);
        put_u8(out, c.z);
        put_u8(out, c.color);
        // Four one-byte fields and two little-endian words make the 12-byte record that
        // parse_cell_log reads.
        put_u32(out, c.zero);
        put_u32(out, c.counter);
    }
    return out;
}

bool parse_cell_log(const std::vector<uint8_t>& bytes, Cell_Log& out)
{
    // 3 bytes hold an empty log and 27 bytes hold two records; 14 bytes leave a remainder of 11
    // and are rejected.
    if (bytes.size() < cell_log_header_size || (bytes.size() - cell_log_header_size) % cell_log_record_size != 0) {
        log_error("\ncell log is not 3 + 12 n bytes: " + std::to_string(bytes.size()));
        return false;
    }
    // Like parse_replay, the log is built in a local so that out is unchanged on failure.
    Cell_Log log;
    log.width = bytes[0];
    log.height = bytes[1];
    log.depth = bytes[2];
    const size_t n = (bytes.size() - cell_log_header_size) / cell_log_record_size;
    log.changes.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = bytes.data() + cell_log_header_size + i * cell_log_record_size;
        Cell_Cache_Entry& c = log.changes[i];
        c.x = p[0];
        c.y = p[1];
        c.z = p[2];
        c.color = p[3];
        c.zero = get_u32(p + 4);
        c.counter = get_u32(p + 8);
    }
    out = std::move(log);
    return true;
}
