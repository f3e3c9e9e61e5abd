// The well grid, its cells, the passable rule above the well and the cell cache.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "settings/Player_Profile.h"
#include "tests/Well_Fixture.h"

// The index is x + width * (y + height * z), so x runs fastest. For width 3 and height 4, cell (1,
// 2, 1) sits at 1 + 3 * (2 + 4 * 1) = 19, and (2, 3, 1) at 2 + 3 * (3 + 4) = 23, the last of the
// 24 cells.
TEST(Well_Grid, CellIndexRunsXFastestAndZSlowest)
{
    Well_Grid grid;
    grid.resize(3, 4, 2);
    // 3 * 4 * 2 = 24. ASSERT ends the test here on a wrong size, so the address checks below never
    // run against a vector of the wrong length.
    ASSERT_EQ(grid.cells.size(), 24u);
    const struct { int x, y, z; size_t index; } cases[] = {
        {0, 0, 0, 0}, {2, 0, 0, 2}, {0, 1, 0, 3}, {2, 3, 0, 11}, {0, 0, 1, 12}, {1, 2, 1, 19}, {2, 3, 1, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The cell's address minus the vector's base gives its place in the layout, so the test
        // checks where each cell is stored and not only what it holds.
        EXPECT_EQ(&grid.cell(c.x, c.y, c.z) - grid.cells.data(), static_cast<ptrdiff_t>(c.index));
    }
    // Each axis is checked against [0, extent): 3, 4 and 2 are each the first value past width,
    // height and depth, and -1 is one below zero.
    EXPECT_TRUE(grid.contains(2, 3, 1));
    EXPECT_FALSE(grid.contains(3, 0, 0));
    EXPECT_FALSE(grid.contains(0, 4, 0));
    EXPECT_FALSE(grid.contains(0, 0, 2));
    EXPECT_FALSE(grid.contains(-1, 0, 0));
}

TEST(Well_Grid, ExtentsFromDamagedSettingsStayInRange)
{
    Well_Grid grid;
    // The negative width is raised to 0 and the height of 1000 is lowered to max_extent. With a
    // width of 0 the cell count is 0, so the vector stays empty and contains refuses even the
    // origin.
    grid.resize(-5, 1000, 2);
    EXPECT_EQ(grid.width, 0);
    EXPECT_EQ(grid.height, Well_Grid::max_extent);
    EXPECT_EQ(grid.depth, 2);
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_FALSE(grid.contains(0, 0, 0));
}

TEST(Well_Grid, CellOfACubeIsTheFloorOfItsPosition)
{
    // The cases show flooring, not rounding toward zero: -0.5 gives -1 rather than 0, and -1.5
    // gives -2. Whole values such as 4.0 and -1.0 keep their own cell.
    const struct { float v; int32_t cell; } cases[] = {
        {4.5f, 4}, {4.0f, 4}, {3.999f, 3}, {0.0f, 0}, {-0.01f, -1}, {-0.5f, -1}, {-1.0f, -1}, {-1.5f, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Well_Grid::cell_coordinate(c.v), c.cell);
    }
    // Values no grid can hold land far outside it instead of overflowing the conversion.
    EXPECT_LT(Well_Grid::cell_coordinate(std::nanf("")), -1000);
    // Converting 1e30 or infinity straight to int32_t is undefined in C++. These checks only ask
    // that the result falls beyond ±1000, on the side of the value's sign, with NaN going to the
    // low side.
    EXPECT_GT(Well_Grid::cell_coordinate(1e30f), 1000);
    EXPECT_LT(Well_Grid::cell_coordinate(-INFINITY), -1000);
}

TEST(Playfield, PieceBetweenRowsOccupiesTheLowerRow)
{
    Well_Fixture f(4, 8);
    // The y of 4.5 floors to row 4. The cube offsets (0, 0, 0) and (1, 0, 0) from x 1 then fill
    // cells (1, 4) and (2, 4). Each cell names both the owning piece and the exact cube.
    Piece& p = f.add_player({{0, 0, 0}, {1, 0, 0}}, Vec3(1.0f, 4.5f, 0.0f));
    EXPECT_EQ(f.field.grid.cell(1, 4, 0).piece, &p);
    EXPECT_EQ(f.field.grid.cell(2, 4, 0).cube, &p.cubes[1]);
    EXPECT_EQ(f.field.grid.cell(1, 5, 0).piece, nullptr);
}

TEST(Playfield, PlaceSkipsCubesOutsideAndReportsThem)
{
    Well_Fixture f(4, 4);
    // The well has rows 0 to 3. At y 3 the second cube, at offset y 1, would be in row 4, so only
    // (2, 3) is filled. place_piece then reports false. At y 2 both cubes fit in rows 2 and 3, and
    // it reports true.
    Piece& p = f.add_player({{0, 0, 0}, {0, 1, 0}}, Vec3(2.0f, 3.0f, 0.0f));
    EXPECT_EQ(f.field.grid.cell(2, 3, 0).piece, &p);
    EXPECT_FALSE(f.field.place_piece(p));
    p.position.y = 2.0f;
    EXPECT_TRUE(f.field.place_piece(p));
}

TEST(Playfield, PlacingOverAnotherPieceTakesTheCellAndRemovingKeepsIt)
{
    // The last string is row 0, so A sits in cell (1, 0).
    Well_Fixture f({"....",
                    ".A.."});
    Piece_Base& a = f.piece('A');
    Piece& p = f.add_player({{0, 0, 0}}, Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(f.field.grid.cell(1, 0, 0).piece, &p);
    // A's removal leaves the cell that the player's piece took over.
    f.field.remove_piece(a);
    EXPECT_EQ(f.field.grid.cell(1, 0, 0).piece, &p);
    // Removing the player's piece clears both pointers, since that is the piece the cell now
    // names. Removing A before this left the cell alone.
    f.field.remove_piece(p);
    EXPECT_EQ(f.field.grid.cell(1, 0, 0).piece, nullptr);
    EXPECT_EQ(f.field.grid.cell(1, 0, 0).cube, nullptr);
}

TEST(Playfield, SolidOnlyWhenEveryRestConditionHolds)
{
    struct Case {
        const char* name;
        void (*change)(Piece_Base&);
        uint32_t solid;
    };
    // Each case changes exactly one condition from the at-rest state. Only the unchanged case
    // gives solid 1, so a single failing condition is enough to make the cell not solid. This
    // includes a position a quarter row or half a column off the grid.
    const Case cases[] = {
        {"at rest", [](Piece_Base&) {}, 1},
        {"cube clearing", [](Piece_Base& p) { p.cubes[0].clearing = 1; }, 0},
        {"cube dead", [](Piece_Base& p) { p.cubes[0].alive = 0; }, 0},
        {"lock timer running", [](Piece_Base& p) { p.lock_timer = 0.1f; }, 0},
        {"not landed", [](Piece_Base& p) { p.landed = 0; }, 0},
        {"dying cubes", [](Piece_Base& p) { p.has_dying_cubes = 1; }, 0},
        {"between rows", [](Piece_Base& p) { p.position.y += 0.25f; }, 0},
        {"between columns", [](Piece_Base& p) { p.position.x += 0.5f; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(4, 4);
        Piece_Base& p = f.add_landed({{0, 0, 0}}, Vec3(1.0f, 1.0f, 0.0f));
        c.change(p);
        // The change is made after the piece was placed, so the grid must be rebuilt before the
        // solid flag can reflect it.
        f.field.rebuild_grid();
        EXPECT_EQ(f.field.grid.cell(1, 1, 0).solid, c.solid);
    }
}

TEST(Playfield, PassableRuleOutsideTheGrid)
{
    struct Case {
        int x, y, z;
        bool passable;
    };
    // A 4 x 5 x 1 well with the default up axis: m = 5 rows above it.
    const Case up_y[] = {
        {0, 5, 0, true},  {3, 9, 0, true},   {0, 10, 0, false}, {0, -1, 0, false}, {-1, 5, 0, false},
        {4, 5, 0, false}, {-1, 0, 0, false}, {4, 0, 0, false},  {0, 5, 1, false},  {0, 5, -1, false},
    };
    // The passable band is y 5 through 9, within x 0 to 3 and z 0. y 10 is the first row past it.
    // The cells below, beside, in front of and behind the well in these cases are all refused.
    Well_Fixture f(4, 5, 1);
    for (const Case& c : up_y) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        EXPECT_EQ(f.field.cell_passable_outside(c.x, c.y, c.z), c.passable);
    }
    // The 3D style: a 3 x 3 x 4 well with the up axis along z, m = 4 layers above it.
    const Case up_z[] = {
        {0, 0, 4, true}, {2, 2, 7, true}, {0, 0, 8, false}, {0, 0, -1, false},
        {0, 3, 5, false}, {3, 0, 5, false}, {0, -1, 5, false}, {-1, 0, 5, false},
    };
    Well_Fixture g(3, 3, 4);
    // Moving the profile's gravity direction from the y axis to the z axis makes z the up axis.
    // The band is then z 4 through 7, within x and y 0 to 2.
    g.field.game_profile.gravity_direction[1] = 0.0f;
    g.field.game_profile.gravity_direction[2] = 1.0f;
    for (const Case& c : up_z) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        EXPECT_EQ(g.field.cell_passable_outside(c.x, c.y, c.z), c.passable);
    }
}

TEST(Playfield, RebuildPlacesLandedAndPlayerPieces)
{
    Well_Fixture f({"....",
                    "....",
                    "....",
                    "AA.B"});
    Piece& p = f.add_player({{0, 0, 0}}, Vec3(2, 3, 0));
    const uint32_t before = f.field.grid_rebuilds;
    // Clearing first means every cell checked below was written by rebuild_grid itself and not
    // left over from the fixture's placements. grid_rebuilds counts each call.
    f.field.grid.clear();
    f.field.rebuild_grid();
    EXPECT_EQ(f.field.grid_rebuilds, before + 1);
    EXPECT_EQ(f.field.grid.cell(0, 0, 0).piece, &f.piece('A'));
    EXPECT_EQ(f.field.grid.cell(1, 0, 0).piece, &f.piece('A'));
    EXPECT_EQ(f.field.grid.cell(3, 0, 0).piece, &f.piece('B'));
    EXPECT_EQ(f.field.grid.cell(2, 3, 0).piece, &p);
    EXPECT_EQ(f.field.grid.cell(2, 0, 0).piece, nullptr);
}

TEST(Playfield, LandedPiecesKeepTheirPlaceWhileTheListGrows)
{
    Well_Fixture f({"A..."});
    Piece_Base* a = &f.piece('A');
    // Two hundred additions force the container to grow. The test requires that the first piece's
    // address, which the grid cells hold, still holds afterwards.
    for (int i = 0; i < 200; ++i)
        f.field.add_landed_piece(Piece_Base());
    EXPECT_EQ(&f.field.landed_pieces.front(), a);
    EXPECT_EQ(f.field.grid.cell(0, 0, 0).piece, a);
}

TEST(Cell_Cache, SyncLogsOnlyChangedCellsInOrder)
{
    Well_Fixture f(3, 2);
    Cell_Cache& cache = f.field.cell_cache;
    EXPECT_EQ(cache.width_byte, 3);
    EXPECT_EQ(cache.height_byte, 2);
    EXPECT_EQ(cache.depth_byte, 1);
    // A sync of an empty grid logs nothing but still raises update_counter to 1.
    cache.sync(f.field.grid);
    EXPECT_TRUE(cache.changes.empty());
    EXPECT_EQ(cache.update_counter, 1u);

    // The cubes at offsets x 0 and 1 from (1, 1) fill cells (1, 1) and (2, 1).
    Piece_Base& a = f.add_landed({{0, 0, 0}, {1, 0, 0}}, Vec3(1.0f, 1.0f, 0.0f));
    a.cubes[0].color = 3;
    a.cubes[1].color = 0x105; // only the low byte is kept
    cache.sync(f.field.grid);
    // Cells are scanned in index order, so (1, 1), at index 4, is logged before (2, 1), at index
    // 5.
    ASSERT_EQ(cache.changes.size(), 2u);
    EXPECT_EQ(cache.changes[0].x, 1);
    EXPECT_EQ(cache.changes[0].y, 1);
    EXPECT_EQ(cache.changes[0].color, 3);
    // An entry carries update_counter's value from before its sync raised it. This is the second
    // sync, so the entries carry 1 and the counter becomes 2.
    EXPECT_EQ(cache.changes[0].counter, 1u);
    EXPECT_EQ(cache.changes[1].x, 2);
    // 0x105 keeps its low byte, 0x05, so the log shows 5.
    EXPECT_EQ(cache.changes[1].color, 5);

    // Moving the piece down one row: the two new cells first (row 0), then the two emptied.
    f.field.remove_piece(a);
    a.position.y = 0.0f;
    f.field.place_piece(a);
    cache.sync(f.field.grid);
    // 2 + 4 = 6 entries. The new cells (1, 0) and (2, 0) have indices 1 and 2, below the emptied 4
    // and 5, so they come first. Entry 4 is an emptied cell with colour 0, and entry 5 carries 2
    // from the third sync.
    ASSERT_EQ(cache.changes.size(), 6u);
    EXPECT_EQ(cache.changes[2].y, 0);
    EXPECT_EQ(cache.changes[4].y, 1);
    EXPECT_EQ(cache.changes[4].color, 0);
    EXPECT_EQ(cache.changes[5].counter, 2u);
    EXPECT_EQ(cache.update_counter, 3u);

    // Replaying the log onto an empty grid gives the cache.
    std::vector<uint8_t> colors(6, 0);
    // Later entries for a cell overwrite earlier ones, so applying the log in order leaves each
    // cell's final colour. The index y * 3 + x matches the cache's layout for width 3 and depth 1.
    for (const Cell_Cache_Entry& e : cache.changes)
        colors[e.y * 3 + e.x] = e.color;
    for (size_t i = 0; i < colors.size(); ++i)
        EXPECT_EQ(colors[i], cache.cells[i].color) << i;
}

TEST(Playfield, TakesTheProfileSwitchesAndLogsItsRelease)
{
    Well_Fixture f({"A..."});
    Player_Profile profile;
    profile.smooth_movement = 0;
    profile.billboards = 1;
    // A smooth_movement of 0 appears as a rotation_animation of 0, while billboards is copied as
    // it stands.
    f.field.use_profile_switches(profile);
    EXPECT_EQ(f.field.rotation_animation, 0);
    EXPECT_EQ(f.field.billboards, 1);

    std::vector<std::string> lines;
    // Only non-error lines are kept, so the comparison below sees exactly the informational lines
    // that release writes.
    set_log_listener([&](bool is_error, const std::string& text) {
        if (!is_error)
            lines.push_back(text);
    });
    f.field.release();
    // The listener captures the local vector by reference, so it is removed before the test goes
    // on and before the vector is gone.
    set_log_listener(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"\nplayfield-tiles free'd."});
    EXPECT_TRUE(f.field.landed_pieces.empty());
    EXPECT_TRUE(f.field.grid.cells.empty());
    // After release the grid behaves like a zero-sized one: no cells, and contains refuses even
    // the origin.
    EXPECT_FALSE(f.field.grid.contains(0, 0, 0));
}
