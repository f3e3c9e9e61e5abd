// The playfield: grid maintenance, the passable rule above the well, gravity, the per-step
// movement of a piece, climbing, the gravity gun's search, the environments and the phases of
// the step that move pieces.
//
// Sections: the record and the grid; gravity and the movement step; climbing and carrying;
// environments; phases of the step.
#include "game/Playfield.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "settings/Player_Profile.h"
#include "game/Logic_Step.h"

// ---------------------------------------------------------------------------------------------
// The record and the grid

Playfield::Playfield(Random_Generator& random) : random_(random) {}

void Playfield::release()
{
    // shrink_to_fit gives back the cell memory, not just the entries.
    grid.cells.clear();
    grid.cells.shrink_to_fit();
    grid.width = grid.height = grid.depth = 0;
    landed_pieces.clear();
    pending_pieces.clear();
    player_pieces.clear();
    piece_queues.clear();
    log_info("\nplayfield-tiles free'd.");
}

void Playfield::resize_well(int32_t width, int32_t height, int32_t depth)
{
    // The cache takes the grid's sizes after the resize rather than the arguments.
    grid.resize(width, height, depth);
    cell_cache.resize(grid.width, grid.height, grid.depth);
}

void Playfield::use_profile_switches(const Player_Profile& profile)
{
    rotation_animation = profile.smooth_movement;
    billboards = profile.billboards;
    gun_turn_sound = profile.gravity_gun_rotation;
    play_preview_sounds = profile.preview_sound;
    play_preview_voices = profile.preview_voice;
}

const Binding_Set& Playfield::binding_set(uint32_t owner) const
{
    static const Binding_Set none{};
    // Owners beyond max_players or without a set use player 0's set, then a static default.
    if (owner < static_cast<uint32_t>(max_players) && binding_sets[owner])
        return *binding_sets[owner];
    return binding_sets[0] ? *binding_sets[0] : none;
}

Vec3 Playfield::up_axis() const
{
    return Vec3(game_profile.gravity_direction[0], game_profile.gravity_direction[1],
                game_profile.gravity_direction[2]);
}

bool Playfield::place_piece(Piece_Base& piece)
{
    // Cells become solid only for a piece that has landed, run out its lock time, has no dying
    // cubes and sits on whole cells.
    const bool piece_at_rest = piece.lock_timer <= 0.0f && piece.cube_count >= 1 && piece.landed &&
                               !piece.has_dying_cubes && piece.on_whole_cells();
    bool all_inside = true;
    for (uint32_t i = 0; i < piece.cube_count; ++i) {
        Cube& cube = piece.cubes[i];
        const Cell_Index c = piece.cube_cell(cube);
        // Cubes outside the grid are skipped but make the result false.
        if (!grid.contains(c)) {
            all_inside = false;
            continue;
        }
        Well_Cell& cell = grid.cell(c);
        cell.visit_mark = 0;
        // Overwrites any earlier entry, so among overlapping pieces the last one placed owns the
        // cell.
        cell.cube = &cube;
        cell.piece = &piece;
        cell.solid = (piece_at_rest && cube.alive && !cube.clearing) ? 1u : 0u;
    }
    return all_inside;
}

void Playfield::remove_piece(const Piece_Base& piece)
{
    for (uint32_t i = 0; i < piece.cube_count; ++i) {
        const Cell_Index c = piece.cube_cell(piece.cubes[i]);
        if (!grid.contains(c))
            continue;
        // Only this piece's own entries: a cell that another piece has taken over keeps it.
        Well_Cell& cell = grid.cell(c);
        if (cell.piece == &piece)
            cell = Well_Cell{};
    }
}

