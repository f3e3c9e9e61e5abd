// Clear detection: full lines and planes, colour strides, fusing, squares and the mouse style's
// colour groups, with the clear and drop sounds. Every detector looks at solid cells only
// (cubes at rest), so falling, locking or vanishing cubes never complete a clear. Detectors
// mark cubes as clearing; the movement step lets them die when their timer runs out.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Shared_Helpers.h"
#include "game/Playfield.h"
#include "base/Random.h"

namespace {

// Square colours of the colour table (4 x 4, 4 x 8 and 8 x 8).
constexpr uint32_t first_square_color = 10;
constexpr uint32_t last_square_color = 12;

// Clearing with the clear duration; a duration of 0 or less kills at once.
void mark_cleared(Cube& cube, Piece_Base& piece, float duration)
{
    cube.clearing = 1;
    cube.clear_timer = duration;
    if (duration <= 0.0f) {
        cube.alive = 0;
        piece.has_dying_cubes = 1;
    }
}

// Lines and planes also flash the cube and take away its clear flags.
void mark_line_cleared(Cube& cube, Piece_Base& piece, float duration)
{
    cube.color = 8;
    cube.flags &= ~(cube_flag_stride | cube_flag_lines);
    mark_cleared(cube, piece, duration);
}

// The cube goes at once (taken into another piece).
void kill(Cube& cube, Piece_Base& piece)
{
    cube.clear_timer = 0.0f;
    cube.clearing = 1;
    cube.alive = 0;
    piece.has_dying_cubes = 1;
}

bool counts_for_lines(const Well_Cell& cell)
{
    return cell.solid && cell.cube && cell.piece && (cell.cube->flags & cube_flag_lines);
}

struct Marked {
    Cube* cube;
    Piece_Base* piece;
};

void add_unique(std::vector<Piece_Base*>& pieces, Piece_Base* p)
{
    if (std::find(pieces.begin(), pieces.end(), p) == pieces.end())
        pieces.push_back(p);
}

} // namespace

float Playfield::clear_duration() const
{
    return binding_set(0).line_clear_duration;
}

void Playfield::redraw_effect_style()
{
    effect_style = static_cast<int32_t>(round_half_up(2.0 * random_.unit()));
}

// ---------------------------------------------------------------------------------------------
// Lines and planes

namespace {

// The full lines (or planes) of one detector call: their cubes go to one clear effect and are
// marked together once every full line has been found.
class Line_Clear {
public:
    Line_Clear(Playfield& field, float duration) : field_(field), duration_(duration) {}

    void take(Well_Cell& cell)
    {
        if (!effect_) {
            field_.start_clear_effect(duration_);
            effect_ = true;
        }
        field_.add_clear_block(*cell.cube, cell.piece->cube_position(*cell.cube));
        cell.solid = 0;
        collected_.push_back({cell.cube, cell.piece});
    }

    // Marks what was taken and counts n clears of `cubes_each` cubes. True when n > 0.
    bool finish(int32_t n, int32_t cubes_each)
    {
        std::vector<Piece_Base*> pieces;
        for (const Marked& m : collected_) {
            mark_line_cleared(*m.cube, *m.piece, duration_);
            add_unique(pieces, m.piece);
        }
        for (Piece_Base* p : pieces)
            field_.place_piece(*p);
        if (n == 0)
            return false;
        field_.play_clear_sound(n);
        field_.stats.record.lines += n;
        field_.pending_clears += n;
        field_.clear_points += cubes_each * n;
        field_.clear_cube_count += cubes_each * n;
        field_.clear_found = 1;
        return true;
    }

private:
    Playfield& field_;
    float duration_;
    bool effect_ = false;
    std::vector<Marked> collected_;
};

} // namespace

bool Playfield::clear_full_lines()
{
    redraw_effect_style();
    Line_Clear clear(*this, clear_duration());
    int32_t n = 0;
    for (int32_t y = 0; y < grid.height && grid.depth > 0 && grid.width > 0; ++y) {
        if (!counts_for_lines(grid.cell(0, y, 0)))
            continue;
        bool full = true;
        for (int32_t x = 1; x < grid.width && full; ++x)
            full = counts_for_lines(grid.cell(x, y, 0));
        if (!full)
            continue;
        for (int32_t x = 0; x < grid.width; ++x)
            clear.take(grid.cell(x, y, 0));
        ++n;
        last_clear_position = Vec3(grid.width * 0.5f, static_cast<float>(y), 0.0f);
    }
    return clear.finish(n, grid.width);
}

bool Playfield::clear_full_planes()
{
    redraw_effect_style();
    const float duration = clear_duration();
    Line_Clear clear(*this, duration);
    int32_t n = 0;
    for (int32_t z = 0; z < grid.depth && grid.width > 0 && grid.height > 0; ++z) {
        bool full = true;
        for (int32_t y = 0; y < grid.height && full; ++y)
            for (int32_t x = 0; x < grid.width && full; ++x)
                full = counts_for_lines(grid.cell(x, y, z));
        if (!full)
            continue;
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = 0; x < grid.width; ++x)
                clear.take(grid.cell(x, y, z));
        ++n;
        last_clear_position = Vec3(0.0f, 0.0f, static_cast<float>(z));
    }
    if (!clear.finish(n, grid.width * grid.height))
        return false;
    // A piece still waiting to enter waits for the clear as well.
    for (Piece& p : player_pieces)
        if (p.entry_timer > 0.0f)
            p.entry_timer += duration;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Colour strides

