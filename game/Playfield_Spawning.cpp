// The playfield's piece queues, the entry of a new piece into the well (with the end of the game
// when the well is full) and the mouse style's random start.
#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "game/Playfield.h"
#include "base/Random.h"

namespace {

// True when some cube of the piece lies outside the grid: above it, since walls and floor
// stop every move.
bool stands_out(const Piece_Base& piece, const Well_Grid& grid)
{
    for (uint32_t i = 0; i < piece.cube_count; ++i)
        if (!grid.contains(piece.cube_cell(piece.cubes[i])))
            return true;
    return false;
}

} // namespace

void Playfield::reset_pieces_and_clears()
{
    piece_queues.clear();
    letter_position = 0;
    topped_out = 0;
    last_clear_position = Vec3();
    effect_style = 0;
    settle_timer = 0.0f;
}

Piece_Queue& Playfield::add_piece_queue(int32_t player, uint32_t rotation_system)
{
    piece_queues.emplace_back(player, rotation_system, game_profile, letter_font, random_);
    return piece_queues.back();
}

void Playfield::play_piece_sounds(const Piece& piece)
{
    if (play_preview_sounds && piece.preview_sound >= 0)
        events().play_sound(piece.preview_sound);
    if (play_preview_voices && piece.voice_sound >= 0)
        events().play_sound(piece.voice_sound);
}

bool Playfield::spawn_piece(int32_t player)
{
    if (player < 0 || static_cast<size_t>(player) >= player_pieces.size() ||
        static_cast<size_t>(player) >= piece_queues.size()) {
        log_error("\nno piece slot or queue for player " + std::to_string(player));
        return false;
    }
    Piece& slot = player_pieces[static_cast<size_t>(player)];

    // The locked piece joins the landed pieces. A piece at rest with a cube above the grid
    // means the well has overflowed: the game ends as when a new piece does not fit.
    bool overflow = stands_out(slot, grid);
    remove_piece(slot);
    add_landed_piece(slot);
    for (const Piece_Base& p : landed_pieces)
        overflow = overflow || (p.is_ready() && stands_out(p, grid));
    if (overflow) {
        slot.cube_count = 0;
        slot.update_bounds();
        topped_out = 1;
        return false;
    }

    slot = piece_queues[static_cast<size_t>(player)].next_piece(level_counter, letter_position, random_);
    slot.drop_velocity = 0.0f;
    slot.acceleration = Vec3();
    slot.owner = static_cast<uint32_t>(player);
    play_piece_sounds(slot);
    const Binding_Set& set = binding_set(slot.owner);
    slot.lock_timer = std::min(lock_delay_cap, set.lock_delay);
    slot.entry_timer = std::min(entry_delay_cap, set.entry_delay);
    apply_environment();
    apply_gravity(slot);

    const size_t players = player_pieces.size();
    float x = static_cast<float>(grid.width / 2 - 1);
    if (players > 1)
        x = static_cast<float>(round_half_up((player + 1.0) * grid.width / (players + 1.0)) - 1.0);
    const float y = game_profile.overall_style == style_3d ? static_cast<float>(grid.height / 2) - slot.box_min.y
                                                           : static_cast<float>(grid.height) - slot.box_min.y;
    const float z = static_cast<float>(grid.depth - 1);

    bool fits = false;
    Vec3 at(x, y, z);
    if (game_profile.overall_style == style_mouse) {
        // A random place inside the well, a bounded number of times; then the usual search.
        constexpr int mouse_tries = 100;
        const float lo_x = -slot.box_min.x;
        const float hi_x = static_cast<float>(grid.width - 1) - slot.box_max.x;
        const float lo_y = -slot.box_min.y;
        const float hi_y = static_cast<float>(grid.height - 1) - slot.box_max.y;
        for (int i = 0; i < mouse_tries && !fits && hi_x >= lo_x && hi_y >= lo_y; ++i) {
            const double rx = random_.unit();
            const double ry = random_.unit();
            const Vec3 random_at(static_cast<float>(static_cast<int32_t>(lo_x + rx * (hi_x - lo_x))),
                                 static_cast<float>(static_cast<int32_t>(lo_y + ry * (hi_y - lo_y))), 0.0f);
            if (slot.can_move_to_vec(random_at, *this)) {
                at = random_at;
                fits = true;
            }
        }
    }
    // Sideways from the start column: x - k, then x + k.
    for (int32_t k = 0; !fits && k < std::max(grid.height, 1); ++k) {
        for (const float dx : {-static_cast<float>(k), static_cast<float>(k)}) {
            if (slot.can_move_to(x + dx, y, z, *this)) {
                at = Vec3(x + dx, y, z);
                fits = true;
                break;
            }
        }
    }
    if (!fits) {
        slot.cube_count = 0;
        slot.update_bounds();
        topped_out = 1;
        return false;
    }
    slot.position = at;
    place_piece(slot);
    // Keys still held from the last piece act on the new one at once.
    apply_held_inputs(slot);
    return true;
}

void Playfield::prefill_random(int32_t row_limit)
{
    if (piece_queues.empty())
        return;
    int placed = 0;
    for (int attempt = 0; attempt < 40 && placed < 10; ++attempt) {
        Piece piece = piece_queues[0].next_piece(level_counter, letter_position, random_);
        const double ry = random_.unit();
        const int32_t y = static_cast<int32_t>(ry * row_limit);
        const float lo = -piece.box_min.x;
        const float hi = static_cast<float>(grid.width - 1) - piece.box_max.x;
        const double rx = random_.unit();
        const int32_t x = static_cast<int32_t>(lo + rx * (hi - lo));
        const Vec3 at(static_cast<float>(x), static_cast<float>(y), 0.0f);
        if (!piece.can_move_to_vec(at, *this))
            continue;
        piece.position = piece.display_position = at;
        landed_pieces.push_back(piece);
        Piece_Base& landed = landed_pieces.back();
        landed.hard_drop(*this, false);
        place_piece(landed);
        ++placed;
    }
}
