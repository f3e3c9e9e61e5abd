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
    Score_Record reference;           // the live record as it was at the last rank refresh
    int32_t displayed_score = 0;

    Game_Stats();

    // A fresh record, empty rate series, displayed score 0, rank 0, the reference's time at the
    // largest value; now_ms is the time of the reset (clock milliseconds).
    void reset(uint32_t now_ms);
    // Moves the displayed score toward the score: by at most 10 points whenever the timer has
    // run below 0, which then restarts at the period.
    void update_displayed_score(float step_length);
    // Refreshes the live rank against the stored records of the variant (best first), when the
    // live record has improved since the last refresh.
    void update_live_rank(const std::vector<Score_Record>& stored);
};

// One row of the live ranking table.
struct Live_Ranking_Row {
    int32_t index;        // the row's rank - 1
    uint8_t live;         // 1: the running game (drawn in red)
    int32_t value;        // the time or the score the row is ranked by
    const char* name;
};

// The rows of the ranking table around the live rank: at most ten above and ten below it,
// the running game in its rank's row. Empty when no record is stored.
std::vector<Live_Ranking_Row> live_ranking_rows(const Game_Stats& stats, const std::vector<Score_Record>& stored);
