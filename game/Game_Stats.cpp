// The live record, the displayed score and the live rank.
#include "game/Game_Stats.h"

#include <algorithm>

Game_Stats::Game_Stats()
{
    // The constructor goes through reset with clock 0, so a new object starts in the same state as
    // one reset at time 0.
    reset(0);
}

void Game_Stats::reset(uint32_t now_ms)
{
    record.clear();
    score_display_period = 0.1f;
    score_display_timer = 0.0f;
    displayed_score = 0;
    live_rank = 0;
    ranked = false;
    start_ticks = now_ms;
    rates.reset();
    // The reference starts as a copy of the empty record. Its time is set to 2147483647, the
    // largest int32, so when the variant is a race, any finished live time counts as an
    // improvement in update_live_rank.
    reference = record;
    reference.time = 2147483647;
}

void Game_Stats::update_displayed_score(float step_length)
{
    // The timer counts down in double arithmetic, as count_down does. The displayed score climbs
    // only once the timer is below zero. Example: displayed 95 and score 100 give min(10, 5) = 5,
    // so the display shows 100 and the timer restarts at the period.
    if (score_display_timer >= 0.0f) {
        score_display_timer = static_cast<float>(score_display_timer - static_cast<double>(step_length));
    } else if (displayed_score < record.score) {
        displayed_score += std::min(10, record.score - displayed_score);
        score_display_timer = score_display_period;
    }
}

void Game_Stats::update_live_rank(const std::vector<Score_Record>& stored)
{
    const Score_Record& live = record;
    // A race game moves only once, when it reaches its goal.
    const bool improved = is_race_goal(goal) ? goal_reached(live, goal) != goal_reached(reference, goal)
                          : is_race_goal(reference.key.goal) ? reference.time > live.time
                                                             : reference.score < live.score;
    // After the first ranking, the scan of the stored list runs again only on an improvement, so
    // the rank stays as it was in between.
    if (ranked && !improved)
        return;
    reference = live;
    live_rank = live_place(reference, goal, stored);
    ranked = true;
}

int32_t live_place(const Score_Record& live, int32_t goal, const std::vector<Score_Record>& stored)
{
    const bool race = is_race_goal(goal);
    // An unfinished race beats nothing, so it takes the place after every stored record.
    if (race && !goal_reached(live, goal))
        return static_cast<int32_t>(stored.size());
    // A finished race is ranked by the time it took.
    const int32_t p = race ? live.time : live.projected_time();
    for (size_t i = 0; i < stored.size(); ++i) {
        const Score_Record& s = stored[i];
        // The first stored record that the live one beats gives the place. Ties do not count as
        // beaten, so the live record goes after them. Example: stored scores 500, 300, 300, 100
        // with a live score of 300 give place 3.
        const bool beaten = is_race_goal(s.key.goal) ? s.time > p : s.score < live.score;
        if (beaten)
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(stored.size());
}

std::vector<Live_Ranking_Row> live_ranking_rows(const Game_Stats& stats, const std::vector<Score_Record>& stored)
{
    std::vector<Live_Ranking_Row> rows;
    const int64_t n = static_cast<int64_t>(stored.size());
    if (n == 0)
        return rows;
    const int64_t place = stats.ranked ? stats.live_rank : live_place(stats.record, stats.goal, stored);
    // k is at most n, so the live row never lies past the end of the table.
    const int64_t k = std::min<int64_t>(place, n); // the list may have shrunk since the rank
    // The window runs from k-10 to k+10 and includes both ends, capped at 0 and n. Example: n = 5
    // and k = 2 give rows 0 to 5, which is six rows with the live one among them.
    for (int64_t i = std::max<int64_t>(k - 10, 0); i <= std::min(k + 10, n); ++i) {
        Live_Ranking_Row row{};
        row.index = static_cast<int32_t>(i);
        if (i == k) {
            row.live = 1;
            row.value = is_race_goal(stats.goal) ? stats.record.time : stats.record.rank_value();
            row.name = stats.record.name;
        } else {
            // Rows above k show stored[i]. Rows below k show stored[i-1], one place lower, because
            // the live row takes index k.
            const Score_Record& s = stored[static_cast<size_t>(i < k ? i : i - 1)];
            row.value = is_race_goal(s.key.goal) ? s.time : s.score;
            row.name = s.name;
        }
        rows.push_back(row);
    }
    return rows;
}