bool Playfield::cell_passable_outside(int32_t x, int32_t y, int32_t z) const
{
    // m, the largest well dimension, is the extra room allowed beyond the well along the up axis:
    // for a 10 × 20 × 1 well with y up, rows 0..39 count.
    const int32_t m = std::max(grid.depth, std::max(grid.height, grid.width));
    const Vec3 u = up_axis();
    // With a z component in the up axis, only the well extended by m along z passes; this check
    // comes before the y check.
    if (u.z != 0.0f) {
        const bool inside = y >= 0 && y < grid.height && x >= 0 && x < grid.width && z >= 0 &&
                            z < grid.depth + m;
        if (!inside)
            return false;
    }
    // Without a y component in the up axis, nothing more is checked.
    if (u.y == 0.0f)
        return true;
    return z >= 0 && z < grid.depth && x >= 0 && x < grid.width && y >= 0 && y < grid.height + m;
}

void Playfield::rebuild_grid()
{
    // Landed pieces go in first and player pieces after, so a player piece wins a shared cell.
    grid.clear();
    for (Piece_Base& p : landed_pieces)
        place_piece(p);
    for (Piece& p : player_pieces)
        place_piece(p);
    // Counted so that tidy_after_step can log frequent rebuilds.
    ++grid_rebuilds;
}

Piece_Base& Playfield::add_landed_piece(const Piece_Base& piece)
{
    landed_pieces.push_back(piece);
    Piece_Base& landed = landed_pieces.back();
    // Places the stored copy, so the grid points at the element in landed_pieces, not at the
    // argument.
    place_piece(landed);
    return landed;
}

// ---------------------------------------------------------------------------------------------
// Gravity and the movement step

void Playfield::apply_gravity(Piece_Base& piece)
{
    const Vec3 u = up_axis();
    // Acceleration builds up only without a constant drop speed; the velocity is replaced by the
    // drop speed in either case.
    if (drop_speed == 0.0f)
        piece.acceleration += u * gravity;
    piece.velocity = u * drop_speed;
}

namespace {

float sign_of(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Eases one display value toward its target by `step` per call, or takes it when close.
float ease(float display, float target, float step)
{
    // With display 0, target 1 and step 0.3 it returns 0.3; from 0.9 the gap is within the step
    // and it returns 1.
    const float e = target - display;
    if (std::fabs(e) <= step)
        return target;
    return display + sign_of(e) * step;
}

} // namespace

void Playfield::move_piece_step(Piece_Base& piece)
{
    // Clear timers: a clearing cube dies once its timer has run out.
    piece.has_dying_cubes = 0;
    // A clearing cube counts down its timer and dies once the timer is at or below zero; any dead
    // or clearing cube marks the piece.
    for (uint32_t i = 0; i < piece.cube_count; ++i) {
        Cube& c = piece.cubes[i];
        if (c.clearing) {
            if (c.clear_timer <= 0.0f) {
                c.clear_timer = 0.0f;
                c.alive = 0;
            } else {
                c.clear_timer = count_down(c.clear_timer);
            }
        }
        if (!c.alive || c.clearing)
            piece.has_dying_cubes = 1;
    }

    if (piece.entry_timer <= 0.0f)
        piece.entry_timer = 0.0f;
    else
        piece.entry_timer = count_down(piece.entry_timer);

    if (game_profile.environment == environment_black_hole && piece.landed)
        piece.scale = static_cast<float>(piece.scale - 0.2 * logic_step);

    const Vec3 start = piece.position;
    // Nothing moves while the entry timer runs.
    if (piece.entry_timer <= 0.0f) {
        const Vec3 u = up_axis();
        piece.acceleration += u * -gravity;
        piece.velocity += piece.acceleration * frame_time;
        const Vec3 full = (u * piece.drop_velocity + piece.velocity) * frame_time;
        Vec3 d = full;
        if (!finite(d)) {
            // A broken gravity (not a number, infinite) must not move the piece anywhere.
            piece.acceleration = Vec3();
            piece.velocity = Vec3();
            d = Vec3();
        }

        // Sub-steps of at most one cell per axis, so that no cell is skipped. Every path the
        // rules allow ends at a wall within the well and the rows above it; the bound only
        // stops a gravity direction that points nowhere.
        const int max_substeps = 4 * (grid.width + grid.height + grid.depth) + 256;
        bool blocked = false;
        for (int n = 0; (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) && n < max_substeps; ++n) {
            // Each sub-step moves at most one cell per axis: d = (0, −2.5, 0) goes −1, −1, −0.5,
            // and the first blocked sub-step stops the rest.
            const Vec3 c(std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f), std::clamp(d.z, -1.0f, 1.0f));
            if (!piece.test_move(c.x, c.y, c.z, *this, false, 0)) {
                blocked = true;
                break;
            }
            piece.position += c;
            // A free sub-step clears the landed flag; in this step only a blocked move sets it
            // again.
            piece.landed = 0;
            piece.moved = 1;
            d -= c;
        }

        if (blocked) {
            piece.velocity = Vec3();
            piece.drop_velocity = 0.0f;
            // Close in on the obstacle: steps from 0.64 cells, halved whenever one does not fit.
            const Vec3 s(sign_of(full.x), sign_of(full.y), sign_of(full.z));
            // Approaches the obstacle in the direction of the intended motion, with at most 256
            // tries, ending once the step falls below 0.01.
            float h = 0.64f;
            for (int tries = 0; h >= 0.01f && tries < 256; ++tries) {
                if (piece.can_move_to_vec(piece.position + s * h, *this))
                    piece.position += s * h;
                else
                    h /= 2.0f;
            }
            piece.display_position = piece.position;
            // Rounds down to hundredths, taken only if the piece fits there.
            const Vec3 hundredths(static_cast<float>(std::floor(piece.position.x * 100.0) * 0.01),
                                  static_cast<float>(std::floor(piece.position.y * 100.0) * 0.01),
                                  static_cast<float>(std::floor(piece.position.z * 100.0) * 0.01));
            if (piece.can_move_to_vec(hundredths, *this))
                piece.position = piece.display_position = hundredths;
            Vec3 snapped = piece.position;
            // An axis at most 0.1 above a whole number drops to it, so 3.07 becomes 3, when that
            // position fits.
            for (float* v : {&snapped.x, &snapped.y, &snapped.z})
                if (*v - std::floor(*v) < 0.1f)
                    *v = std::floor(*v);
            if (piece.can_move_to_vec(snapped, *this))
                piece.position = piece.display_position = snapped;
            piece.landed = 1;
        }
    }

