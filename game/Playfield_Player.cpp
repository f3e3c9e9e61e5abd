// The per-step update of a player's piece: auto push, the gravity gun, the movement step, the
// lock timer and the auto-repeat moves of held direction keys.
#include <algorithm>
#include <cmath>

#include "game/Logic_Step.h"
#include "game/Playfield.h"

namespace {

// Auto-repeat slots that move the piece each repeat, with their directions.
struct Repeat_Direction {
    int slot;
    float dx, dy, dz;
};
const Repeat_Direction repeat_directions[] = {
    {0, -1.0f, 0.0f, 0.0f}, // left
    {1, 1.0f, 0.0f, 0.0f},  // right
    {2, 0.0f, 0.0f, 1.0f},  // fore
    {3, 0.0f, 0.0f, -1.0f}, // back
};

float count_down(float t)
{
    return static_cast<float>(t - logic_step);
}

} // namespace

void Playfield::update_player_piece(uint32_t player)
{
    if (player >= player_pieces.size() || player >= static_cast<uint32_t>(max_players))
        return;
    Piece& piece = player_pieces[player];
    const Binding_Set& set = binding_set(player);
    Auto_Repeat_Slot* slots = auto_repeat[player];

    if (set.auto_push)
        piece.push_depth = static_cast<uint32_t>(std::max(0, std::min(set.push_limit, game_profile.push_limit)));

    // The gravity gun pulls the piece below up until it reaches the player's piece, then
    // carries it along.
    if (Piece_Base* held = find_piece_below_footprint(piece)) {
        spawn_gun_beam(effects, piece, *held, billboards != 0);
        held->landed = 0;
        const float m = std::trunc(std::max({held->box_min.x, held->box_min.y, held->box_min.z, held->box_max.x,
                                             held->box_max.y, held->box_max.z}));
        const float d = (std::floor(piece.position.y) + piece.box_min.y) -
                        (std::floor(held->position.y) + held->box_max.y) - 2.0f;
        if (d <= m) {
            held->velocity = piece.velocity;
            held->drop_velocity = piece.drop_velocity;
        } else {
            const float g = std::clamp(gravity, 100.0f, 1000.0f);
            held->acceleration += up_axis() * g;
        }
    }

    move_piece_step(piece);

    if (!piece.landed) {
        piece.lock_timer = lock_delay_cap;
    } else {
        piece.previous_lock_timer = piece.lock_timer;
        piece.lock_timer = count_down(piece.lock_timer);
        if (piece.lock_timer <= 0.0f && piece.lock_sound) {
            events().play_sound(sound_lock);
            piece.lock_sound = 0;
        }
    }

    for (const Repeat_Direction& d : repeat_directions)
        if (slots[d.slot].interval != 0.0f)
            slots[d.slot].timer = count_down(slots[d.slot].timer);

    if (piece.lock_timer > 0.0f && piece.entry_timer <= 0.0f) {
        bool moved = false;
        for (const Repeat_Direction& d : repeat_directions) {
            Auto_Repeat_Slot& s = slots[d.slot];
            if (s.interval == 0.0f || s.timer > 0.0f)
                continue;
            s.timer = s.interval;
            // Auto-repeat never climbs.
            if (piece.attempt_move(*this, d.dx, d.dy, d.dz, 0))
                moved = true;
        }
        if (moved)
            events().play_sound(sound_move_repeat);
    }

    if (piece.entry_timer <= 0.0f)
        piece.previous_lock_timer = count_down(piece.previous_lock_timer);
}