bool Playfield::stride_run_matches(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n, uint32_t color) const
{
    for (int32_t i = 0; i < n; ++i) {
        const int32_t cx = x + i * dx;
        const int32_t cy = y + i * dy;
        if (!grid.contains(cx, cy, 0))
            return false;
        const Well_Cell& cell = grid.cell(cx, cy, 0);
        if (!cell.solid || !cell.cube || cell.cube->color != color)
            return false;
    }
    return true;
}

bool Playfield::clear_color_strides()
{
    redraw_effect_style();
    const int32_t n = game_profile.stride_length;
    // A length of 0 switches strides off (and a negative one would match every cube).
    if (n <= 0 || grid.depth <= 0)
        return false;
    const float duration = clear_duration();
    constexpr int32_t directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}}; // right, up, up-right, up-left
    bool effect = false;
    int32_t marked = 0;
    int32_t runs = 0;
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x) {
            const Well_Cell& start = grid.cell(x, y, 0);
            if (!start.solid || !start.cube || !start.piece || !(start.cube->flags & cube_flag_stride))
                continue;
            const uint32_t color = start.cube->color;
            for (const auto& d : directions) {
                if (!stride_run_matches(x, y, d[0], d[1], n, color))
                    continue;
                ++runs;
                // The whole run, however long; each cube can be in one run only.
                for (int32_t cx = x, cy = y; grid.contains(cx, cy, 0); cx += d[0], cy += d[1]) {
                    Well_Cell& cell = grid.cell(cx, cy, 0);
                    if (!cell.solid || !cell.cube || !cell.piece || cell.cube->color != color)
                        break;
                    if (!effect) {
                        start_clear_effect(duration);
                        effect = true;
                    }
                    const Vec3 at = cell.piece->cube_position(*cell.cube);
                    add_clear_block(*cell.cube, at);
                    mark_cleared(*cell.cube, *cell.piece, duration);
                    // The particles' draws are made whether they are shown or not: the
                    // billboards switch is not in the replay, so it must not steer the game.
                    const size_t shown = effects.billboards.size();
                    cube_particles(effect_style, color, at);
                    if (!billboards)
                        effects.billboards.resize(shown);
                    cell.solid = 0;
                    ++marked;
                }
            }
        }
    if (runs == 0)
        return false;
    clear_points += marked;
    clear_cube_count += marked;
    pending_clears += runs;
    clear_found = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Fusing

bool Playfield::fuse_pieces()
{
    if (game_profile.fuse_size == 0)
        return false;
    const float duration = clear_duration();
    constexpr int32_t sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    bool any = false;
    for (Piece_Base& piece : landed_pieces) {
        if (!piece.is_ready())
            continue;
        bool fused = false;
        // After each fusion the scan starts again from the first cube.
        for (uint32_t i = 0; i < piece.cube_count;) {
            const Cell_Index c = piece.cube_cell(piece.cubes[i]);
            Piece_Base* other = nullptr;
            for (const auto& s : sides) {
                const Cell_Index n{c.x + s[0], c.y + s[1], c.z};
                if (!grid.contains(n))
                    continue;
                const Well_Cell& cell = grid.cell(n);
                // Only pieces at rest join, and never beyond the 64 cubes a piece can hold.
                if (!cell.solid || !cell.piece || cell.piece == &piece || cell.piece->color != piece.color ||
                    !cell.piece->is_ready() || piece.cube_count + cell.piece->cube_count > piece_max_cubes)
                    continue;
                other = cell.piece;
                break;
            }
            if (!other) {
                ++i;
                continue;
            }
            const Vec3 shift = other->position - piece.position;
            for (uint32_t k = 0; k < other->cube_count; ++k) {
                Cube copy = other->cubes[k];
                copy.x += shift.x;
                copy.y += shift.y;
                copy.z += shift.z;
                copy.alive = 1;
                copy.clearing = 0;
                piece.add_cube(copy);
                kill(other->cubes[k], *other);
            }
            piece.update_bounds();
            place_piece(piece);
            fused = true;
            any = true;
            i = 0;
        }
        if (!fused)
            continue;
        const float span = piece.box_max.x - piece.box_min.x + 1.0f;
        if (static_cast<int64_t>(piece.cube_count) >= game_profile.fuse_size || span >= static_cast<float>(grid.width)) {
            for (uint32_t k = 0; k < piece.cube_count; ++k)
                mark_cleared(piece.cubes[k], piece, duration);
            clear_points += static_cast<int32_t>(piece.cube_count);
            clear_cube_count += static_cast<int32_t>(piece.cube_count);
            pending_clears += 1;
            clear_found = 1;
        }
        place_piece(piece);
    }
    return any;
}