    // Only the 3D style glides vertically in the drawing.
    if (game_profile.overall_style != style_3d)
        piece.display_position.y = piece.position.y;

    // remove_piece finds cells from the current position, so the old position is restored for it
    // before the piece is placed at the new one.
    if (Well_Grid::cell_of(piece.position) != Well_Grid::cell_of(start)) {
        const Vec3 now = piece.position;
        piece.position = start;
        remove_piece(piece);
        piece.position = now;
        place_piece(piece);
    }

    const Binding_Set& set = binding_set(piece.owner);
    // The drawing lags the position and glides by movement_speed per second.
    const float glide = static_cast<float>(set.movement_speed * logic_step);
    for (int axis = 0; axis < 3; ++axis) {
        float& display = axis == 0 ? piece.display_position.x : axis == 1 ? piece.display_position.y
                                                                           : piece.display_position.z;
        const float target = axis == 0 ? piece.position.x : axis == 1 ? piece.position.y : piece.position.z;
        // Far behind, the drawing catches up faster (up to 20 times).
        const float k = std::clamp(std::fabs(target - display), 1.0f, 20.0f);
        // At 5 cells behind, the step is 5 times glide.
        display = ease(display, target, k * glide);
    }

    if (!rotation_animation) {
        // Without rotation animation the drawn angles jump straight to the target.
        piece.display_angles = piece.target_angles;
    } else {
        const float turn = static_cast<float>(set.rotation_speed * logic_step);
        piece.display_angles = Vec3(ease(piece.display_angles.x, piece.target_angles.x, turn),
                                    ease(piece.display_angles.y, piece.target_angles.y, turn),
                                    ease(piece.display_angles.z, piece.target_angles.z, turn));
    }
}

// ---------------------------------------------------------------------------------------------
// Climbing and carrying

