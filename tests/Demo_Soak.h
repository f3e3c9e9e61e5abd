#pragma once
// Demonstration games run headless for a long simulated time through the game's own step (which
// also ages the effects and particles, as in the window), on a clock that advances 0.02 s per
// step. It counts what lives in the game (pieces, effects, particles) over
// the run, the games that end and restart, and checks that the well's grid points only at live
// pieces, and that the computer player's plan leaves the grid as it found it.

#include <cstddef>
#include <cstdint>

struct Letter_Font;

// What lives in the game at one moment.
struct Demo_Census {
    size_t landed_pieces = 0;
    size_t pending_pieces = 0;
    size_t effects = 0;
    size_t effect_blocks = 0;
    size_t particles = 0;

    // The larger of each count.
    void take_peak(const Demo_Census& other);
};

struct Demo_Soak {
    int32_t mode = 0;           // the game profile (0 to 11)
    int32_t players = 1;        // 1 to 3 computer players
    uint32_t steps = 10000;
    int32_t seed = 1;           // the first game's seed
    int32_t goal = -1;          // the game profile's goal instead of the mode's own (-1: the mode's)
    const Letter_Font* letter_font = nullptr;
    // Every this many steps the plan is run for each player on a spare record and the grid is
    // compared with what it was before (0: never).
    uint32_t plan_check_interval = 0;
    // False: a player's game in which nobody presses a key, run until its end is handled.
    bool computer_players = true;
};

struct Demo_Soak_Result {
    uint32_t steps = 0;
    uint32_t games_ended = 0;      // games whose end was handled (the next one started)
    uint32_t topped_out = 0;       // of those, ended because the well was full
    uint32_t goals_met = 0;        // of those, ended by their goal
    int64_t lines = 0;             // lines cleared by all games, the last one (running) too
    uint32_t longest_game = 0;     // steps
    uint32_t success_sounds = 0;   // the end sound of a game that met its goal
    // Restarts that came before every landed piece of the ended game had gone (the end lets
    // the well settle and explode first).
    uint32_t early_restarts = 0;
    // Peaks of each quarter of the run: memory stays flat when the last is no larger than the
    // first ones.
    Demo_Census quarter_peaks[4];
    Demo_Census last;              // at the end of the run
    uint32_t cells_astray = 0;     // grid cells pointing at a piece or cube that is not live
    uint32_t plans_checked = 0;
    uint32_t plans_that_changed_the_grid = 0;
    // What the game asked of the window: a demonstration asks for no menus, no highscore entry
    // and writes no cell log.
    uint32_t menus_shown = 0;
    uint32_t highscores_pushed = 0;
    uint32_t cell_logs_written = 0;
    uint32_t non_demonstration_starts = 0;
};

Demo_Soak_Result run_demo_soak(const Demo_Soak& soak);
