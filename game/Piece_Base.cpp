// Pieces: construction, bounds, dead cubes, recentring and rotation; the collision test with
// pushing and the moves built on it (absolute moves, hard drop, rotation with kicks, landing
// position).
#include "game/Piece_Base.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Shared_Helpers.h"
#include "game/Billboard_Particle.h"
#include "game/Logic_Step.h"
#include "game/Playfield.h"

// ---------------------------------------------------------------------------------------------
// The record

Piece_Base::Piece_Base()
{
    clear_state();
}

void Piece_Base::reset(Random_Generator& random)
{
    clear_state();
    draw_color(random);
}

void Piece_Base::draw_color(Random_Generator& random)
{
    const double r = random.unit();
    color = static_cast<int32_t>(round_half_up(1.0 + 6.0 * r));
}

void Piece_Base::clear_state()
{
    moved = 1;
    acceleration = Vec3();
    velocity = Vec3();
    display_position = Vec3();
    position = Vec3();
    pivot = Vec3();
    display_angles = Vec3();
    target_angles = Vec3();
    scale = 1.0f;
    entry_timer = 0.0f;
    has_dying_cubes = 0;
    lock_timer = 0.0f;
    changed = 0;
    drop_velocity = 0.0f;
    landed = 0;
    owner = 0;
    cube_count = 0;
}

void Piece_Base::update_bounds()
{
    if (cube_count == 0) {
        box_min = Vec3();
        box_max = Vec3();
        return;
    }
    box_min = Vec3(1000.0f, 1000.0f, 1000.0f);
    box_max = Vec3(-1000.0f, -1000.0f, -1000.0f);
    for (uint32_t i = 0; i < cube_count; ++i) {
        const Cube& c = cubes[i];
        box_min = Vec3(std::fmin(box_min.x, c.x), std::fmin(box_min.y, c.y), std::fmin(box_min.z, c.z));
        box_max = Vec3(std::fmax(box_max.x, c.x), std::fmax(box_max.y, c.y), std::fmax(box_max.z, c.z));
    }
}

void Piece_Base::remove_dead_cubes()
{
    has_dying_cubes = 0;
    uint32_t i = 0;
    while (i < cube_count) {
        if (!cubes[i].alive) {
            // The last cube fills the hole and this slot is looked at again.
            cubes[i] = cubes[cube_count - 1];
            --cube_count;
            changed = 1;
            continue;
        }
        if (cubes[i].clearing)
            has_dying_cubes = 1;
        ++i;
    }
    if (changed)
        update_bounds();
}

void Piece_Base::recentre(bool move_origin)
{
    if (cube_count == 0) {
        update_bounds();
        return;
    }
    Vec3 sum;
    for (uint32_t i = 0; i < cube_count; ++i)
        sum += Vec3(cubes[i].x, cubes[i].y, cubes[i].z);
    const Vec3 offset = round_vec3(sum / static_cast<float>(cube_count));
    if (offset != Vec3()) {
        for (uint32_t i = 0; i < cube_count; ++i) {
            cubes[i].x -= offset.x;
            cubes[i].y -= offset.y;
            cubes[i].z -= offset.z;
        }
        if (move_origin) {
            position += offset;
            display_position += offset;
        }
    }
    update_bounds();
}

