// Clear detection: lines, planes, colour strides, fusing, squares and the mouse style's groups;
// what each clears, what it counts, and that what stood above falls afterwards.
#include <gtest/gtest.h>

#include "base/Random.h"
#include "tests/Set_Fixture.h"

namespace {

using Rows = std::vector<std::string>;

// A fixture whose clears kill at once and whose pieces fall fast.
struct Clear_Fixture : Well_Fixture {
    // Rows list the well from the top down: the last string is the bottom row, y 0, as the square
    // test's index c.h + 1 - y shows. A positive clear_duration becomes the marked cubes'
    // clear_timer, as the marking test checks.
    explicit Clear_Fixture(const Rows& rows, float clear_duration = 0.0f) : Well_Fixture(rows)
    {
        init(clear_duration);
    }
    // An empty well of the given size, with the same settings as the row constructor.
    Clear_Fixture(int32_t width, int32_t height) : Well_Fixture(width, height) { init(0.0f); }

    void init(float clear_duration)
    {
        bindings.line_clear_duration = clear_duration;
        field.gravity = 49.05f;
        // Clear detectors draw from this generator, so a fixed seed keeps the drawn effect style
        // the same from run to run.
        random.seed(7);
    }
};

} // namespace

TEST(Clears, FullLinesClearAndWhatStoodAboveFalls)
{
    struct Case {
        const char* name;
        Rows rows;
        int lines;
        std::vector<int32_t> sounds; // after the clear
        Rows settled;
    };
    // The well is four wide, so each cleared line gives four points and four cubes. Sound 13 plays
    // on every clear; three lines add 15 and four add 16, while one line adds nothing. In the
    // three-line case the bottom row keeps its hole and stays, and the lone B cube falls three
    // rows to rest on it.
    const Case cases[] = {
        {"one line",
         {"....",
          ".BB.",
          "AAAA"},
         1, {13},
         {"....",
          "....",
          ".11."}},
        {"four lines at once",
         {".B..",
          "CCCC",
          "CCCC",
          "DDDD",
          "DDDD"},
         4, {13, 16},
         {"....",
          "....",
          "....",
          "....",
          ".1.."}},
        {"three lines",
         {"B...",
          "CCCC",
          "CCCC",
          "DDDD",
          "EE.E"},
         3, {13, 15},
         {"....",
          "....",
          "....",
          "1...",
          "11.1"}},
        {"a line through a piece splits it",
         {"A.A.",
          "AAAA",
          "B..C"},
         1, {13},
         {"....",
          "1...",
          "1.11"}},
        {"a hole stops the line",
         {"....",
          "AA.A"},
         0, {},
         {"....",
          "11.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Fixture f(c.rows);
        paint(f);
        // The return value says whether any line was found; pending_clears rises by one for each
        // line.
        EXPECT_EQ(f.field.clear_full_lines(), c.lines > 0);
        EXPECT_EQ(f.field.stats.record.lines, c.lines);
        EXPECT_EQ(f.field.pending_clears, c.lines);
        EXPECT_EQ(f.field.clear_points, c.lines * 4);
        EXPECT_EQ(f.field.clear_cube_count, c.lines * 4);
        // clear_found and the effect count stay at one however many lines go at once, while each
        // cleared cube gets its own effect block.
        EXPECT_EQ(f.field.clear_found, c.lines > 0 ? 1 : 0);
        EXPECT_EQ(f.events.entries(), c.sounds);
        EXPECT_EQ(effect_count(f.field), c.lines > 0 ? 1u : 0u);
        EXPECT_EQ(effect_block_count(f.field), static_cast<size_t>(c.lines * 4));
        // Sixty steps let the cleared cubes die and everything above come to rest; in the
        // splitting case A's two remaining cubes land separately, one on B and one on the floor at
        // column 2.
        settle(f.field, 60);
        EXPECT_EQ(picture(f.field), c.settled);
    }
}

TEST(Clears, LinesNeedSolidCubesThatCountForLines)
{
    // A cube without the line flag, or a piece still falling, keeps the row from clearing.
    Clear_Fixture f({"AAAB", "CCCC"}, 0.5f);
    paint(f);
    // B's only cube, in the top row, keeps just the stride flag and lacks the line flag, so that
    // row must stay.
    f.piece('B').cubes[0].flags = cube_flag_stride;
    f.piece('C').lock_timer = 0.2f; // not locked yet
    // rebuild_grid must follow each change to a piece, since the detector reads the grid and not
    // the pieces.
    f.field.rebuild_grid();
    EXPECT_FALSE(f.field.clear_full_lines());
    f.piece('C').lock_timer = 0.0f;
    f.field.rebuild_grid();
    EXPECT_TRUE(f.field.clear_full_lines());
    // The recorded position lies on the cleared bottom row, y 0.
    EXPECT_EQ(f.field.last_clear_position, Vec3(2.0f, 0.0f, 0.0f));
    // Marked: clearing with the duration, flash colour, no clear flags; no longer solid.
    const Piece_Base& c = f.piece('C');
    for (uint32_t i = 0; i < c.cube_count; ++i) {
        EXPECT_EQ(c.cubes[i].clearing, 1);
        EXPECT_EQ(c.cubes[i].alive, 1);
        EXPECT_FLOAT_EQ(c.cubes[i].clear_timer, 0.5f);
        EXPECT_EQ(c.cubes[i].color, 8u);
        EXPECT_EQ(c.cubes[i].flags, 0u);
    }
    // In this picture the marked row shows as '+', while the top row, held back by B, still shows
    // its colour as '1'.
    EXPECT_EQ(picture(f.field, 0, true), (Rows{"1111", "++++"}));
    // Found once: the marked row is not found again.
    EXPECT_FALSE(f.field.clear_full_lines());
    EXPECT_EQ(f.field.stats.record.lines, 1);
}

TEST(Clears, ClearSoundRisesWithPendingClears)
{
    Clear_Fixture f({"AAAA"});
    paint(f);
    f.field.pending_clears = 2;
    ASSERT_TRUE(f.field.clear_full_lines());
    ASSERT_EQ(f.events.sounds.size(), 1u);
    // With two clears already pending, the one new clear plays at pitch 1.8, and the count then
    // goes from 2 to 3.
    EXPECT_EQ(f.events.sounds[0].entry, 13);
    EXPECT_FLOAT_EQ(f.events.sounds[0].pitch, 1.8f);
    EXPECT_EQ(f.field.pending_clears, 3);
}

TEST(Clears, EveryDetectorCallDrawsOneEffectStyle)
{
    Clear_Fixture f({"....", "AA.A"});
    paint(f);
    // Three detector calls on a well with nothing to clear still advance the generator exactly
    // three times, once each, and the drawn style lands in 0 to 2.
    Random_Generator expected(99);
    f.random.seed(99);
    f.field.clear_full_lines();
    f.field.clear_color_strides(); // strides off (length 0) still draw
    f.field.clear_full_planes();
    for (int i = 0; i < 3; ++i)
        expected.next();
    EXPECT_EQ(f.random.state(), expected.state());
    EXPECT_GE(f.field.effect_style, 0);
    EXPECT_LE(f.field.effect_style, 2);
}

TEST(Clears, FullPlaneClearsAndTheLayerAboveFalls)
{
    // A 2 by 2 by 3 well in the 3D style, with gravity turned from y to z, so planes of constant z
    // play the part of lines.
    Well_Fixture f(2, 2, 3);
    f.bindings.line_clear_duration = 0.5f;
    f.field.game_profile.overall_style = style_3d;
    f.field.game_profile.gravity_direction[1] = 0.0f;
    f.field.game_profile.gravity_direction[2] = 1.0f;
    f.field.gravity = 49.05f;
    Piece_Base& floor = f.add_landed({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, Vec3(0, 0, 0));
    Piece_Base& above = f.add_landed({{0, 0, 0}}, Vec3(1, 1, 2));
    for (Piece_Base* p : {&floor, &above})
        for (uint32_t i = 0; i < p->cube_count; ++i)
            p->cubes[i].flags = cube_flag_lines;
    Piece& waiting = f.add_player({{0, 0, 0}}, Vec3(0, 0, 2));
    // This 0.25 s entry wait becomes 0.75 below, raised by the 0.5 s clear duration.
    waiting.entry_timer = 0.25f;
    f.field.rebuild_grid();

    ASSERT_TRUE(f.field.clear_full_planes());
    EXPECT_EQ(f.field.stats.record.lines, 1);
    EXPECT_EQ(f.field.clear_points, 4);
    EXPECT_EQ(f.field.clear_cube_count, 4);
    EXPECT_EQ(f.field.pending_clears, 1);
    EXPECT_FLOAT_EQ(waiting.entry_timer, 0.75f); // the piece waits for the clear
    EXPECT_EQ(effect_block_count(f.field), 4u);
    EXPECT_EQ(f.field.last_clear_position, Vec3(0, 0, 0));

    // The waiting piece is removed before settling, so only landed cubes move and the landed list
    // ends with the lone cube.
    f.field.player_pieces.clear();
    f.field.rebuild_grid();
    settle(f.field, 100); // the cleared cubes die after 0.5 s, then the cube above falls
    ASSERT_EQ(f.field.landed_pieces.size(), 1u);
    // The cube drops from z 2 to z 0: the filled floor is gone and the layer at z 1 was empty.
    EXPECT_EQ(f.field.landed_pieces.front().position, Vec3(1, 1, 0));
}

TEST(Clears, ColourStridesOfThreeInEveryDirection)
{
    struct Case {
        const char* name;
        Rows rows;
        int marked;
        int runs;
        Rows settled;
    };
    // In each case the run of colour 1 goes and whatever stood on it falls; colour 3 marks a cube
    // that only falls. In the one-run-only case the bottom row and the left column share their
    // corner cube, and the row is the run taken, so the column's two upper cubes drop to the
    // floor.
    const Case cases[] = {
        {"right",
         {"..3.",
          "111."},
         3, 1,
         {"....",
          "..3."}},
        {"up",
          {"3...",
           "1...",
           "1...",
           "12.."},
         3, 1,
         {"....",
          "....",
          "....",
          "32.."}},
        {"up-right",
         {"..3.",
          "..1.",
          ".12.",
          "122."},
         3, 1,
         {"....",
          "..3.",
          "..2.",
          ".22."}},
        {"up-left",
         {"3...",
          "1...",
          "21..",
          "221."},
         3, 1,
         {"....",
          "3...",
          "2...",
          "22.."}},
        {"a longer run is taken whole",
         {"1111"},
         4, 1,
         {"...."}},
        {"a cube joins one run only",
         {"1...",
          "1...",
          "111."},
         3, 1,
         {"....",
          "1...",
          "1..."}},
        {"a run does not wrap into the next row",
         {"1...",
          "..11"},
         0, 0,
         {"1...",
          "..11"}},
        {"colours must match",
         {"121."},
         0, 0,
         {"121."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Fixture f(c.rows);
        f.field.game_profile.stride_length = 3;
        paint(f);
        f.field.billboards = 1;
        EXPECT_EQ(f.field.clear_color_strides(), c.runs > 0);
        EXPECT_EQ(f.field.clear_points, c.marked);
        EXPECT_EQ(f.field.clear_cube_count, c.marked);
        // Each run found adds one pending clear whatever its length, and every marked cube counts
        // as a point.
        EXPECT_EQ(f.field.pending_clears, c.runs);
        EXPECT_EQ(effect_block_count(f.field), static_cast<size_t>(c.marked));
        EXPECT_EQ(particle_cube_count(f.field), static_cast<size_t>(c.marked));
        // Stride clears never add to the line count.
        EXPECT_EQ(f.field.stats.record.lines, 0);
        settle(f.field, 60);
        EXPECT_EQ(picture(f.field), c.settled);
    }
}

TEST(Clears, StridesNeedTheStrideFlagAndALength)
{
    Clear_Fixture f({"111."});
    // Cubes carrying only the line flag cannot start a run, so a row of three matching cubes still
    // finds nothing.
    paint(f, cube_flag_lines);
    f.field.game_profile.stride_length = 3;
    EXPECT_FALSE(f.field.clear_color_strides()); // no cube may start a run
    paint(f, cube_flag_stride);
    f.field.game_profile.stride_length = 0;
    EXPECT_FALSE(f.field.clear_color_strides()); // strides off
    // A negative length disables strides just as zero does, and none of the three calls leaves a
    // pending clear.
    f.field.game_profile.stride_length = -2;
    EXPECT_FALSE(f.field.clear_color_strides());
    EXPECT_EQ(f.field.pending_clears, 0);
}

TEST(Clears, FusedGroupsClear)
{
    struct Case {
        const char* name;
        Rows rows;
        std::map<char, uint32_t> colours;
        int32_t fuse_size;
        bool fused;
        int cleared;
        Rows settled;
    };
    // Letters map to colours. A group clears once it holds fuse_size cubes or reaches across the
    // whole width, and otherwise fuses into one piece. In the chaining case colour 3 joins A, B
    // and C over five cubes, all cleared, and D of colour 2 falls to the floor.
    const Case cases[] = {
        {"reaches the fuse size",
         {"..C..",
          "AABB."},
         {{'A', 1}, {'B', 1}, {'C', 2}}, 4, true, 4,
         {".....",
          "..2.."}},
        {"chains through several pieces",
         {"...D.",
          "A.C..",
          "ABC.."},
         {{'A', 3}, {'B', 3}, {'C', 3}, {'D', 2}}, 5, true, 5,
         {".....",
          ".....",
          "...2."}},
        {"spans the width with fewer cubes",
         {".C..",
          "AABB"},
         {{'A', 1}, {'B', 1}, {'C', 2}}, 10, true, 4,
         {"....",
          ".2.."}},
        {"fuses without clearing",
         {".....",
          "AABB."},
         {{'A', 1}, {'B', 1}}, 10, true, 0,
         {".....",
          "1111."}},
        {"other colours stay apart",
         {".....",
          "AABB."},
         {{'A', 1}, {'B', 2}}, 4, false, 0,
         {".....",
          "1122."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Fixture f(c.rows);
        f.field.game_profile.fuse_size = c.fuse_size;
        paint(f, 0, c.colours);
        // fuse_pieces returns whether any pieces joined, whether or not they then cleared.
        EXPECT_EQ(f.field.fuse_pieces(), c.fused);
        EXPECT_EQ(f.field.clear_cube_count, c.cleared);
        EXPECT_EQ(f.field.pending_clears, c.cleared > 0 ? 1 : 0);
        settle(f.field, 60);
        EXPECT_EQ(picture(f.field), c.settled);
        if (c.fused && c.cleared == 0) {
            ASSERT_EQ(f.field.landed_pieces.size(), 1u); // one piece of every fused cube
            EXPECT_EQ(f.field.landed_pieces.front().cube_count, 4u);
        }
    }
}

TEST(Clears, FusingNeverPassesSixtyFourCubes)
{
    // Two pieces of 40 cubes each, of one colour, side by side: they stay two pieces.
    Clear_Fixture f(12, 8);
    std::vector<Vec3> block;
    // Each block is 5 columns by 8 rows, 40 cubes, so joining the two would make 80. A fuse_size
    // of 100 keeps those 80 from clearing, which leaves a join as the only possible outcome, and
    // none happens.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            block.push_back(Vec3(static_cast<float>(x), static_cast<float>(y), 0));
    Piece_Base& a = f.add_landed(block, Vec3(0, 0, 0));
    Piece_Base& b = f.add_landed(block, Vec3(5, 0, 0));
    a.color = b.color = 3;
    f.field.game_profile.fuse_size = 100;
    EXPECT_FALSE(f.field.fuse_pieces());
    EXPECT_EQ(a.cube_count, 40u);
    EXPECT_EQ(b.cube_count, 40u);
    EXPECT_EQ(f.field.clear_found, 0);
}

TEST(Clears, SquaresOfEverySize)
{
    struct Case {
        int32_t w;
        int32_t h;
        uint32_t color;
    };
    // Each size is paired with the colour the merged square takes; the test checks that its cubes
    // come out in exactly that colour.
    const Case cases[] = {{4, 4, 10}, {4, 8, 11}, {8, 4, 11}, {8, 8, 12}};
    for (const Case& c : cases) {
        for (const bool clear : {false, true}) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (clear ? " cleared" : " kept"));
            // The rectangle from 2 x 2 pieces a, b, c, ...; a cube Z on top; a free column.
            Rows rows(static_cast<size_t>(c.h + 2), std::string(static_cast<size_t>(c.w + 1), '.'));
            // Each 2 by 2 block gets its own letter: for 4 by 4, the cell at x 3, y 2 gets 'a' + 1
            // * 2 + 1, which is 'd'.
            for (int32_t y = 0; y < c.h; ++y)
                for (int32_t x = 0; x < c.w; ++x)
                    rows[static_cast<size_t>(c.h + 1 - y)][static_cast<size_t>(x)] =
                        static_cast<char>('a' + (y / 2) * (c.w / 2) + x / 2);
            // Row index 1 is y = h, just above the rectangle, so Z rests on the square's top-left
            // cube.
            rows[1][0] = 'Z';
            Clear_Fixture f(rows);
            paint(f, 3);
            EXPECT_FALSE(f.field.find_squares(1, 0, c.w, c.h, c.color, clear)); // off by one
            ASSERT_TRUE(f.field.find_squares(0, 0, c.w, c.h, c.color, clear));
            // The merged square is appended last to the landed pieces.
            const Piece_Base& square = f.field.landed_pieces.back();
            ASSERT_EQ(square.cube_count, static_cast<uint32_t>(c.w * c.h));
            for (uint32_t i = 0; i < square.cube_count; ++i) {
                EXPECT_EQ(square.cubes[i].color, c.color);
                EXPECT_EQ(square.cubes[i].flags, cube_flag_lines); // no longer starts strides
            }
            EXPECT_EQ(f.field.clear_found, clear ? 1 : 0);
            EXPECT_EQ(f.field.clear_cube_count, clear ? c.w * c.h : 0);
            // Squares score no clear points even when they are cleared, though their cubes do
            // count.
            EXPECT_EQ(f.field.clear_points, 0);
            EXPECT_EQ(particle_cube_count(f.field), static_cast<size_t>(c.w * c.h));
            // Dropping the cleared cubes and rebuilding the grid come first, so the piece count
            // and the repeated searches see the well after the merge.
            f.field.drop_cleared_cubes();
            f.field.rebuild_grid();
            if (!clear) {
                // One piece in place of the old ones, and it is not found again.
                EXPECT_EQ(f.field.landed_pieces.size(), 2u);
                EXPECT_FALSE(f.field.find_squares(0, 0, c.w, c.h, c.color, false));
                EXPECT_FALSE(f.field.find_squares(0, 0, c.w, c.h, c.color, true));
            }
            settle(f.field, 60);
            // A deleted square lets the cube on top fall to the floor; a kept one holds it.
            Rows expected(rows.size(), std::string(rows[0].size(), '.'));
            if (clear) {
                expected.back()[0] = '1';
            } else {
                // Rows 2 and below hold the kept square, pictured as '#', with Z on it at row 1;
                // when the square is cleared, Z lands alone on the floor.
                for (size_t r = 2; r < expected.size(); ++r)
                    expected[r].replace(0, static_cast<size_t>(c.w), static_cast<size_t>(c.w), '#');
                expected[1][0] = '1';
            }
            EXPECT_EQ(picture(f.field), expected);
        }
    }
}

TEST(Clears, SquaresNeedWholePiecesAtRest)
{
    // Piece E crosses the rectangle's border; piece F is still falling.
    Clear_Fixture crossing({"....",
                            "AABB",
                            "AABB",
                            "CCDE",
                            "CCDE"});
    paint(crossing);
    crossing.piece('E').add_cube(Cube{});
    crossing.piece('E').cubes[2].x = 0;
    crossing.piece('E').cubes[2].y = 3;
    crossing.field.rebuild_grid();
    EXPECT_FALSE(crossing.field.find_squares(0, 0, 4, 4, 10, false));

    Clear_Fixture falling({"AABB",
                           "AABB",
                           "CCDD",
                           "CCDD"});
    paint(falling);
    // Clearing landed puts D back among the falling pieces; the search fails until the flag is
    // restored and the grid rebuilt.
    falling.piece('D').landed = 0;
    falling.field.rebuild_grid();
    EXPECT_FALSE(falling.field.find_squares(0, 0, 4, 4, 10, false));
    falling.piece('D').landed = 1;
    falling.field.rebuild_grid();
    EXPECT_TRUE(falling.field.find_squares(0, 0, 4, 4, 10, false));
}

TEST(Clears, MouseGroupClick)
{
    struct Case {
        const char* name;
        int32_t x;
        int32_t y;
        int32_t min_size;
        int cleared;
    };
    // Colour 1: a group of 4 joined through sides (the diagonal 1 at top right is apart).
    const Rows rows = {"2..1",
                       "11.2",
                       "1122"};
    // Clicking cell 0, 0 reaches the four side-joined cubes of colour 1 at the bottom left, and
    // the minimum size decides whether they go. Cell 2, 1 is empty, x 9 lies outside the well, and
    // cell 3, 2 is the top-right cube of colour 1, with no side neighbour of its colour.
    const Case cases[] = {
        {"group big enough", 0, 0, 4, 4},
        {"group too small", 0, 0, 5, 0},
        {"click on an empty cell", 2, 1, 1, 0},
        {"outside the well", 9, 0, 1, 0},
        {"a lone cube", 3, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear_Fixture f(rows);
        paint(f, 0, {{'1', 1}, {'2', 2}});
        // Each cube its own piece would be closer to the mouse style; one piece per colour is
        // enough here, since groups go by cube colour.
        EXPECT_EQ(f.field.clear_group_at(c.x, c.y, c.min_size), c.cleared > 0);
        // The number cleared equals the group size, and each group cleared adds one pending clear.
        EXPECT_EQ(f.field.clear_cube_count, c.cleared);
        EXPECT_EQ(f.field.pending_clears, c.cleared > 0 ? 1 : 0);
        for (const Well_Cell& cell : f.field.grid.cells)
            EXPECT_EQ(cell.visit_mark, 0u); // the fill leaves no marks
    }
}

TEST(Clears, DropSoundByHardLandings)
{
    struct Case {
        int32_t landings;
        std::vector<int32_t> sounds;
    };
    // No hard landings play no sound; one plays 10, two to six play 11, and seven or more play 12.
    const Case cases[] = {{0, {}}, {1, {10}}, {2, {11}}, {6, {11}}, {7, {12}}, {30, {12}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landings);
        Clear_Fixture f(2, 2);
        f.field.hard_landings = c.landings;
        f.field.play_drop_sound();
        EXPECT_EQ(f.events.entries(), c.sounds);
        // play_drop_sound resets the hard landing count in every case, including when it plays
        // nothing.
        EXPECT_EQ(f.field.hard_landings, 0);
    }
}
