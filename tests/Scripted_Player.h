#pragma once
// A scripted player for whole games run headless: a few keys move the pieces (left, right,
// turn, drop and lock), and a simple bot presses them, putting each new piece where it rests
// lowest with the fewest holes. Deterministic: the bot draws from its own generator, never the
// game's. Also the headless games the bot plays, and games played again from their replay.

#include <cstdint>
#include <vector>

#include <SDL_events.h>

#include "game/Headless_Runner.h"
#include "game/Player_Input.h"
#include "base/Random.h"
#include "tests/Test_Events.h"

class Game_Driver;
struct Letter_Font;
struct Replay;

// The letter pieces' font from the program's own data (the built program's archive), loaded once.
const Letter_Font& program_letter_font();

// Key presses as moves: left and right arrows move, up turns, space hard-drops and locks.
class Scripted_Keys : public Player_Input {
public:
    void dispatch_player_event(Playfield& field, uint32_t player, const SDL_Event& event) override;
};

class Drop_Bot {
public:
    explicit Drop_Bot(uint32_t seed) : random_(seed) {}

    // The keys for this step: for each player whose piece is new, turns, moves and a drop.
    void keys(Game_Driver& driver, std::vector<SDL_Event>& out);

private:
    Random_Generator random_;
    std::vector<const void*> last_piece_;
    std::vector<int32_t> last_level_;
};

// A headless game of the mode's own rules, the first keyboard layout and the letter font.
Headless_Game game_of_mode(int mode, int32_t seed);

// A game the bot plays until the well is full.
struct Bot_Game {
    Scripted_Keys keys;
    Drop_Bot bot;
    Headless_Game game;

    Bot_Game(int mode, int32_t seed, uint32_t bot_seed);
    Bot_Game(const Bot_Game&) = delete;
    Bot_Game& operator=(const Bot_Game&) = delete;
};

// The replay's events at their ticks, to play its game again.
std::vector<Timed_Event> timed_events_of(const Replay& replay);

// A score record's bytes, to compare records whole.
std::vector<uint8_t> bytes_of(const Score_Record& record);