bool Playfield::climb_step(Piece& piece, int climbs)
{
    // Only a landed piece that is not carrying, and that may climb or whose owner has auto jump,
    // can climb.
    if (climbs < 1 || !piece.landed || piece.carry ||
        !(piece.may_climb || binding_set(piece.owner).auto_jump))
        return false;
    const int depth = static_cast<int>(std::min<uint32_t>(piece.push_depth, 1u << 30));
    const uint32_t rise = piece.climb_counter + 1;
    // Every cell on the way up must be free, not only the last: the jump may not pass through
    // a piece.
    for (uint32_t k = 1; k <= rise; ++k) {
        // Every height from 1 to rise is tested; a blocked one resets the counter, so the next
        // jump starts again from one.
        if (!piece.test_move(0.0f, static_cast<float>(k), 0.0f, *this, false, depth)) {
            piece.climb_counter = 0;
            return false;
        }
    }
    // The call with true performs the rise.
    piece.test_move(0.0f, static_cast<float>(rise), 0.0f, *this, true, depth);
    // The sound rises with each jump in a row.
    events().play_sound(sound_jump_first + static_cast<int32_t>(piece.climb_counter));
    ++piece.climb_counter;
    // With climbs 3, successive rises are 1, 2, 3, then 1 again.
    if (piece.climb_counter >= static_cast<uint32_t>(climbs))
        piece.climb_counter = 0;
    return true;
}

