// Mouse play: the cell under the mouse, the mouse-only style's turning, dragging and dropping
// of landed pieces, and the hold of the player's piece in the other styles.
#include "game/Playfield_Mouse.h"

#include <algorithm>
#include <cmath>

#include "game/Piece.h"
#include "game/Playfield_Control.h"
#include "game/Playfield.h"

// The ray reaches the plane z = 0.5 at t = (0.5 - origin.z) / direction.z. For example, origin
// (2.3, 4.0, 10.5) and direction (0, -0.1, -1) give t = 10, so the hit is (2.3, 3.0) and
// cell_coordinate turns it into column and row.
bool mouse_cell(const Mouse_Ray& ray, int32_t& column, int32_t& row)
{
    if (ray.direction.z == 0.0f)
        return false;
    // The sum is worked in double, so a ray starting far from the plane keeps its precision before
    // the hit is narrowed back to float.
    const double t = (0.5 - static_cast<double>(ray.origin.z)) / ray.direction.z;
    const double hit_x = ray.origin.x + ray.direction.x * t;
    const double hit_y = ray.origin.y + ray.direction.y * t;
    // A very small direction.z can make t, and so the hit, infinite or NaN. Such a hit yields no
    // cell rather than a garbage coordinate.
    if (!std::isfinite(hit_x) || !std::isfinite(hit_y))
        return false;
    column = Well_Grid::cell_coordinate(static_cast<float>(hit_x));
    row = Well_Grid::cell_coordinate(static_cast<float>(hit_y));
    return true;
}

