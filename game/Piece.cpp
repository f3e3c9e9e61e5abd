// The player's piece: its control tail and the player's move attempt.
#include "game/Piece.h"

#include <algorithm>

#include "game/Game_Events.h"
#include "game/Playfield.h"

Piece::Piece()
{
    reset_tail();
}

void Piece::reset_tail()
{
    countdown_counter = 20;
    previous_lock_timer = 0.5f;
    lock_sound = 1;
    bump_sound = 0;
    climb_counter = 0;
    push_depth = 0;
    voice_sound = -1;
    preview_sound = -1;
    carry = 0;
    may_climb = 0;
    control_float1 = 0.0f;
    control_float2 = 0.0f;
    control_vector = Vec3();
}

void Piece::stop()
{
    lock_sound = 1;
    lock_timer = 0.0f;
    drop_velocity = 0.0f;
    velocity = Vec3();
}

bool Piece::move_to(const Vec3& target, Playfield& field)
{
    return try_move_to(target, field);
}

bool Piece::attempt_move(Playfield& field, float dx, float dy, float dz, int climbs)
{
    dx = std::clamp(dx, -1.0f, 1.0f);
    dy = std::clamp(dy, -1.0f, 1.0f);
    dz = std::clamp(dz, -1.0f, 1.0f);
    const int depth = static_cast<int>(std::min<uint32_t>(push_depth, 1u << 30));

    // The piece held by the gravity gun goes first, so that it is out of the way.
    Piece_Base* carried = field.find_piece_below_footprint(*this);
    if (carried && !carried->test_move(dx, dy, dz, field, true, 0))
        return false;

    if (test_move(dx, dy, dz, field, false, depth)) {
        test_move(dx, dy, dz, field, true, depth);
        bump_sound = 0;
        return true;
    }
    if (field.climb_step(*this, climbs)) {
        // The climb lifted the piece; now the sideways part, tested before it is applied so
        // that no pushed piece moves alone.
        if (test_move(dx, 0.0f, dz, field, false, depth) && test_move(dx, 0.0f, dz, field, true, depth))
            climb_counter = 0;
        return true;
    }
    // The carrier could not follow: the carried piece goes back where it was.
    if (carried)
        carried->test_move(-dx, -dy, -dz, field, true, 0);
    if (!bump_sound) {
        field.events().play_sound(sound_blocked);
        bump_sound = 1;
    }
    return false;
}