Piece_Base* Playfield::find_piece_below_footprint(Piece& piece)
{
    // Only a carrying piece in a non-empty well searches.
    if (!piece.carry || grid.width <= 0 || grid.height <= 0 || grid.depth <= 0)
        return nullptr;
    const Cell_Index at = Well_Grid::cell_of(piece.position);
    // The reach covers the piece's box on each side of its centre, truncated.
    const int32_t reach_z = static_cast<int32_t>(std::max(-piece.box_min.z, piece.box_max.z));
    const int32_t reach_x = static_cast<int32_t>(std::max(-piece.box_min.x, piece.box_max.x));
    // The piece may stand above the well: the search starts at the top row then.
    const int32_t top = std::min(at.y, grid.height - 1);
    for (int32_t i = 0; i <= reach_z; ++i) {
        for (int32_t j = 0; j <= reach_x; ++j) {
            // Columns are tried at growing offsets in z, then x, with all four sign combinations;
            // columns outside the well are clamped to its edge.
            const int32_t columns[4][2] = {{at.x + j, at.z + i}, {at.x - j, at.z + i}, {at.x + j, at.z - i},
                                           {at.x - j, at.z - i}};
            for (const auto& column : columns) {
                const int32_t x = std::clamp(column[0], 0, grid.width - 1);
                const int32_t z = std::clamp(column[1], 0, grid.depth - 1);
                // Each column is scanned downward; the first other piece found loses its landed
                // flag and is recentred before it is returned.
                for (int32_t y = top; y >= 0; --y) {
                    Piece_Base* other = grid.cell(x, y, z).piece;
                    if (other && other != &piece) {
                        other->landed = 0;
                        other->recentre(true);
                        return other;
                    }
                }
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Environments

namespace {

// The constant speed that covers 20 cells in the time a body needs to fall 20 cells from rest.
double speed_from_gravity(double g)
{
    // Falling 20 cells from rest takes sqrt(40 / g) seconds; g = 10 gives 2 s and a speed of −10
    // cells per second, negative along the up axis.
    return -20.0 / std::sqrt(40.0 / g);
}

} // namespace

void Playfield::apply_environment()
{
    double s = 0.0;
    double entry = 0.0;
    // Values for environments without a case: no drop speed, no entry delay cap, lock cap 0.5 and
    // gravity unchanged.
    double lock = 0.5;
    double g = gravity;
    const int32_t level = level_counter;
    // Level 120 gives t = 2.
    const double t = std::floor(level * 0.02); // completed blocks of 50 levels
    switch (game_profile.environment) {
    case environment_floater:
        g = 9.81 * 5.0;
        s = 0.0;
        break;
    case environment_moon:
        g = 0.5 * 5.0;
        s = speed_from_gravity(g);
        break;
    case environment_earth:
        g = 9.81;
        entry = 0.25 + 0.25 * std::tanh((50.0 * t - 400.0) * 0.015);
        lock = 0.5;
        // The drop speed triples about every 2.2 blocks; t = 0 gives −1/3 cell per second.
        s = -20.0 / (60.0 * std::exp(-0.5 * t));
        g = g * 5.0;
        break;
    case environment_cyclomaster: {
        const double k = 20.0 * std::exp(-0.75 * t); // seconds for a fall of 20 cells
        entry = 0.25 * std::tanh(t - 3.0) + 0.15 - 0.1 * std::tanh((50.0 * t - 600.0) * 0.01);
        lock = 0.4 - 0.15 * std::tanh((50.0 * t - 800.0) * 0.01);
        // The 0.0001 keeps the division finite when k is tiny; the clamp holds gravity to
        // 0.5..15000 before the factor 5.
        g = std::clamp(40.0 / (k * k + 0.0001), 0.5, 15000.0);
        g = g * 5.0;
        s = speed_from_gravity(g);
        break;
    }
    case environment_sun:
    case environment_black_hole:
        entry = 0.5;
        lock = 0.5;
        g = 15000.0 * 5.0;
        s = speed_from_gravity(g);
        break;
    case environment_flow:
        g = static_cast<double>(1.6251729726791382f);
        // Up to level 4 the fixed value holds.
        if (level > 4) {
            // Time per piece at the player's rate, less the start values of the two caps.
            double f = 60.0 / (piece_rate + 0.001) - 0.0 - 0.5;
            if (f < 0.0)
                f = 0.0;
            // At 30 pieces per minute f is about 1.5 and g about 17.8 before the factor 5; faster
            // play raises gravity up to the clamp.
            g = std::clamp(40.0 / (f * f + 0.0001), 1.6, 15000.0);
        }
        g = g * 5.0;
        s = speed_from_gravity(g);
        break;
    default:
        break;
    }
    gravity = static_cast<float>(g);
    drop_speed = static_cast<float>(s);
    entry_delay_cap = static_cast<float>(entry);
    lock_delay_cap = static_cast<float>(lock);
    // The first speed is adopted silently; later changes play a sound.
    if (last_drop_speed == 0.0f)
        last_drop_speed = drop_speed;
    if (drop_speed != last_drop_speed) {
        events().play_sound(sound_drop_speed);
        last_drop_speed = drop_speed;
    }
}

// ---------------------------------------------------------------------------------------------
// Phases of the step

void Playfield::pull_pieces()
{
    // Landed pieces get their acceleration cleared but no gravity here.
    for (Piece_Base& p : landed_pieces)
        p.acceleration = Vec3();
    apply_environment();
    for (Piece& p : player_pieces) {
        p.acceleration = Vec3();
        apply_gravity(p);
    }
}

void Playfield::step_player_pieces()
{
    for (uint32_t i = 0; i < player_pieces.size(); ++i) {
        update_player_piece(i);
        update_preview(i);
    }
}

void Playfield::fall_landed_pieces()
{
    const float pull = gravity;
    // With gravity_style 1 landed pieces step without gravity; the value is restored afterwards.
    if (game_profile.gravity_style == 1)
        gravity = 0.0f;
    // settled stays 1 only when every landed piece is ready after its step.
    settled = 1;
    for (Piece_Base& p : landed_pieces) {
        move_piece_step(p);
        if (!p.is_ready())
            settled = 0;
    }
    gravity = pull;
}

void Playfield::tidy_after_step()
{
    // Broken pieces are split and merged only in gravity style 0.
    if (game_profile.gravity_style == 0 && split_broken_pieces())
        merge_pending_pieces();
    drop_cleared_cubes();
    // The grid is rebuilt after cleared cubes are dropped and before the cache copies it.
    rebuild_grid();
    cell_cache.sync(grid);
    // More than two rebuilds since the last tidy are logged, and the counter restarts each step.
    if (grid_rebuilds > 2)
        log_info("\n cache updates: " + to_string(grid_rebuilds));
    grid_rebuilds = 0;
}
