// Cascades, settling and removal: splitting broken pieces, the classic collapse, the settling
// after the end of a game, the piece rate; and the placement measures.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/Piece_Rate.h"
#include "base/Random.h"
#include "tests/Set_Fixture.h"

namespace {

using Rows = std::vector<std::string>;

// Kills the cubes of the piece that lie in the given cells (as a clear would, once its time
// has run out).
void kill_at(Playfield& field, const std::vector<Cell_Index>& cells)
{
    for (const Cell_Index& c : cells) {
        Well_Cell& cell = field.grid.cell(c);
        // ASSERT_NE here returns only from kill_at, so a missing cube is reported but the calling
        // test goes on.
        ASSERT_NE(cell.cube, nullptr);
        cell.cube->alive = 0;
    }
}

// Where the cubes of all landed pieces are in the well, sorted, piece by piece.
std::vector<std::vector<Vec3>> landed_cells(const Playfield& field)
{
    std::vector<std::vector<Vec3>> out;
    for (const Piece_Base& p : field.landed_pieces) {
        std::vector<Vec3> cells;
        for (uint32_t i = 0; i < p.cube_count; ++i)
            cells.push_back(p.cube_position(p.cubes[i]));
        // Cubes are sorted by y then x, and pieces by their first cell, so the result does not
        // depend on the order of landed_pieces or of a piece's cubes.
        std::sort(cells.begin(), cells.end(), [](const Vec3& a, const Vec3& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        out.push_back(cells);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.front().x != b.front().x ? a.front().x < b.front().x : a.front().y < b.front().y;
    });
    return out;
}

// One cascade step without gravity: dead cubes go, then broken pieces split and merge.
void split_step(Playfield& field)
{
    // Dead cubes are dropped and the grid rebuilt before splitting, so split_broken_pieces sees
    // only live cubes; merging runs only when something was split.
    field.drop_cleared_cubes();
    field.rebuild_grid();
    if (field.split_broken_pieces())
        field.merge_pending_pieces();
}

} // namespace

TEST(Cascades, APieceCutInTwoBecomesTwoPiecesThatFallApart)
{
    Well_Fixture f({"A.A",
                    "AAA",
                    "B.."});
    f.field.gravity = 49.05f;
    // Rows are written top first, so y 0 is the bottom "B.." row and y 1 is the middle row being
    // killed.
    kill_at(f.field, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
    split_step(f.field);
    ASSERT_EQ(f.field.landed_pieces.size(), 3u);
    // Every cube stays where it was in the well.
    EXPECT_EQ(landed_cells(f.field), (std::vector<std::vector<Vec3>>{{{0, 0, 0}}, {{0, 2, 0}}, {{2, 2, 0}}}));
    // After settling, the left A part rests on B in column 0 and the right part falls to the floor
    // of column 2.
    settle(f.field, 60);
    EXPECT_EQ(picture(f.field), (Rows{"...", "1..", "1.1"}));
}

TEST(Cascades, APieceInThreePartsSplitsOnTwoSteps)
{
    Well_Fixture f({"A.A.A",
                    "AAAAA"});
    // Killing the bottom row leaves three lone cubes at y 1.
    kill_at(f.field, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // One part splits off per step: two pieces after the first step, three after the second, and a
    // third step finds nothing more to split.
    split_step(f.field);
    EXPECT_EQ(f.field.landed_pieces.size(), 2u);
    split_step(f.field);
    EXPECT_EQ(f.field.landed_pieces.size(), 3u);
    split_step(f.field);
    EXPECT_EQ(f.field.landed_pieces.size(), 3u);
    EXPECT_EQ(landed_cells(f.field),
              (std::vector<std::vector<Vec3>>{{{0, 1, 0}}, {{2, 1, 0}}, {{4, 1, 0}}}));
    // changed is back to 0 on every piece once nothing is left to split.
    for (const Piece_Base& p : f.field.landed_pieces)
        EXPECT_EQ(p.changed, 0);
}

TEST(Cascades, DeadCubesHoldNothingTogether)
{
    // The second cube has died and is not dropped yet: it joins nothing.
    Well_Fixture f({"AAAA.A"});
    Piece_Base& a = f.piece('A');
    kill_at(f.field, {{1, 0, 0}});
    // part starts as a copy of a. After split_off, a keeps only the cube at x 0, and part holds
    // the three live cubes past the dead one (x 2, 3 and 5), which are still not all joined, so
    // part is marked changed.
    Piece_Base part(a);
    ASSERT_TRUE(a.split_off(part));
    EXPECT_EQ(a.cube_count, 1u); // the first cube alone; the dead one is gone
    EXPECT_EQ(a.changed, 0);
    EXPECT_EQ(part.cube_count, 3u);
    EXPECT_EQ(part.changed, 1); // split again on a later step
    // Splitting part again separates the lone cube at x 5 from the pair, whichever of the two
    // pieces ends up with it.
    Piece_Base third(part);
    ASSERT_TRUE(part.split_off(third));
    EXPECT_EQ(part.cube_count + third.cube_count, 3u);
    EXPECT_EQ(std::min(part.cube_count, third.cube_count), 1u);
}

TEST(Cascades, EmptiedPiecesDisappear)
{
    Well_Fixture f({"AB"});
    kill_at(f.field, {{0, 0, 0}});
    f.field.drop_cleared_cubes();
    ASSERT_EQ(f.field.landed_pieces.size(), 1u);
    // The address check shows that removing the emptied piece leaves B where it was, so references
    // to it still point at it.
    EXPECT_EQ(&f.field.landed_pieces.front(), &f.piece('B'));
    f.field.rebuild_grid();
    // Cell (0, 0, 0) held A's dead cube; after the rebuild it names no piece.
    EXPECT_EQ(f.field.grid.cell(0, 0, 0).piece, nullptr);
}

TEST(Cascades, ClassicCollapseDropsRowsAboveEmptiedRows)
{
    struct Case {
        const char* name;
        Rows rows;
        std::vector<int> cleared; // rows emptied before the collapse
        Rows collapsed;
    };
    // Each piece above emptied rows drops by the number of emptied rows beneath it. In "rows
    // apart", D sits above one cleared row and drops one, while B sits above two and drops two.
    const Case cases[] = {
        {"one row",
         {".B..",
          "AAAA",
          "C..C"},
         {1},
         {"....",
          ".1..",
          "1..1"}},
        {"two rows",
         {"..B.",
          "AAAA",
          "AAAA",
          "C..C"},
         {1, 2},
         {"....",
          "....",
          "..1.",
          "1..1"}},
        {"rows apart",
         {"B...",
          "AAAA",
          "D...",
          "EEEE",
          "C..C"},
         {1, 3},
         {"....",
          "....",
          "1...",
          "1...",
          "1..1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(c.rows);
        // Set to 1 for the classic collapse these cases exercise.
        f.field.game_profile.gravity_style = 1;
        std::vector<Cell_Index> cells;
        // Cleared row indices count from the bottom, and each row is four cells wide.
        for (int y : c.cleared)
            for (int x = 0; x < 4; ++x)
                cells.push_back({x, y, 0});
        kill_at(f.field, cells);
        f.field.drop_cleared_cubes();
        f.field.rebuild_grid();
        f.field.collapse_empty_rows();
        EXPECT_EQ(picture(f.field), c.collapsed);
        for (const Piece_Base& p : f.field.landed_pieces) {
            // A copy with bounds recomputed from its cubes must match, so the collapse has to move
            // box_min and box_max along with the cubes.
            Piece_Base fresh(p);
            fresh.update_bounds();
            EXPECT_EQ(p.box_min, fresh.box_min); // the bounds follow the cubes
            EXPECT_EQ(p.box_max, fresh.box_max);
        }
    }
}

TEST(Cascades, ClassicCollapseMovesOnlyCubesAtRest)
{
    Well_Fixture f({".B.",
                    "...",
                    "A.A"});
    // The falling player piece at (2, 2) also sits above the empty row but must not move.
    Piece& falling = f.add_player({{0, 0, 0}}, Vec3(2, 2, 0));
    f.field.rebuild_grid();
    f.field.collapse_empty_rows();
    // B at y 2 drops into the empty row y 1.
    EXPECT_EQ(f.piece('B').cube_position(f.piece('B').cubes[0]), Vec3(1, 1, 0));
    EXPECT_EQ(falling.cube_position(falling.cubes[0]), Vec3(2, 2, 0));
    EXPECT_EQ(picture(f.field), (Rows{"..1", ".1.", "1.1"}));
}

TEST(Cascades, SettlingExplodesOnePieceEverySixSteps)
{
    Well_Fixture f({"A.B.C"});
    // A fixed seed keeps the settling order the same on every run.
    f.random.seed(3);
    std::vector<int> explosions; // the steps at which a piece exploded
    int steps = 0;
    // settle_step returns false once nothing is left; the step limit stops the loop if that never
    // happens.
    while (f.field.settle_step()) {
        ++steps;
        // A new effect is counted as one explosion at the step it appears.
        if (effect_count(f.field) > explosions.size())
            explosions.push_back(steps);
        ASSERT_LT(steps, 100);
    }
    // Three pieces explode six steps apart, starting at step 2, and the fifteenth step is the last
    // that reports work. Three effect blocks and three particle cubes remain in all.
    EXPECT_EQ(explosions, (std::vector<int>{2, 8, 14}));
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(effect_block_count(f.field), 3u);
    EXPECT_EQ(particle_cube_count(f.field), 3u);
    EXPECT_TRUE(f.field.landed_pieces.empty());
    EXPECT_FALSE(f.field.settle_step());
}

TEST(Cascades, PieceRate)
{
    Piece_Rate rate;
    rate.record_piece_rate(1000.0);
    EXPECT_TRUE(rate.raw.empty()); // the first piece records nothing
    // 2000 ms between pieces is 30 pieces per minute.
    rate.record_piece_rate(3000.0);
    ASSERT_EQ(rate.raw.size(), 1u);
    EXPECT_FLOAT_EQ(rate.raw[0], 30.0f);
    EXPECT_FLOAT_EQ(rate.means[0], 30.0f);
    EXPECT_FLOAT_EQ(rate.smoothed_rate, 30.0f);
    rate.record_piece_rate(3000.05); // too soon: ignored, and the time stays
    EXPECT_EQ(rate.raw.size(), 1u);
    EXPECT_EQ(rate.last_piece_ms, 3000.0);
    rate.record_piece_rate(4000.0); // 60 per minute
    // The mean of 30 and 60 is 45, and the smoothed rate mixes 5 percent of the new mean with 95
    // percent of the old value.
    EXPECT_FLOAT_EQ(rate.means[1], 45.0f);
    EXPECT_FLOAT_EQ(rate.smoothed_rate, 0.05f * 45.0f + 0.95f * 30.0f);
    // The mean covers the last ten rates.
    for (int i = 0; i < 12; ++i)
        rate.record_piece_rate(4000.0 + 500.0 * (i + 1)); // 120 per minute
    // Twelve rates of 120 fill the last ten, so their mean is exactly 120.
    EXPECT_FLOAT_EQ(rate.means.back(), 120.0f);
    EXPECT_EQ(rate.smoothed.size(), rate.raw.size());
    // reset clears the history and sets the last time back to -1.
    rate.reset();
    EXPECT_EQ(rate.last_piece_ms, -1.0);
    EXPECT_TRUE(rate.raw.empty());
}

TEST(Placement_Measures, OnSmallWells)
{
    struct Case {
        const char* name;
        Rows rows;
        std::vector<Vec3> piece; // offsets
        Vec3 at;
        int32_t height_below;
        int32_t contacts;
        int32_t colour_contacts;
        int32_t full_rows;
    };
    // The colour sums are written as weights per matching neighbour, 2 for each side and 1 for
    // each corner, as the next test pins down.
    const Case cases[] = {
        {"one cube on the floor", {"....", "...."}, {{0, 0, 0}}, {1, 0, 0}, 2, 0, 0, 0},
        {"beside the left wall", {"....", "...."}, {{0, 0, 0}}, {0, 1, 0}, 1, 0, 0, 0},
        {"on a cube, beside another",
         {"....",
          "AA.."},
         {{0, 0, 0}}, {1, 1, 0}, 1, 4, 2 + 1, 0},
        {"completing a row",
         {"....",
          "A.AA"},
         {{0, 0, 0}, {0, 1, 0}}, {1, 0, 0}, 2 + 1, 1 + 1, 2 + 2 + 1 + 1, 1},
        {"a fraction truncates",
         {"...",
          "...",
          "..."},
         {{0, 0, 0}, {1, 0, 0}}, {0, 0.5f, 0}, 4, 0, 0, 0}, // 2.5 -> 2, 2 + 2.5 -> 4
        {"above the well counts no row", {"AAA"}, {{0, 0, 0}}, {1, 1, 0}, 0, 4, 2 + 1 + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(c.rows);
        Piece_Base piece;
        for (const Vec3& o : c.piece) {
            Cube cube;
            cube.x = o.x;
            cube.y = o.y;
            // Only x and y come from the offsets, and every cube of the test piece gets colour 1.
            cube.color = 1;
            piece.add_cube(cube);
        }
        piece.position = c.at;
        EXPECT_EQ(piece.height_below(f.field.grid), c.height_below);
        EXPECT_EQ(piece.count_contacts(f.field.grid), c.contacts);
        EXPECT_EQ(piece.count_colour_contacts(f.field.grid), c.colour_contacts);
        // Measured before the piece is in the grid; full rows once it fills its own cells.
        Piece_Base& placed = f.field.add_landed_piece(piece);
        EXPECT_EQ(placed.count_full_rows(f.field.grid), c.full_rows);
    }
}

TEST(Placement_Measures, ColourContactsWeighSidesTwiceAndCornersOnce)
{
    Well_Fixture f({"ABA",
                    "B.B",
                    "ABA"});
    // Corner pieces get colour 2 and side pieces colour 3, so each colour touches the centre at
    // one kind of neighbour only.
    for (auto& [name, p] : f.pieces)
        for (uint32_t i = 0; i < p->cube_count; ++i)
            p->cubes[i].color = name == 'A' ? 2u : 3u;
    Piece_Base piece;
    Cube cube;
    cube.color = 3;
    piece.add_cube(cube);
    piece.position = Vec3(1, 1, 0);
    // Colour 3 matches the four side cubes at weight 2, colour 2 matches the four corners at
    // weight 1, and colour 5 matches none.
    EXPECT_EQ(piece.count_colour_contacts(f.field.grid), 4 * 2);
    piece.cubes[0].color = 2;
    EXPECT_EQ(piece.count_colour_contacts(f.field.grid), 4 * 1);
    piece.cubes[0].color = 5;
    EXPECT_EQ(piece.count_colour_contacts(f.field.grid), 0);
}
