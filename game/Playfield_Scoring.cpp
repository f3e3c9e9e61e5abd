// The playfield's scoring and the course of a game: new pieces and the level, the end of a game,
// the scoring of clears and of squares.
#include <cmath>
#include <string>

#include "base/Shared_Helpers.h"
#include "game/Playfield.h"

bool Playfield::spawn_next_or_end(uint32_t player, uint32_t now_ms)
{
    // A new piece is never held by the mouse.
    mouse_play.hold = 0;
    // The level rises by one per spawned piece. Because this happens after spawn_piece, the new
    // piece was drawn with the previous level_counter.
    if (spawn_piece(static_cast<int32_t>(player))) {
        stats.rates.record_piece_rate(now_ms);
        piece_rate = stats.rates.smoothed_rate;
        Score_Record& r = stats.record;
        r.level += 1;
        level = static_cast<float>(r.level);
        r.level_integer = static_cast<int32_t>(std::trunc(level));
        level_counter = r.level;
        return true;
    }
    // A failed spawn ends the game: the integer level is frozen, topped_out is set and the replay
    // is saved.
    end_game();
    return false;
}

void Playfield::end_game()
{
    stats.record.level_integer = static_cast<int32_t>(std::trunc(level));
    topped_out = 1;
    replay.save(files());
}

void Playfield::score_clear()
{
    Score_Record& r = stats.record;
    const int32_t n = pending_clears;
    // The points gathered for this clear are multiplied by the number of pending clears: 3 clears
    // with 100 gathered points score 300.
    clear_points = clear_points * n;
    r.score += clear_points;
    r.cubes += clear_cube_count;
    // k clamps n into 1..clear_statistics_count, so n = 0 still counts in the first entry and
    // large n counts in the last.
    const int32_t k = n < 1 ? 1 : (n > clear_statistics_count ? clear_statistics_count : n);
    r.clear_statistics[k - 1].count += 1;
    r.clear_statistics[k - 1].points += clear_points;

    // Clears of 4, 5, 6 and 7 or more each pick the next praise sound, in order.
    if (n == 4)
        events().play_sound(sound_praise_first);
    else if (n == 5)
        events().play_sound(sound_praise_first + 1);
    else if (n == 6)
        events().play_sound(sound_praise_first + 2);
    else if (n >= 7)
        events().play_sound(sound_praise_first + 3);

    if (n > 0) {
        events().show_popup(to_string(n) + "x : +" + to_string(clear_points), Vec3(0.0f, 50.0f, 0.0f), nullptr,
                            20.0f);
        Sound_Request coins(sound_points);
        coins.gain = 0.5f;
        // The coin sound loops once per clear.
        coins.loops = n;
        events().play_sound(coins);
    }

    // Everything gathered for this clear is zeroed, so the next clear starts from nothing.
    clear_points = 0;
    clear_cube_count = 0;
    pending_clears = 0;
    settle_wait = 0.0f;
    clear_found = 0;
}

namespace {

struct Square_Kind {
    int32_t w, h;
    uint32_t mark;     // the colour the square's cubes take
    int32_t blocks;    // the deletion setting counts squares of up to this many blocks
    int32_t points;
    int32_t sound;
    const char* text;
    Score_Count Score_Record::*slot;
};

const Square_Kind square_kinds[] = {
    {4, 4, 10, 16, 128, sound_lines_first + 2, "Silver Cube: +", &Score_Record::squares_4x4},
    {4, 8, 11, 32, 512, sound_lines_first + 2, "Gold Cube: +", &Score_Record::squares_4x8},
    {8, 4, 11, 32, 512, sound_lines_first + 2, "Gold Cube: +", &Score_Record::squares_4x8},
    {8, 8, 12, 64, 2048, sound_lines_first + 3, "BIG GOLD Cube: +", &Score_Record::squares_8x8},
};

} // namespace

void Playfield::score_squares()
{
    // The smallest square (in blocks) that is deleted; 0 = squares stay.
    const int32_t v = game_profile.square_bonus;
    Score_Record& r = stats.record;
    int32_t gathered = 0;
    int32_t found = 0;
    bool examined = false;
    std::string text;
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            if (grid.depth < 1 || !grid.cell(x, y, 0).cube)
                continue;
            examined = true;
            for (const Square_Kind& kind : square_kinds) {
                // A kind is deleted when v is in 1..kind.blocks. With v = 32, 4x4 squares (16)
                // stay, while 4x8, 8x4 and 8x8 squares are deleted.
                const bool deleted = v >= 1 && v <= kind.blocks;
                if (!find_squares(x, y, kind.w, kind.h, kind.mark, deleted))
                    continue;
                Score_Count& slot = r.*kind.slot;
                slot.count += 1;
                // A kept square's points go to its statistic here. A deleted square's points are
                // counted toward the pending clear instead.
                if (!deleted)
                    slot.points += kind.points;
                gathered += kind.points;
                ++found;
                events().play_sound(kind.sound);
                if (!text.empty())
                    text += " ";
                text += kind.text + to_string(kind.points);
            }
        }
    }
    // When deletion is on and some cube was examined, the points join the pending clear, which
    // score_clear later multiplies. Otherwise they go straight to the score.
    if (v >= 1 && v <= 64 && examined) {
        clear_points += gathered;
        pending_clears += found;
        if (found > 9)
            clear_found = 1;
    } else {
        r.score += gathered;
    }
    if (!text.empty()) {
        // The popup is anchored right of the well's middle, and below it by half the grid height.
        const Vec3 where(static_cast<float>(grid.width * 0.5 + 1.0), static_cast<float>(-grid.height * 0.5), 0.0f);
        events().show_popup(text, Vec3(0.0f, 50.0f, 0.0f), &where, 20.0f);
    }
}
