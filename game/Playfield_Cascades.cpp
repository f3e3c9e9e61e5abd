// After a clear the well settles: dead cubes and empty pieces go, broken pieces split into
// their connected parts (cascade gravity), or the rows above emptied rows drop (classic
// gravity); after the end of a game the remaining pieces settle and explode one by one.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/Logic_Step.h"
#include "game/Playfield.h"

void Playfield::drop_cleared_cubes()
{
    for (auto it = landed_pieces.begin(); it != landed_pieces.end();) {
        it->remove_dead_cubes();
        if (it->cube_count == 0)
            it = landed_pieces.erase(it);
        else
            ++it;
    }
}

bool Playfield::split_broken_pieces()
{
    bool any = false;
    for (Piece_Base& piece : landed_pieces) {
        if (!piece.changed)
            continue;
        // The cubes move between slots and pieces: the grid follows at once.
        remove_piece(piece);
        Piece_Base part(piece);
        if (piece.split_off(part)) {
            pending_pieces.push_back(part);
            place_piece(pending_pieces.back());
            any = true;
        }
        place_piece(piece);
    }
    return any;
}

void Playfield::merge_pending_pieces()
{
    // Splicing keeps every piece where it is in memory, so the grid stays valid.
    for (Piece_Base& p : pending_pieces)
        place_piece(p);
    landed_pieces.splice(landed_pieces.end(), pending_pieces);
}

void Playfield::collapse_empty_rows()
{
    if (grid.depth <= 0 || grid.height <= 0)
        return;
    // Rows are judged on the grid as it is now: a cube drops by the number of empty rows below.
    std::vector<int32_t> drop(static_cast<size_t>(grid.height), 0);
    int32_t empty_below = 0;
    for (int32_t y = 0; y < grid.height; ++y) {
        drop[static_cast<size_t>(y)] = empty_below;
        bool empty = true;
        for (int32_t x = 0; x < grid.width && empty; ++x)
            empty = grid.cell(x, y, 0).cube == nullptr;
        if (empty)
            ++empty_below;
    }
    std::vector<Cube*> cubes;
    std::vector<float> by;
    std::vector<Piece_Base*> pieces;
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x) {
            const Well_Cell& cell = grid.cell(x, y, 0);
            if (drop[static_cast<size_t>(y)] == 0 || !cell.solid || !cell.cube || !cell.piece)
                continue;
            cubes.push_back(cell.cube);
            by.push_back(static_cast<float>(drop[static_cast<size_t>(y)]));
            if (std::find(pieces.begin(), pieces.end(), cell.piece) == pieces.end())
                pieces.push_back(cell.piece);
        }
    if (cubes.empty())
        return;
    for (Piece_Base* p : pieces)
        remove_piece(*p);
    for (size_t i = 0; i < cubes.size(); ++i)
        cubes[i]->y -= by[i];
    for (Piece_Base* p : pieces) {
        p->update_bounds();
        place_piece(*p);
    }
}

bool Playfield::settle_step()
{
    if (landed_pieces.empty())
        return false;
    for (Piece_Base& p : landed_pieces)
        move_piece_step(p);
    split_broken_pieces();
    merge_pending_pieces();
    drop_cleared_cubes();
    rebuild_grid();
    play_drop_sound();
    if (settle_timer >= 0.0f) {
        settle_timer = count_down(settle_timer);
    } else {
        settle_timer = 0.1f;
        if (!landed_pieces.empty())
            explode_piece(landed_pieces.front());
    }
    return true;
}

void Playfield::explode_piece(Piece_Base& piece)
{
    redraw_effect_style();
    start_clear_effect(0.0f);
    for (uint32_t i = 0; i < piece.cube_count; ++i) {
        Cube& cube = piece.cubes[i];
        const Vec3 at = piece.cube_position(cube);
        add_clear_block(cube, at);
        cube_particles(effect_style, cube.color, at);
        cube.clear_timer = 0.0f;
        cube.clearing = 1;
        cube.alive = 0;
    }
    piece.has_dying_cubes = 1;
}
