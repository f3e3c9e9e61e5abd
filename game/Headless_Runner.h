#pragma once
// The headless runner: plays one player's game to its end with no window, sound or real time.
// The game is fixed by a seed, a game profile, a binding set, a player count and a list of timed
// input events; the clock advances exactly 0.02 s per step. It returns the score record, the
// bytes of the two replay files and the cell log. Tests and benchmarks use it.

#include <cstdint>
#include <functional>
#include <vector>

#include <SDL_events.h>

#include "input/Binding_Set.h"
#include "settings/Game_Profile.h"
#include "game/Score_Record.h"

class Game_Driver;
class Game_Events;
class Player_Input;
struct Letter_Font;

// An input event and the replay tick in which it arrives.
struct Timed_Event {
    uint32_t tick = 0;
    SDL_Event event{};
};

struct Headless_Game {
    int32_t seed = 1;             // 1 to 10,000
    Game_Profile rules{};
    Binding_Set bindings{};       // every player's binding set
    int32_t players = 1;          // 1 to 3
    std::vector<Timed_Event> events; // in tick order
    uint32_t max_steps = 5000000; // the run stops here when the game has not ended
    // Who moves the pieces on the events; null: the player control with the binding set.
    Player_Input* input = nullptr;
    // The letter pieces' font; null: letters without cubes.
    const Letter_Font* letter_font = nullptr;
    // Where sounds, popups and the like go; null: nowhere.
    Game_Events* game_events = nullptr;
    // Called before each step with the driver; it may add events for this step (a scripted
    // player). They are recorded and dispatched like the listed ones.
    std::function<void(Game_Driver& driver, std::vector<SDL_Event>& events)> live_input;
    // Called after each step (benchmarks time the steps, tests look at the well).
    std::function<void(Game_Driver& driver)> after_step;
};

struct Headless_Result {
    Score_Record record;
    std::vector<uint8_t> replay_file;   // "replay_last.dat" as the game wrote it; empty when not written
    std::vector<uint8_t> cell_log_file; // "qm_last_replay.replay" as the game wrote it; empty when not written
    std::vector<uint8_t> cell_log;      // the cell log image at the end of the run
    uint32_t steps = 0;                 // game steps run
    uint32_t ticks = 0;                 // the replay's tick counter at the end (steps of the rules)
    uint8_t finished = 0;               // the end of the game was handled within max_steps
};

// Plays the game on a driver of its own, whose generator starts from seed 1 and whose clock is 0
// when the game starts and moves 20 ms before each step.
Headless_Result run_headless_game(const Headless_Game& game);