namespace {

// Only these three types are queued, and only they carry the mouse position that mouse_step reads.
bool is_mouse_event(const SDL_Event& e)
{
    return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

// A null event is the eventless pass of handle_mouse_drag, so it never counts as a click.
bool button_down(const SDL_Event* e, uint8_t button)
{
    return e && e->type == SDL_MOUSEBUTTONDOWN && e->button.button == button;
}

bool button_up(const SDL_Event* e, uint8_t button)
{
    return e && e->type == SDL_MOUSEBUTTONUP && e->button.button == button;
}

// Whether the cell (column, row) lies in the piece's bounding box.
bool over_piece(const Piece_Base& p, int32_t column, int32_t row)
{
    // The piece's cell is the floor of its position, and its box offsets are in cells. Position x
    // 3.7 with box_min.x 0 and box_max.x 2 covers columns 3 to 5.
    const float x = std::floor(p.position.x);
    const float y = std::floor(p.position.y);
    return column >= x + p.box_min.x && column <= x + p.box_max.x && row >= y + p.box_min.y &&
           row <= y + p.box_max.y;
}

} // namespace

// Only layer z = 0 is looked at. A piece is returned only if it is among the landed pieces, so a
// player's falling piece in that cell gives null.
Piece_Base* Playfield::landed_piece_at(int32_t column, int32_t row)
{
    if (!grid.contains(column, row, 0))
        return nullptr;
    Piece_Base* p = grid.cell(column, row, 0).piece;
    return is_landed_piece(p) ? p : nullptr;
}

// The search compares addresses. This is what lets mouse_play.dragged be checked for staleness
// before each use.
bool Playfield::is_landed_piece(const Piece_Base* piece) const
{
    if (!piece)
        return false;
    for (const Piece_Base& l : landed_pieces)
        if (&l == piece)
            return true;
    return false;
}

void Playfield::queue_mouse_event(const SDL_Event& event)
{
    if (is_mouse_event(event))
        mouse_play.events.push_back(event);
}

void Playfield::handle_mouse_drag(const Mouse_Ray_Source& rays, Mouse_Marker& marker)
{
    // Every event queued since the last frame is played now, so that the mouse never lags
    // behind. A frame without events still runs once: the held piece follows the mouse and the
    // marker is made.
    std::deque<SDL_Event>& events = mouse_play.events;
    do {
        SDL_Event event;
        const SDL_Event* pending = nullptr;
        if (!events.empty()) {
            // The event is copied out before pop_front, so `pending` points at a live local rather
            // than at a removed deque element.
            event = events.front();
            events.pop_front();
            pending = &event;
        }
        mouse_step(pending, rays, marker);
    } while (!events.empty());
}

void Playfield::mouse_step(const SDL_Event* event, const Mouse_Ray_Source& rays, Mouse_Marker& marker)
{
    Mouse_Play& m = mouse_play;
    if (event && event->type == SDL_MOUSEMOTION) {
        m.x = event->motion.x;
        m.y = event->motion.y;
    } else if (event && is_mouse_event(*event)) {
        m.x = event->button.x;
        m.y = event->button.y;
    }
    int32_t column = 0;
    int32_t row = 0;
    Mouse_Ray ray;
    // When no ray or cell exists, column and row stay 0. Code below that reads them is guarded by
    // has_cell, except the marker fields.
    const bool has_cell = rays.ray_at(m.x, m.y, ray) && mouse_cell(ray, column, row);
    // A dragged piece that is no longer in the landed list is forgotten before anything
    // dereferences it.
    if (!is_landed_piece(m.dragged))
        m.dragged = nullptr;

    const bool mouse_only = game_profile.overall_style == style_mouse;
    if (mouse_only && event && has_cell) {
        if (button_down(event, SDL_BUTTON_RIGHT)) {
            if (Piece_Base* p = landed_piece_at(column, row)) {
                Rotation_Result turned;
                // A right click turns the landed piece under the mouse a quarter turn about the z
                // axis, with kicks.
                p->rotate_with_kicks(*this, 2, 90.0f, 1.0f, 1.0f, 1.0f, turned);
            }
        } else if (button_up(event, SDL_BUTTON_LEFT)) {
            // A left release without a drag is a click. It first clears the group under the mouse
            // when the profile sets a stride, then hard drops whatever landed piece is still
            // there.
            if (!m.dragged) {
                if (game_profile.stride_length != 0)
                    clear_group_at(column, row, game_profile.stride_length);
                if (Piece_Base* p = landed_piece_at(column, row))
                    p->hard_drop(*this, true);
            } else {
                // Let go: it stays where the drag took it, on whole cells when they are free.
                const Vec3 at(std::floor(m.dragged->position.x), m.dragged->position.y, m.dragged->position.z);
                m.dragged->try_move_to(at, *this);
                // Motion and drop speed are cleared so the released piece does not carry speed
                // from the drag.
                m.dragged->velocity = Vec3();
                m.dragged->drop_velocity = 0.0f;
                m.dragged = nullptr;
            }
        } else if (event->type == SDL_MOUSEMOTION && (event->motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) &&
                   !m.dragged) {
            if (Piece_Base* p = landed_piece_at(column, row)) {
                m.dragged = p;
                // Clearing landed frees the piece to be moved. last_column marks where the drag
                // started, so later columns are measured from it.
                p->landed = 0;
                m.last_column = column;
            }
        }
        if (m.dragged && column != m.last_column) {
            // One cell at a time, so that the piece cannot pass through another one.
            const float dx = column > m.last_column ? 1.0f : -1.0f;
            // The push depth is the smaller of the profile's limit and player 0's binding-set
            // limit, never below 0.
            const int depth = std::max(0, std::min(game_profile.push_limit, binding_set(0).push_limit));
            // Each step is tested first (false) and only then made (true). A blocked step stops
            // the walk and leaves last_column short of the mouse. From last_column 2 toward column
            // 5, a block after one step leaves it at 3.
            while (m.last_column != column && m.dragged->test_move(dx, 0.0f, 0.0f, *this, false, depth)) {
                m.dragged->test_move(dx, 0.0f, 0.0f, *this, true, depth);
                m.last_column += static_cast<int32_t>(dx);
            }
        }
    }

    // In the styles other than mouse-only, the mouse acts on the first player's piece only.
    if (!mouse_only && !player_pieces.empty() && has_cell)
        mouse_holds_player_piece(event, player_pieces.front(), column, row);

    // The marker is rebuilt from nothing on every step, so after a frame it shows the state of the
    // last queued event.
    marker = Mouse_Marker();
    marker.x = m.x;
    marker.y = m.y;
    marker.column = column;
    marker.row = row;
    marker.inside = has_cell && grid.contains(column, row, 0);
    marker.wide = m.hold;
    if (!mouse_only && !player_pieces.empty() && has_cell) {
        const bool over = over_piece(player_pieces.front(), column, row);
        // red and click exclude each other: red needs the hold, click needs its absence.
        marker.red = m.hold && over;
        marker.click = !m.hold && over;
    }
}

void Playfield::mouse_holds_player_piece(const SDL_Event* event, Piece& piece, int32_t column, int32_t row)
{
    Mouse_Play& m = mouse_play;
    // While held, the piece follows the mouse column on every step, including the eventless one.
    if (m.hold) {
        const Vec3 on_column(static_cast<float>(column), piece.position.y, piece.position.z);
        if (button_down(event, SDL_BUTTON_LEFT)) {
            piece.move_to(on_column, *this);
            // A left press while holding places the piece on the mouse column, hard drops it and
            // ends the hold.
            piece.hard_drop(*this, true);
            m.hold = 0;
            return;
        }
        if (piece.position.x != on_column.x)
            piece.move_to(on_column, *this);
        // The right button and the wheel turn the held piece about z: right or wheel down by -1,
        // wheel up by +1.
        if (button_down(event, SDL_BUTTON_RIGHT) || button_down(event, SDL_BUTTON_WHEELDOWN))
            rotate_piece(*this, piece, -1, 2);
        else if (button_down(event, SDL_BUTTON_WHEELUP))
            rotate_piece(*this, piece, +1, 2);
    } else if (button_down(event, SDL_BUTTON_LEFT) && over_piece(piece, column, row)) {
        // A hold starts only from a left press inside the piece's bounding box.
        m.hold = 1;
    }
}
