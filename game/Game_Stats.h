#pragma once
// Game_Stats: the live score record of a running game, the score shown on screen (which climbs
// toward the score) and the live rank of the game among the stored results of its variant.

#include <cstdint>
#include <vector>

#include "game/Piece_Rate.h"
#include "game/Score_Record.h"

class Game_Stats {
public:
    Score_Record record;              // the live record
    float score_display_period = 0.1f; // seconds between two climbs of the displayed score
    float score_display_timer = 0.0f;
    uint32_t start_ticks = 0;         // the time of the reset, clock milliseconds
    Piece_Rate rates;                 // how fast pieces enter the well
    int32_t live_rank = 0;            // place among the stored records (0 = first)
    bool ranked = false;              // live_rank has been worked out since the reset
    Score_Record reference;           // the live record as it was at the last rank refresh
    int32_t displayed_score = 0;
    // The running game's goal, set at its start (reset leaves it). A race (400 cubes, level
    // 999, 5000 points) has no result until it reaches its goal: until then it ranks after
    // every stored record and its row shows the time so far.
    int32_t goal = goal_marathon;

    Game_Stats();

    // A fresh record, empty rate series, displayed score 0, not yet ranked (rank 0), the
    // reference's time at the largest value; now_ms is the time of the reset (clock milliseconds).
    void reset(uint32_t now_ms);
    // Moves the displayed score toward the score: by at most 10 points whenever the timer has
    // run below 0, which then restarts at the period.
    void update_displayed_score(float step_length);
    // Refreshes the live rank against the stored records of the variant (best first): the first
    // time after the reset, and then whenever the live record has improved since the last
    // refresh.
    void update_live_rank(const std::vector<Score_Record>& stored);
};

// The place of a live record of a game with the given goal among stored records of its variant
// (best first): after every stored record that beats it or ties with it (a race record by its
// time against the live time, others by the score), so 0 only when it beats the first, and
// stored.size() when it beats none. A race game that has not reached its goal beats none.
int32_t live_place(const Score_Record& live, int32_t goal, const std::vector<Score_Record>& stored);

// One row of the live ranking table.
struct Live_Ranking_Row {
    int32_t index;        // the row's rank - 1
    uint8_t live;         // 1: the running game (drawn in red)
    int32_t value;        // the time or the score the row is ranked by (a race game: its time)
    const char* name;
};

// The rows of the ranking table around the live rank: the running game's row in its place
// with at most ten stored records above it and ten below; the records it beats come after it,
// each one place lower. Empty when no record is stored.
std::vector<Live_Ranking_Row> live_ranking_rows(const Game_Stats& stats, const std::vector<Score_Record>& stored);