void Piece_Base::rotate(int axis, float angle)
{
    if (cube_count == 0)
        return;
    const float radians = angle * 3.14159265358979f / 180.0f;
    const float s = round_half_up(std::sin(radians));
    const float c = round_half_up(std::cos(radians));
    for (uint32_t i = 0; i < cube_count; ++i) {
        Cube& cube = cubes[i];
        const Vec3 p(cube.x + pivot.x, cube.y + pivot.y, cube.z + pivot.z);
        Vec3 q = p;
        switch (axis) {
        case 0:
            q = Vec3(p.x, c * p.y - s * p.z, s * p.y + c * p.z);
            break;
        case 1:
            q = Vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
            break;
        case 2:
            q = Vec3(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
            break;
        default:
            break;
        }
        cube.x = round_half_up(q.x - pivot.x);
        cube.y = round_half_up(q.y - pivot.y);
        cube.z = round_half_up(q.z - pivot.z);
    }
    update_bounds();
}

bool Piece_Base::add_cube(const Cube& cube)
{
    if (cube_count >= piece_max_cubes)
        return false;
    cubes[cube_count++] = cube;
    return true;
}

bool Piece_Base::is_ready() const
{
    return lock_timer <= 0.0f && cube_count >= 1 && landed && !has_dying_cubes;
}

bool Piece_Base::on_whole_cells() const
{
    return position.x == std::floor(position.x) && position.y == std::floor(position.y) &&
           position.z == std::floor(position.z);
}

Vec3 Piece_Base::cube_position(const Cube& cube) const
{
    return Vec3(cube.x + position.x, cube.y + position.y, cube.z + position.z);
}

Cell_Index Piece_Base::cube_cell(const Cube& cube) const
{
    return Well_Grid::cell_of(cube_position(cube));
}

// ---------------------------------------------------------------------------------------------
// The collision test

namespace {

// A push chain never needs to be longer than a well is wide; a larger stored push limit
// (a damaged setting) would only deepen the recursion.
constexpr int max_push_depth = 64;

// Result of a pushed piece within one test with apply off. Nothing changes during such a test,
// so a piece that several cubes of the mover push is tested once per depth, not once per
// contact (which grows as contacts to the power of the depth).
struct Push_Memo {
    const Piece_Base* piece;
    int depth;
    bool result;
};

// The eight in-layer neighbours in the order they are examined: below, above, below-right,
// below-left, above-right, above-left, right, left.
struct Neighbour {
    int dx;
    int dy;
};
constexpr Neighbour neighbours[8] = {{0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}};

// True when the other cube at (ox, oy), in the neighbour cell n of the target point (tx, ty),
// is closer than one cell along the axes the neighbour lies along.
bool too_close(const Neighbour& n, float tx, float ty, float ox, float oy)
{
    const bool vertical = n.dy < 0 ? ty - oy < 1.0f : (n.dy > 0 ? oy - ty < 1.0f : true);
    const bool horizontal = n.dx > 0 ? ox - tx < 1.0f : (n.dx < 0 ? tx - ox < 1.0f : true);
    return vertical && horizontal;
}

// Where one cube of a piece moved by (dx, dy, dz) comes to lie: its point and its cell.
struct Cube_Target {
    float x, y;
    int32_t cx, cy, cz;
};

Cube_Target target_of(const Piece_Base& piece, const Cube& cube, float dx, float dy, float dz)
{
    Cube_Target t;
    t.x = cube.x + (piece.position.x + dx);
    t.y = cube.y + (piece.position.y + dy);
    const float z = cube.z + (piece.position.z + dz);
    t.cx = Well_Grid::cell_coordinate(t.x);
    t.cy = Well_Grid::cell_coordinate(t.y);
    t.cz = Well_Grid::cell_coordinate(z);
    return t;
}

// The other piece with a cube in the target's cell (inside the grid); null when there is none.
Piece_Base* other_piece_at(const Well_Grid& grid, const Cube_Target& t, const Piece_Base& piece)
{
    const Well_Cell& cell = grid.cell(t.cx, t.cy, t.cz);
    return cell.piece && cell.piece != &piece && cell.cube ? cell.piece : nullptr;
}

// Whether a cube of another piece in one of the eight cells around the target (in its layer)
// lies closer than one cell to it.
bool crowded(const Well_Grid& grid, const Cube_Target& t, const Piece_Base& piece)
{
    for (const Neighbour& n : neighbours) {
        const int32_t nx = t.cx + n.dx;
        const int32_t ny = t.cy + n.dy;
        if (!grid.contains(nx, ny, t.cz))
            continue;
        const Well_Cell& near = grid.cell(nx, ny, t.cz);
        if (!near.cube || !near.piece || near.piece == &piece)
            continue;
        const float ox = near.cube->x + near.piece->position.x;
        const float oy = near.cube->y + near.piece->position.y;
        if (too_close(n, t.x, t.y, ox, oy))
            return true;
    }
    return false;
}

bool test_move_memo(Piece_Base& piece, float dx, float dy, float dz, Playfield& field, bool apply, int depth,
                    std::vector<Push_Memo>* memo)
{
    if (piece.cube_count == 0 || depth < 0)
        return false;
    Well_Grid& grid = field.grid;
    for (uint32_t i = 0; i < piece.cube_count; ++i) {
        const Cube_Target t = target_of(piece, piece.cubes[i], dx, dy, dz);
        if (!grid.contains(t.cx, t.cy, t.cz)) {
            if (!field.cell_passable_outside(t.cx, t.cy, t.cz))
                return false;
            continue;
        }
        if (Piece_Base* other = other_piece_at(grid, t, piece)) {
            bool pushed = false;
            bool known = false;
            if (memo) {
                for (const Push_Memo& m : *memo)
                    if (m.piece == other && m.depth == depth - 1) {
                        pushed = m.result;
                        known = true;
                        break;
                    }
            }
            if (!known) {
                pushed = test_move_memo(*other, dx, dy, dz, field, apply, depth - 1, memo);
                if (memo)
                    memo->push_back({other, depth - 1, pushed});
            }
            if (!pushed)
                return false;
        }
        // After the push: a pushed piece has moved out of the way when the move is applied.
        if (crowded(grid, t, piece))
            return false;
    }
    if (apply) {
        field.remove_piece(piece);
        piece.position += Vec3(dx, dy, dz);
        field.place_piece(piece);
        piece.landed = 0;
    }
    return true;
}

} // namespace

bool Piece_Base::test_move(float dx, float dy, float dz, Playfield& field, bool apply, int depth)
{
    if (depth > max_push_depth)
        depth = max_push_depth;
    if (apply)
        return test_move_memo(*this, dx, dy, dz, field, true, depth, nullptr);
    std::vector<Push_Memo> memo;
    return test_move_memo(*this, dx, dy, dz, field, false, depth, &memo);
}

bool Piece_Base::fits_moved(float dx, float dy, float dz, const Playfield& field) const
{
    if (cube_count == 0)
        return false;
    const Well_Grid& grid = field.grid;
    for (uint32_t i = 0; i < cube_count; ++i) {
        const Cube_Target t = target_of(*this, cubes[i], dx, dy, dz);
        if (!grid.contains(t.cx, t.cy, t.cz)) {
            if (!field.cell_passable_outside(t.cx, t.cy, t.cz))
                return false;
            continue;
        }
        if (other_piece_at(grid, t, *this) || crowded(grid, t, *this))
            return false;
    }
    return true;
}

bool Piece_Base::can_move_to(float x, float y, float z, const Playfield& field) const
{
    return fits_moved(x - position.x, y - position.y, z - position.z, field);
}

bool Piece_Base::can_move_to_vec(const Vec3& target, const Playfield& field) const
{
    return can_move_to(target.x, target.y, target.z, field);
}

bool Piece_Base::try_move_to(const Vec3& target, Playfield& field)
{
    if (!can_move_to_vec(target, field))
        return false;
    field.remove_piece(*this);
    display_position = position;
    position = target;
    field.place_piece(*this);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Hard drop, rotation with kicks, landing position

void Piece_Base::hard_drop(Playfield& field, bool with_trail)
{
    const bool was_landed = landed != 0;
    const Vec3 start = position;
    entry_timer = 0.0f;
    // The fixed push of 100000 cells/s^2 carries a piece 40 cells in one step. A piece may stand
    // up to the largest extent above a well of up to 50 rows, so in taller wells the push grows
    // until one step always reaches the floor (the sub-steps stop at the first obstacle).
    const Well_Grid& g = field.grid;
    const int32_t largest = std::max(g.width, std::max(g.height, g.depth));
    // The lowest cube lies less than twice the largest extent above the floor.
    const double reach = static_cast<double>(largest) * 2.0 + 1.0;
    const double needed = reach / (logic_step * logic_step);
    const float push = static_cast<float>(std::max(100000.0, needed));
    acceleration += field.up_axis() * -push;
    field.move_piece_step(*this);
    // The trail's particles are the game's own, like every other particle: they are spawned
    // here, so that a game without a window has them too.
    if (with_trail && field.billboards) {
        spawn_drop_trail(field.effects, start, *this);
        field.events().drop_trail(start, *this);
    }
    if (!was_landed)
        ++field.hard_landings;
    landed = 1;
}

void Piece_Base::rotate_with_kicks(Playfield& field, int axis, float angle, float a, float b, float c,
                                   Rotation_Result& result)
{
    // The profile has no upward-kick switch, so the upward diagonal kicks are always tried.
    constexpr int upward_kick_option = 0;
    rotate(axis, angle);
    const float kz = 0.0f * c;
    Vec3 candidates[10];
    int n = 0;
    if (!landed)
        candidates[n++] = Vec3(0.0f, 0.0f, kz);
    if (b != 0.0f)
        candidates[n++] = Vec3(0.0f, -b, kz);
    if (a != 0.0f && b != 0.0f) {
        candidates[n++] = Vec3(a, -b, kz);
        candidates[n++] = Vec3(-a, -b, kz);
    }
    if (landed)
        candidates[n++] = Vec3(0.0f, 0.0f, kz);
    if (a != 0.0f) {
        candidates[n++] = Vec3(a, 0.0f, kz);
        candidates[n++] = Vec3(-a, 0.0f, kz);
    }
    if (b != 0.0f)
        candidates[n++] = Vec3(0.0f, b, kz);
    if (upward_kick_option == 0 && a != 0.0f && b != 0.0f) {
        candidates[n++] = Vec3(a, b, kz);
        candidates[n++] = Vec3(-a, b, kz);
    }
    for (int i = 0; i < n; ++i) {
        if (!can_move_to_vec(position + candidates[i], field))
            continue;
        // The grid still holds the unturned cubes: take those out, then turn and place.
        rotate(axis, -angle);
        field.remove_piece(*this);
        rotate(axis, angle);
        position += candidates[i];
        field.place_piece(*this);
        float* target = axis == 0 ? &target_angles.x : axis == 1 ? &target_angles.y : &target_angles.z;
        float* display = axis == 0 ? &display_angles.x : axis == 1 ? &display_angles.y : &display_angles.z;
        if (axis >= 0 && axis <= 2) {
            *target = 0.0f;
            *display += angle;
        }
        result.success = 1;
        result.offset = candidates[i];
        return;
    }
    rotate(axis, -angle);
    result.success = 0;
    result.offset = Vec3();
}

Vec3 Piece_Base::landing_position(const Playfield& field) const
{
    const Vec3 start(std::floor(position.x), std::floor(position.y), std::floor(position.z));
    const Vec3 down = field.up_axis();
    if (!std::isfinite(down.x) || !std::isfinite(down.y) || !std::isfinite(down.z) || down == Vec3())
        return start;
    // No fall is longer than the well plus the rows above it, in whole steps of the direction.
    const Well_Grid& g = field.grid;
    const int32_t largest = std::max(g.width, std::max(g.height, g.depth));
    const int max_steps = 2 * largest + 2 * piece_max_cubes;
    Vec3 p = start;
    for (int i = 0; i < max_steps && can_move_to_vec(p - down, field); ++i)
        p -= down;
    float step = 0.64f;
    int tries = 0;
    while (step >= 0.01f && tries++ < 256) {
        if (can_move_to_vec(p - down * step, field))
            p -= down * step;
        else
            step /= 2.0f;
    }
    return p;
}

// Splits off the cubes that no longer touch the first live cube (cascade gravity).
bool Piece_Base::split_off(Piece_Base& part)
{
    changed = 0;
    // Cubes that are already dead hold nothing together; the fill starts at the first live one.
    uint32_t first = 0;
    while (first < cube_count && !cubes[first].alive)
        ++first;
    if (first >= cube_count)
        return false;
    const auto cell = [](const Cube& c) { return Well_Grid::cell_of(Vec3(c.x, c.y, c.z)); };
    const auto touching = [](const Cell_Index& a, const Cell_Index& b) {
        const int64_t d = std::abs(static_cast<int64_t>(a.x) - b.x) + std::abs(static_cast<int64_t>(a.y) - b.y) +
                          std::abs(static_cast<int64_t>(a.z) - b.z);
        return d == 1;
    };
    // Flood fill through the six face neighbours, on the piece's own cubes (at most 64).
    uint8_t reached[piece_max_cubes] = {};
    uint32_t open[piece_max_cubes];
    uint32_t open_count = 0;
    reached[first] = 1;
    open[open_count++] = first;
    uint32_t live = 0;
    for (uint32_t i = 0; i < cube_count; ++i)
        live += cubes[i].alive ? 1u : 0u;
    uint32_t count = 1;
    while (open_count > 0) {
        const Cell_Index at = cell(cubes[open[--open_count]]);
        for (uint32_t j = 0; j < cube_count; ++j) {
            if (reached[j] || !cubes[j].alive || !touching(at, cell(cubes[j])))
                continue;
            reached[j] = 1;
            open[open_count++] = j;
            ++count;
        }
    }
    if (count == live)
        return false;
    part = *this;
    part.cube_count = 0;
    for (uint32_t j = 0; j < cube_count; ++j) {
        if (reached[j] || !cubes[j].alive)
            continue;
        part.add_cube(cubes[j]);
        cubes[j].clear_timer = 0.0f;
        cubes[j].clearing = 1;
        cubes[j].alive = 0;
    }
    remove_dead_cubes();
    changed = 0;
    part.changed = 1;
    part.has_dying_cubes = 0;
    for (uint32_t j = 0; j < part.cube_count; ++j)
        if (part.cubes[j].clearing)
            part.has_dying_cubes = 1;
    recentre(true);
    part.recentre(true);
    return true;
}