// ---------------------------------------------------------------------------------------------
// Squares

bool Playfield::find_squares(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color, bool clear)
{
    if (w <= 0 || h <= 0 || !grid.contains(x, y, 0) || !grid.contains(x + w - 1, y + h - 1, 0))
        return false;
    std::vector<Piece_Base*> pieces;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            const Well_Cell& cell = grid.cell(x + i, y + j, 0);
            if (!cell.solid || !cell.cube || !cell.piece)
                return false;
            add_unique(pieces, cell.piece);
        }
    // The pieces inside lie wholly within the rectangle.
    uint32_t cubes = 0;
    for (const Piece_Base* p : pieces)
        for (uint32_t k = 0; k < p->cube_count; ++k) {
            const Cell_Index c = p->cube_cell(p->cubes[k]);
            if (c.z != 0 || c.x < x || c.x >= x + w || c.y < y || c.y >= y + h)
                return false;
            ++cubes;
        }
    // A square found before is one piece of square colours: it is not found again.
    if (pieces.size() == 1) {
        const Piece_Base& p = *pieces[0];
        bool square = true;
        for (uint32_t k = 0; k < p.cube_count && square; ++k)
            square = p.cubes[k].color >= first_square_color && p.cubes[k].color <= last_square_color;
        if (square)
            return false;
    }
    if (cubes > static_cast<uint32_t>(piece_max_cubes))
        return false;

    Piece_Base joined;
    joined.draw_color(random_);
    joined.position = joined.display_position = Vec3(static_cast<float>(x), static_cast<float>(y), 0.0f);
    for (Piece_Base* p : pieces)
        for (uint32_t k = 0; k < p->cube_count; ++k) {
            Cube& old = p->cubes[k];
            const Cell_Index c = p->cube_cell(old);
            Cube copy = old;
            copy.x = static_cast<float>(c.x - x);
            copy.y = static_cast<float>(c.y - y);
            copy.z = 0.0f;
            copy.color = color;
            copy.flags &= ~cube_flag_stride;
            copy.alive = 1;
            copy.clearing = 0;
            copy.clear_timer = 0.0f;
            joined.add_cube(copy);
            cube_particles(effect_style, color, p->cube_position(old));
            kill(old, *p);
        }
    joined.landed = 1;
    joined.lock_timer = 0.0f;
    joined.recentre(true);
    if (clear) {
        const float duration = clear_duration();
        for (uint32_t k = 0; k < joined.cube_count; ++k)
            mark_cleared(joined.cubes[k], joined, duration);
        // The cubes of a deleted square count once toward the cleared cubes; its points are
        // the square's own (given by the square scoring).
        clear_cube_count += static_cast<int32_t>(joined.cube_count);
        clear_found = 1;
    }
    add_landed_piece(joined);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The mouse style's colour groups

bool Playfield::clear_group_at(int32_t x, int32_t y, int32_t min_size)
{
    if (!grid.contains(x, y, 0))
        return false;
    Well_Cell& start = grid.cell(x, y, 0);
    if (!start.solid || !start.cube || !start.piece)
        return false;
    const uint32_t color = start.cube->color;
    std::vector<Cell_Index> group;
    std::vector<Cell_Index> open{{x, y, 0}};
    start.visit_mark = 1;
    constexpr int32_t sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        const Cell_Index c = open.back();
        open.pop_back();
        group.push_back(c);
        for (const auto& s : sides) {
            const Cell_Index n{c.x + s[0], c.y + s[1], 0};
            if (!grid.contains(n))
                continue;
            Well_Cell& cell = grid.cell(n);
            if (cell.visit_mark || !cell.solid || !cell.cube || !cell.piece || cell.cube->color != color)
                continue;
            cell.visit_mark = 1;
            open.push_back(n);
        }
    }
    for (const Cell_Index& c : group)
        grid.cell(c).visit_mark = 0;
    if (static_cast<int64_t>(group.size()) < min_size)
        return false;
    const float duration = clear_duration();
    for (const Cell_Index& c : group) {
        Well_Cell& cell = grid.cell(c);
        mark_cleared(*cell.cube, *cell.piece, duration);
        cell.solid = 0;
    }
    const int32_t size = static_cast<int32_t>(group.size());
    clear_points += size;
    clear_cube_count += size;
    pending_clears += 1;
    clear_found = 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sounds

void Playfield::play_clear_sound(int32_t n)
{
    Sound_Request clear(sound_lines_first);
    clear.pitch = static_cast<float>(1.0 + 0.4 * pending_clears);
    events().play_sound(clear);
    if (n == 3)
        events().play_sound(sound_lines_first + 2);
    else if (n >= 4)
        events().play_sound(sound_lines_first + 3);
}

void Playfield::play_drop_sound()
{
    if (hard_landings >= 7)
        events().play_sound(sound_drop_first + 2);
    else if (hard_landings >= 2)
        events().play_sound(sound_drop_first + 1);
    else if (hard_landings == 1)
        events().play_sound(sound_drop_first);
    hard_landings = 0;
}
