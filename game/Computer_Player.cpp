// The computer player: decisions at random moments, the plan over every rotation and column,
// and the one-step moves that carry it out.
#include "game/Computer_Player.h"

#include <cmath>

#include "game/Logic_Step.h"
#include "game/Piece.h"
#include "game/Playfield_Control.h"
#include "game/Playfield.h"

namespace {

// Think periods stay between one logic step and 0.3 s (a broken speed gives the shortest).
float think_period_for(float speed)
{
    return std::fmin(std::fmax(speed * 0.05f, frame_time), 0.3f);
}

} // namespace

float computer_player_speed(const Playfield& field)
{
    const Vec3 u = field.up_axis();
    const Well_Grid& g = field.grid;
    const float span = u.x * static_cast<float>(g.width) + u.y * static_cast<float>(g.height) +
                       u.z * static_cast<float>(g.depth);
    return span / (std::fabs(field.drop_speed) + 0.000001f) + field.entry_delay_cap + field.lock_delay_cap;
}

float evaluate_placement(const Playfield& field, const Piece_Base& piece)
{
    const Well_Grid& g = field.grid;
    const float a = static_cast<float>(piece.count_colour_contacts(g));
    const float b = static_cast<float>(piece.count_contacts(g));
    const float c = static_cast<float>(piece.height_below(g));
    const float d = static_cast<float>(piece.count_full_rows(g));
    // The weights by game mode: colour modes value colour contacts, the others low and full rows.
    constexpr int32_t mode_colour_squares = 2;
    constexpr int32_t mode_fuse = 6;
    switch (field.game_mode) {
    case mode_colour_squares:
        return 2.0f * a + b + c;
    case mode_fuse:
        return 2.0f * a + c;
    default: {
        float v = b;
        if (field.game_profile.stride_length != 0)
            v += a;
        v += 5.0f * c;
        if (field.game_profile.delete_lines)
            v += 50.0f * d;
        return v;
    }
    }
}

// Every trial piece is a copy that lives only inside this function, so none may stay in the
// grid: the moves that bring a copy to a place also register it in the grid, and it is taken
// out again at once. The collision tests put a copy only into empty cells, so taking it out
// leaves those cells as they were. A copy that is out of the grid also cannot block the next
// one (the dropped copy starts where the turned copy stands).
void computer_player_plan(Piece& piece, Computer_Player& record, Playfield& field)
{
    // The trial drops must not count as hard landings of this step.
    const int32_t hard_landings = field.hard_landings;
    field.remove_piece(piece);

    float best = 0.0f;
    int32_t target_column = 0;
    int32_t best_rotations = 0;
    for (int32_t r = 0; r < 4; ++r) {
        Piece_Base turned = piece; // a copy: no new colour is drawn
        for (int32_t k = 0; k < r; ++k) {
            Rotation_Result result;
            turned.rotate_with_kicks(field, 2, -90.0f, 1.0f, 1.0f, 1.0f, result);
            field.remove_piece(turned);
        }
        for (int32_t x = 0; x < field.grid.width; ++x) {
            const Vec3 column(static_cast<float>(x), turned.position.y, turned.position.z);
            if (!turned.try_move_to(column, field))
                continue;
            field.remove_piece(turned);
            Piece_Base dropped = turned;
            dropped.hard_drop(field, false);
            // The measures count the piece's own cubes: it is in the grid while it is rated
            // (the drop registers it only when it changed cells).
            field.place_piece(dropped);
            const float score = evaluate_placement(field, dropped) -
                                std::fabs(piece.position.x - dropped.position.x) * 0.01f -
                                static_cast<float>(r) * 0.005f;
            field.remove_piece(dropped);
            if (score > best) {
                best = score;
                target_column = static_cast<int32_t>(std::trunc(dropped.position.x));
                best_rotations = r;
            }
        }
    }

    field.place_piece(piece);
    field.hard_landings = hard_landings;

    record.rotations_pending = best_rotations;
    const float offset = static_cast<float>(target_column) - piece.position.x;
    record.moves_pending = static_cast<int32_t>(std::trunc(std::fabs(offset)));
    if (record.moves_pending != 0)
        record.move_direction = static_cast<int32_t>(std::trunc(offset / static_cast<float>(record.moves_pending)));
}

bool computer_player_move(Computer_Player& record, Piece& piece, Playfield& field)
{
    if (record.rotations_pending == 0 && record.moves_pending == 0)
        return false;
    if (record.rotations_pending > 0) {
        --record.rotations_pending;
        rotate_piece(field, piece, -1, 2);
        return true;
    }
    if (record.moves_pending > 0) {
        --record.moves_pending;
        piece.test_move(static_cast<float>(record.move_direction), 0.0f, 0.0f, field, true, 0);
        return true;
    }
    return true;
}

void computer_player_tick(Computer_Player& record, Piece& piece, Playfield& field, uint32_t now_ms)
{
    // 1. A decision falls due after a random 0.4 T to T since the last one.
    const float t = record.think_period;
    const double r = field.random().unit();
    const double threshold = (r * (t - 0.4f * t) + 0.4f * t) * 1000.0;
    const uint32_t elapsed = now_ms - static_cast<uint32_t>(record.last_decision_time);
    if (static_cast<double>(elapsed) < threshold)
        return;

    // 2. The pace follows the time a piece needs.
    const float s = computer_player_speed(field);
    record.think_period = think_period_for(s);

    // 3. A falling piece in a settled well gets its plan.
    if (!record.planned && !piece.landed && field.settled) {
        computer_player_plan(piece, record, field);
        record.planned = 1;
    }

    // 4. Once the plan is carried out the piece drops: hard in a fast game, else soft.
    if (!computer_player_move(record, piece, field) && field.settled) {
        record.planned = 0;
        if (s <= 0.8f) {
            piece.hard_drop(field, true);
            record.last_decision_time = static_cast<int32_t>(now_ms);
            return;
        }
        piece.drop_velocity = -field.binding_set(piece.owner).soft_drop_speed;
    }

    record.last_decision_time = static_cast<int32_t>(now_ms);
}
