#pragma once
// Replay: the seed, the rules and every timed input event of the current game, and the two
// files that retell a game: "replay_last.dat" (the Replay) and "qm_last_replay.replay" (the cell
// log of the Cell_Cache). Both are written field by field, little-endian.

#include <cstdint>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "settings/Game_Profile.h"
#include "game/Cell_Cache.h"

class Game_Files;

constexpr uint32_t replay_version = 20090305;
constexpr const char* replay_file_name = "replay_last.dat";
constexpr const char* cell_log_file_name = "qm_last_replay.replay";
constexpr size_t replay_header_size = 136;
constexpr size_t replay_event_size = 24;
constexpr size_t cell_log_header_size = 3;
constexpr size_t cell_log_record_size = 12;

// One input event with the tick in which it arrived; the event is the first 20 bytes of the
// SDL 1.2 event record (its first byte is the event type).
struct Replay_Event {
    uint32_t tick;
    uint8_t event[20];
};
static_assert(sizeof(Replay_Event) == replay_event_size, "a replay event is 24 bytes");

class Replay {
public:
    uint32_t version = 0;
    int32_t seed = 0;
    uint32_t tick_counter = 0;     // logic steps that the game step has run in this game
    Game_Profile rules{};          // the game profile, copied at the game start
    std::vector<Replay_Event> events;

    // Appends the event with the current tick; events of type 0 are not recorded.
    void record(const SDL_Event& event);

    // The file image: header, 24 reserved zero bytes, the count, the events (136 + 24 n bytes).
    std::vector<uint8_t> file_bytes() const;
    // Writes "replay_last.dat"; nothing is written when no event was recorded. False, after a
    // log line, when the file cannot be written.
    bool save(Game_Files& files) const;
};

// Reads a "replay_last.dat" image; false (with a log line) when its size or count is wrong.
bool parse_replay(const std::vector<uint8_t>& bytes, Replay& out);

// The cell log image: width, height and depth bytes, then the change records (3 + 12 n bytes).
std::vector<uint8_t> cell_log_bytes(const Cell_Cache& cache);

struct Cell_Log {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t depth = 0;
    std::vector<Cell_Cache_Entry> changes;
};

// Reads a "qm_last_replay.replay" image; false (with a log line) when it is not 3 + 12 n bytes.
bool parse_cell_log(const std::vector<uint8_t>& bytes, Cell_Log& out);
