// The collision test, moves, pushing, climbing, carrying, the hard drop, the movement step's
// landing and rotation with kicks.
#include <gtest/gtest.h>

#include "tests/Well_Fixture.h"

namespace {

// A single cube at the piece's origin, so the piece's position is the one cell it fills.
const std::vector<Vec3> one_cube = {{0, 0, 0}};

} // namespace

// Every case is tried twice, first as a bare test and then applied, on a fresh well, and the
// landed cube A must stay put both times, since depth 0 pushes nothing.
TEST(Moves, BlockedByWallsAndPieces)
{
    struct Case {
        const char* name;
        Vec3 at;
        Vec3 move;
        bool allowed;
    };
    // A 5 x 4 well, a landed cube A at (3, 0); m = 5 rows may stand out above it.
    const Case cases[] = {
        {"free sideways", {1, 2, 0}, {1, 0, 0}, true},
        {"free down", {1, 2, 0}, {0, -1, 0}, true},
        {"left wall", {0, 2, 0}, {-1, 0, 0}, false},
        {"right wall", {4, 2, 0}, {1, 0, 0}, false},
        {"floor", {1, 0, 0}, {0, -1, 0}, false},
        {"into a piece", {2, 0, 0}, {1, 0, 0}, false},
        {"onto a piece", {3, 1, 0}, {0, -1, 0}, false},
        {"past the front", {1, 2, 0}, {0, 0, 1}, false},
        {"past the back", {1, 2, 0}, {0, 0, -1}, false},
        {"above the well", {2, 3, 0}, {0, 1, 0}, true},
        {"highest row above", {2, 7, 0}, {0, 1, 0}, true},
        {"beyond the rows above", {2, 8, 0}, {0, 1, 0}, false},
        {"beside the well above it", {4, 5, 0}, {1, 0, 0}, false},
        {"half a cell", {1, 2, 0}, {0, -0.5f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, because an applied move changes the grid the next case would
        // see.
        Well_Fixture f({".....",
                        ".....",
                        ".....",
                        "...A."});
        Piece& p = f.add_player(one_cube, c.at);
        EXPECT_EQ(p.test_move(c.move.x, c.move.y, c.move.z, f.field, false, 0), c.allowed);
        EXPECT_EQ(p.position, c.at); // a test without apply moves nothing
        EXPECT_EQ(p.test_move(c.move.x, c.move.y, c.move.z, f.field, true, 0), c.allowed);
        // An allowed move adds exactly the requested offset, half a cell included; a refused one
        // leaves the position alone.
        EXPECT_EQ(p.position, c.allowed ? c.at + c.move : c.at);
        EXPECT_EQ(f.piece('A').position, Vec3(3, 0, 0));
    }
}

TEST(Moves, AnAppliedMoveUpdatesTheGridAndTheLandedFlag)
{
    Well_Fixture f(4, 4);
    Piece& p = f.add_player({{0, 0, 0}, {1, 0, 0}}, Vec3(0, 2, 0));
    // Set by hand so the applied sideways move can be seen clearing it.
    p.landed = 1;
    ASSERT_TRUE(p.test_move(1, 0, 0, f.field, true, 0));
    EXPECT_EQ(p.landed, 0);
    // The cubes at offsets 0 and 1, moved to x = 1, now fill cells 1 and 2; the old cell at x = 0
    // is freed.
    EXPECT_EQ(f.field.grid.cell(0, 2, 0).piece, nullptr);
    EXPECT_EQ(f.field.grid.cell(1, 2, 0).piece, &p);
    EXPECT_EQ(f.field.grid.cell(2, 2, 0).piece, &p);
    Piece_Base empty;
    // A piece with no cubes fails even a zero move at a positive push depth, and a negative depth
    // fails a zero move too.
    EXPECT_FALSE(empty.test_move(0, 0, 0, f.field, false, 5)); // no cubes
    EXPECT_FALSE(p.test_move(0, 0, 0, f.field, false, -1));
}

// A neighbour blocks only when it is less than one cell away along both x and y. In the
// below-right case, (2, 2.5) against a target of (1.5, 3) is 0.5 off on each axis, so it blocks.
// Moving the target to x = 1 makes the gap a full cell sideways, so it passes.
TEST(Moves, NeighbourCloserThanOneCellBlocks)
{
    struct Case {
        const char* name;
        Vec3 other;  // position of the other piece's cube
        Vec3 target; // the moving cube's target point
        bool allowed;
    };
    const Case cases[] = {
        {"exactly one above a resting cube", {1, 2, 0}, {1, 3, 0}, true},
        {"over a cube still between rows", {1, 2.5f, 0}, {1, 3, 0}, false},
        {"exactly one beside", {2, 2, 0}, {1, 2, 0}, true},
        {"beside, half a cell in", {1.5f, 2, 0}, {0.5f, 2, 0}, true},
        {"below-right, closer both ways", {2, 2.5f, 0}, {1.5f, 3, 0}, false},
        {"below-right, far enough sideways", {2, 2.5f, 0}, {1, 3, 0}, true},
        {"above-left, closer both ways", {0.8f, 4.2f, 0}, {1.5f, 3.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(4, 6);
        // The cube is added landed, taken out, moved to the case's fractional point and placed
        // again, so the grid holds it there. The player starts at (1, 4), away from it.
        Piece_Base& b = f.add_landed(one_cube, Vec3(0, 0, 0));
        f.field.remove_piece(b);
        b.position = c.other;
        f.field.place_piece(b);
        Piece& p = f.add_player(one_cube, Vec3(1, 4, 0));
        EXPECT_EQ(p.can_move_to_vec(c.target, f.field), c.allowed);
    }
}

TEST(Moves, PushesUpToThePushLimitAndNoFurther)
{
    // Three pieces in a row to the right of the player's cube, free cells beyond them.
    for (int depth = 0; depth <= 4; ++depth) {
        SCOPED_TRACE(depth);
        // A, B and C fill x = 1 to 3 on the floor row, and x = 4 and 5 are free.
        Well_Fixture f({"......",
                        ".ABC.."});
        Piece& p = f.add_player(one_cube, Vec3(0, 0, 0));
        // Three pieces lie in the chain, so only depths of 3 or more let the player move. At
        // depths 0 to 2 nothing moves, even when applied.
        const bool allowed = depth >= 3;
        EXPECT_EQ(p.test_move(1, 0, 0, f.field, false, depth), allowed);
        EXPECT_EQ(f.piece('A').position.x, 1.0f); // nothing moved by the test
        EXPECT_EQ(p.test_move(1, 0, 0, f.field, true, depth), allowed);
        EXPECT_EQ(p.position.x, allowed ? 1.0f : 0.0f);
        EXPECT_EQ(f.piece('C').position.x, allowed ? 4.0f : 3.0f);
        if (allowed) {
            EXPECT_EQ(f.piece('A').position.x, 2.0f);
            EXPECT_EQ(f.piece('B').position.x, 3.0f);
            EXPECT_EQ(f.field.grid.cell(4, 0, 0).piece, &f.piece('C'));
            EXPECT_EQ(f.field.grid.cell(1, 0, 0).piece, &p);
        }
    }
    // Against the wall no depth is enough.
    Well_Fixture f({"ABCD."});
    Piece& p = f.add_player(one_cube, Vec3(4, 0, 0));
    EXPECT_FALSE(p.test_move(-1, 0, 0, f.field, false, 10));
}

TEST(Moves, PushingAChainOfTallPiecesStaysCheap)
{
    // Ten tall pieces side by side, each touching the next with 12 cubes: a test without
    // apply meets each piece once per depth, not once per contact path.
    std::vector<std::string> rows(12, std::string(12, '.'));
    // Each column from x = 1 to 10 is one full-height piece, lettered A to J, so every pair of
    // neighbours touches in 12 rows.
    for (int x = 1; x <= 10; ++x)
        for (int y = 0; y < 12; ++y)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = static_cast<char>('A' + x - 1);
    Well_Fixture f(rows);
    std::vector<Vec3> column;
    for (int y = 0; y < 12; ++y)
        column.push_back(Vec3(0, static_cast<float>(y), 0));
    Piece& p = f.add_player(column, Vec3(0, 0, 0));
    // Ten pieces in the chain need depth 10, and depth 9 falls one short.
    EXPECT_TRUE(p.test_move(1, 0, 0, f.field, false, 10));
    EXPECT_FALSE(p.test_move(1, 0, 0, f.field, false, 9));
    EXPECT_TRUE(p.test_move(1, 0, 0, f.field, true, 10));
    // J's left edge moves from column 10 to 11, the last column of the 12-wide well.
    EXPECT_EQ(f.piece('J').box_min.x + f.piece('J').position.x, 11.0f);
}

TEST(Moves, AttemptMovePushesWithThePiecesPushDepth)
{
    Well_Fixture f({".....",
                    ".A..."});
    Piece& p = f.add_player(one_cube, Vec3(0, 0, 0));
    // Here attempt_move pushes with the piece's own push_depth, which starts at zero, so A blocks.
    // With depth 1 the request of 5 cells moves the player one cell and pushes A from 1 to 2.
    EXPECT_FALSE(p.attempt_move(f.field, 1, 0, 0, 0));
    p.push_depth = 1;
    EXPECT_TRUE(p.attempt_move(f.field, 5, 0, 0, 0)); // clamped to one cell
    EXPECT_EQ(p.position.x, 1.0f);
    EXPECT_EQ(f.piece('A').position.x, 2.0f);
}

TEST(Moves, BlockedSoundPlaysOnceUntilTheNextMove)
{
    Well_Fixture f(3, 3);
    Piece& p = f.add_player(one_cube, Vec3(0, 1, 0));
    // Two blocked moves into the left wall give one blocked sound. The moves right, to (1, 1), and
    // down, to (1, 0), re-arm it, so the next blocked move, into the floor, plays it again.
    EXPECT_FALSE(p.attempt_move(f.field, -1, 0, 0, 0));
    EXPECT_FALSE(p.attempt_move(f.field, -1, 0, 0, 0));
    EXPECT_EQ(f.events.entries(), std::vector<int32_t>{sound_blocked});
    EXPECT_TRUE(p.attempt_move(f.field, 1, 0, 0, 0));
    EXPECT_TRUE(p.attempt_move(f.field, 0, -1, 0, 0));
    EXPECT_FALSE(p.attempt_move(f.field, 0, -1, 0, 0));
    EXPECT_EQ(f.events.entries(), (std::vector<int32_t>{sound_blocked, sound_blocked}));
}

TEST(Moves, ClimbsOverSteps)
{
    // A one-high step: one climb and the move goes on.
    {
        Well_Fixture f({"......",
                        "......",
                        "......",
                        "...A.."});
        // The player starts beside A's single cube and, landed and allowed to climb, moving right
        // ends on top of A at (3, 1). The counter returns to 0 and the first jump sound plays
        // once.
        Piece& p = f.add_player(one_cube, Vec3(2, 0, 0));
        p.landed = 1;
        p.may_climb = 1;
        EXPECT_TRUE(p.attempt_move(f.field, 1, 0, 0, 4));
        EXPECT_EQ(p.position, Vec3(3, 1, 0));
        EXPECT_EQ(p.climb_counter, 0u);
        EXPECT_EQ(f.events.entries(), std::vector<int32_t>{sound_jump_first});
    }
    // A two-high wall: the first press climbs one cell, the next (after landing) two more.
    {
        Well_Fixture f({"......",
                        "......",
                        "...A..",
                        "...A.."});
        Piece& p = f.add_player(one_cube, Vec3(2, 0, 0));
        p.landed = 1;
        // Here may_climb stays clear; the auto jump alone lets it climb.
        f.bindings.auto_jump = 1; // the binding set's auto jump climbs without the jump key
        EXPECT_TRUE(p.attempt_move(f.field, 1, 0, 0, 4));
        EXPECT_EQ(p.position, Vec3(2, 1, 0));
        EXPECT_EQ(p.climb_counter, 1u);
        // No movement step runs between the presses, so landing is set by hand. The second climb
        // in a row rises two cells, from y = 1 to 3, and plays the next jump sound,
        // sound_jump_first + 1.
        p.landed = 1;
        EXPECT_TRUE(p.attempt_move(f.field, 1, 0, 0, 4));
        EXPECT_EQ(p.position, Vec3(3, 3, 0));
        EXPECT_EQ(f.events.entries(), (std::vector<int32_t>{sound_jump_first, sound_jump_first + 1}));
    }
}

TEST(Moves, ClimbNeedsPermissionAndNeverPassesThroughAPiece)
{
    struct Case {
        const char* name;
        uint8_t landed;
        uint8_t may_climb;
        uint8_t carry;
        int climbs;
    };
    // Each row refuses for one reason alone: zero climbs, not landed, neither the jump key nor
    // auto jump, or carrying. The player must stay at (1, 0).
    const Case refused[] = {
        {"no climbs allowed", 1, 1, 0, 0},
        {"not landed", 0, 1, 0, 4},
        {"no jump key and no auto jump", 1, 0, 0, 4},
        {"carrying", 1, 1, 1, 4},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        Well_Fixture f({"....",
                        "....",
                        "..A."});
        Piece& p = f.add_player(one_cube, Vec3(1, 0, 0));
        p.landed = c.landed;
        p.may_climb = c.may_climb;
        p.carry = c.carry;
        EXPECT_FALSE(f.field.climb_step(p, c.climbs));
        EXPECT_EQ(p.position, Vec3(1, 0, 0));
    }
    // A jump of three cells with a piece two cells up: the cells on the way are tested too.
    Well_Fixture f({"....",
                    "....",
                    ".B..",
                    "....",
                    "..A."});
    // B sits at (1, 2), straight above the player. With a counter of 2 the jump spans three cells,
    // (1, 1) to (1, 3). B's cell on the way refuses it, though (1, 3) is free, and the refusal
    // resets the counter to 0.
    Piece& p = f.add_player(one_cube, Vec3(1, 0, 0));
    p.landed = 1;
    p.may_climb = 1;
    p.climb_counter = 2;
    EXPECT_FALSE(f.field.climb_step(p, 4));
    EXPECT_EQ(p.position, Vec3(1, 0, 0));
    EXPECT_EQ(p.climb_counter, 0u);
}

TEST(Moves, CarriedPieceFollowsAndComesBackWhenTheCarrierIsBlocked)
{
    Well_Fixture f({".....",
                    ".....",
                    ".....",
                    ".....",
                    ".A..."});
    // The carrier stands three rows above A. A carried move takes A along one column and clears
    // A's landed flag.
    Piece& p = f.add_player(one_cube, Vec3(1, 3, 0));
    p.carry = 1;
    EXPECT_TRUE(p.attempt_move(f.field, 1, 0, 0, 0));
    EXPECT_EQ(p.position, Vec3(2, 3, 0));
    EXPECT_EQ(f.piece('A').position, Vec3(2, 0, 0));
    EXPECT_EQ(f.piece('A').landed, 0);

    // The new cube blocks only the carrier's row. A has already moved, so the assertions below
    // show it returned to x = 2 in both its position and the grid.
    f.add_landed(one_cube, Vec3(3, 3, 0)); // a wall for the carrier only
    EXPECT_FALSE(p.attempt_move(f.field, 1, 0, 0, 0));
    EXPECT_EQ(p.position, Vec3(2, 3, 0));
    EXPECT_EQ(f.piece('A').position, Vec3(2, 0, 0));
    EXPECT_EQ(f.field.grid.cell(2, 0, 0).piece, &f.piece('A'));
    EXPECT_EQ(f.field.grid.cell(3, 0, 0).piece, nullptr);
}

TEST(Moves, GravityGunFindsThePieceBelowEvenFromAboveTheWell)
{
    Well_Fixture f({"....",
                    "....",
                    "..AA"});
    // The player's footprint, x = 0 to 2, lies above the three-row well and overlaps A's cube in
    // column 2.
    Piece& p = f.add_player({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, Vec3(1, 6, 0)); // above the well
    // The lookup finds nothing while the carry flag is clear.
    EXPECT_EQ(f.field.find_piece_below_footprint(p), nullptr); // carry flag clear
    p.carry = 1;
    Piece_Base* held = f.field.find_piece_below_footprint(p);
    ASSERT_EQ(held, &f.piece('A'));
    EXPECT_EQ(held->landed, 0);
    // A's first cube is at world x = 2, the same as before the lookup.
    EXPECT_EQ(held->cubes[0].x + held->position.x, 2.0f); // recentred in place
}

TEST(Moves, MoveToGlidesFromTheOldPosition)
{
    Well_Fixture f({"....",
                    "..A."});
    Piece& p = f.add_player(one_cube, Vec3(0, 1, 0));
    // The target (2, 0) is A's cell and is refused, while (3, 0) is free. The grid changes at
    // once, but display_position stays at the old point, so the drawing glides from there.
    EXPECT_FALSE(p.move_to(Vec3(2, 0, 0), f.field));
    EXPECT_TRUE(p.move_to(Vec3(3, 0, 0), f.field));
    EXPECT_EQ(p.position, Vec3(3, 0, 0));
    EXPECT_EQ(p.display_position, Vec3(0, 1, 0));
    EXPECT_EQ(f.field.grid.cell(3, 0, 0).piece, &p);
    EXPECT_EQ(f.field.grid.cell(0, 1, 0).piece, nullptr);
}

TEST(Moves, BlockedFallEndsOnWholeCells)
{
    struct Case {
        const char* name;
        float from;
        float velocity;
        float rest;
    };
    const Case cases[] = {
        {"fast onto the floor", 3.3f, -500.0f, 0.0f},
        {"slowly onto the floor", 0.37f, -2.0f, 0.0f},
        {"onto a piece", 4.3f, -500.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(3, 8);
        // For the rest at 2, a cube is placed at y = 1 to stop the fall there.
        if (c.rest > 0.0f)
            f.add_landed(one_cube, Vec3(1, c.rest - 1.0f, 0));
        // With gravity off, only the velocity set before each step moves the piece. It is set
        // again every step because landing zeroes it. Twenty steps bound the loop.
        f.field.gravity = 0.0f;
        Piece& p = f.add_player(one_cube, Vec3(1, c.from, 0));
        for (int step = 0; step < 20 && !p.landed; ++step) {
            p.velocity = Vec3(0, c.velocity, 0);
            f.field.move_piece_step(p);
        }
        EXPECT_EQ(p.landed, 1);
        EXPECT_EQ(p.position.y, c.rest);
        EXPECT_EQ(p.velocity, Vec3());
        EXPECT_EQ(f.field.grid.cell(1, static_cast<int>(c.rest), 0).piece, &p);
    }
}

// A piece whose cube lies above its origin, a hair above a landed cube: the target point of
// the test is exactly the cell it names, so the piece can settle onto whole cells (and count
// for clears) instead of hanging a rounding error above the stack.
TEST(Moves, AnAbsoluteTargetIsTestedWhereItLies)
{
    Well_Fixture f(3, 8);
    f.add_landed(one_cube, Vec3(1, 0, 0));
    f.field.gravity = 0.0f;
    // A small offset puts the piece's cube just above the landed cube at y = 0.
    const float hair = 0.00458030216f;
    Piece& p = f.add_player({{0, 1, 0}}, Vec3(1, hair, 0));
    // Its cube would sit at y = 1, exactly one cell above the landed cube, which the one-cell rule
    // allows.
    EXPECT_TRUE(p.can_move_to(1.0f, 0.0f, 0.0f, f.field));
    p.velocity = Vec3(0, -2.0f, 0);
    f.field.move_piece_step(p);
    EXPECT_EQ(p.landed, 1);
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_TRUE(p.on_whole_cells());
}

TEST(Moves, HardDropReachesTheFloorOfATallWell)
{
    struct Case {
        int32_t width, height;
        float from;
    };
    // From the highest cell above the well: height + largest extent - 1.
    const Case cases[] = {{10, 20, 39.0f}, {4, 50, 99.0f}, {50, 50, 99.0f}, {4, 12, 5.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Well_Fixture f(c.width, c.height);
        // With billboards on, the drop records one trail from its start point.
        f.field.billboards = 1;
        Piece& p = f.add_player(one_cube, Vec3(1, c.from, 0));
        p.entry_timer = 0.3f;
        p.hard_drop(f.field, true);
        EXPECT_EQ(p.position.y, 0.0f);
        EXPECT_EQ(p.landed, 1);
        EXPECT_EQ(p.entry_timer, 0.0f);
        EXPECT_EQ(f.field.hard_landings, 1);
        EXPECT_EQ(f.events.trails_from, std::vector<Vec3>{Vec3(1, c.from, 0)});
        EXPECT_EQ(f.field.grid.cell(1, 0, 0).piece, &p);
        // Dropping a piece that already landed is not counted again.
        p.hard_drop(f.field, false);
        EXPECT_EQ(f.field.hard_landings, 1);
        EXPECT_EQ(f.events.trails_from.size(), 1u);
    }
}

TEST(Moves, HardDropStopsOnTheStack)
{
    // Both A rows are one piece: the floor row fills x = 0 to 2 and the row above fills x = 1 and
    // 2. The domino over x = 1 and 2 therefore stops on y = 2.
    Well_Fixture f({"....",
                    "....",
                    "....",
                    "....",
                    ".AA.",
                    "AAA."});
    Piece& p = f.add_player({{0, 0, 0}, {1, 0, 0}}, Vec3(1, 8, 0));
    p.hard_drop(f.field, false);
    EXPECT_EQ(p.position, Vec3(1, 2, 0));
}

TEST(Rotation, KicksInTheirOrder)
{
    // A horizontal domino at (x, y), (x + 1, y) turns +90 about z into (x, y), (x, y + 1).
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Vec3 at;
        uint8_t landed;
        Vec3 offset;
    };
    const std::vector<Case> cases = {
        {"falling, in place", {".....", ".....", ".....", "....."}, {1, 1, 0}, 0, {0, 0, 0}},
        {"falling, blocked above: down", {".....", ".A...", ".....", "....."}, {1, 1, 0}, 0, {0, -1, 0}},
        {"landed on the floor: in place", {".....", ".....", ".....", "....."}, {1, 0, 0}, 1, {0, 0, 0}},
        {"landed over a hole: down first", {".....", ".....", ".....", "..A.."}, {1, 1, 0}, 1, {0, -1, 0}},
        {"landed, blocked above: right", {".....", ".....", ".A...", "....."}, {1, 0, 0}, 1, {1, 0, 0}},
        {"landed, blocked above and right: left", {".....", ".....", ".AB..", "....."}, {1, 0, 0}, 1, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(c.rows);
        Piece& p = f.add_player({{0, 0, 0}, {1, 0, 0}}, c.at);
        p.landed = c.landed;
        Rotation_Result r;
        p.rotate_with_kicks(f.field, 2, 90.0f, 1.0f, 1.0f, 1.0f, r);
        EXPECT_EQ(r.success, 1);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(p.position, c.at + c.offset);
        // The cubes turn at once, while the drawing keeps the old look: display_angles holds 90
        // and the target holds 0, so the drawing turns back toward 0.
        EXPECT_EQ(p.display_angles.z, 90.0f);
        EXPECT_EQ(p.target_angles.z, 0.0f);
        // The grid holds the turned piece and nothing of the old one.
        const Vec3 at = p.position;
        EXPECT_EQ(f.field.grid.cell(static_cast<int>(at.x), static_cast<int>(at.y), 0).piece, &p);
        EXPECT_EQ(f.field.grid.cell(static_cast<int>(at.x), static_cast<int>(at.y) + 1, 0).piece, &p);
        // Counting every cell checks that nothing of the old horizontal shape is left in the grid.
        int cells = 0;
        for (const Well_Cell& cell : f.field.grid.cells)
            cells += cell.piece == &p;
        EXPECT_EQ(cells, 2);
    }
}

TEST(Rotation, FailedTurnLeavesEverythingAsItWas)
{
    // AA covers the row above, BB the row below and the walls the sides, so every kick is blocked.
    Well_Fixture f({"..",
                    "AA",
                    "..",
                    "BB",
                    ".."});
    Piece& p = f.add_player({{0, 0, 0}, {1, 0, 0}}, Vec3(0, 2, 0));
    const auto before = cube_offsets(p);
    Rotation_Result r;
    // Preset to 1 to show a failed turn writes 0.
    r.success = 1;
    p.rotate_with_kicks(f.field, 2, 90.0f, 1.0f, 1.0f, 1.0f, r);
    EXPECT_EQ(r.success, 0);
    EXPECT_EQ(r.offset, Vec3());
    EXPECT_EQ(cube_offsets(p), before);
    EXPECT_EQ(p.position, Vec3(0, 2, 0));
    EXPECT_EQ(p.display_angles, Vec3());
    EXPECT_EQ(f.field.grid.cell(1, 2, 0).piece, &p);
}

TEST(Moves, LandingPositionIsBoundedWhateverTheGravityDirection)
{
    Well_Fixture f({"....",
                    "....",
                    "....",
                    ".A.."});
    Piece& p = f.add_player(one_cube, Vec3(1, 3.5f, 0));
    // A fills (1, 0), so the cube falling from 3.5 rests at y = 1.
    EXPECT_EQ(p.landing_position(f.field), Vec3(1, 1, 0));
    // The directions are zero, NaN, sideways and straight down. Each search must return finite
    // coordinates.
    const float directions[][3] = {{0, 0, 0}, {NAN, 1, 0}, {1, 0, 0}, {0, -1, 0}};
    for (const auto& d : directions) {
        SCOPED_TRACE(testing::Message() << d[0] << "," << d[1] << "," << d[2]);
        for (int i = 0; i < 3; ++i)
            f.field.game_profile.gravity_direction[i] = d[i];
        const Vec3 rest = p.landing_position(f.field); // returns: no endless search
        EXPECT_TRUE(std::isfinite(rest.x) && std::isfinite(rest.y));
    }
}

TEST(Moves, LandingPositionLooksThroughThePiecesOwnCells)
{
    // The piece stays in the grid while its landing is searched: its own lower cubes do not
    // hold up its upper ones, another piece does.
    Well_Fixture f({"....",
                    "....",
                    "....",
                    "....",
                    "....",
                    "..B."});
    const std::vector<Vec3> column = {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}};
    Piece& p = f.add_player(column, Vec3(1, 4, 0));
    Piece& q = f.add_player(column, Vec3(2, 4, 0));
    // The column P fills cells 3 to 5 at x = 1. Its own cells are ignored, so it comes down until
    // its lowest cube meets the floor: position 1. Q's lowest cube stops on B at (2, 0): position
    // 2.
    EXPECT_EQ(p.landing_position(f.field), Vec3(1, 1, 0));
    EXPECT_EQ(q.landing_position(f.field), Vec3(2, 2, 0));
    // Finding the landing moves nothing; both pieces still fill rows 3 to 5.
    for (int32_t y = 3; y <= 5; ++y) {
        EXPECT_EQ(f.field.grid.cell(1, y, 0).piece, &p);
        EXPECT_EQ(f.field.grid.cell(2, y, 0).piece, &q);
    }
}

TEST(Moves, DrawingGlidesAndTurnsTowardThePiece)
{
    Well_Fixture f(6, 4);
    f.field.gravity = 0.0f;
    Piece& p = f.add_player(one_cube, Vec3(0, 1, 0));
    ASSERT_TRUE(p.move_to(Vec3(3, 0, 0), f.field));
    p.display_angles.z = 90.0f;
    f.field.move_piece_step(p);
    // Movement speed 15 cells/s: 0.3 a step, times the distance (clamped to 1..20).
    EXPECT_NEAR(p.display_position.x, 0.9f, 1e-5);
    EXPECT_EQ(p.display_position.y, 0.0f); // no vertical glide outside the 3D style
    // Rotation speed 720 degrees/s: 14.4 a step.
    EXPECT_NEAR(p.display_angles.z, 75.6f, 1e-4);
    // Ten more steps bring both values exactly to their targets, so each glide ends on the target
    // and stays there.
    for (int n = 0; n < 10; ++n)
        f.field.move_piece_step(p);
    EXPECT_EQ(p.display_position.x, 3.0f);
    EXPECT_EQ(p.display_angles.z, 0.0f);

    // In the 3D style the height glides too. With rotation_animation off, the x angle jumps from
    // -90 to 0 in one step.
    f.field.game_profile.overall_style = style_3d;
    f.field.rotation_animation = 0;
    p.display_position.y = 2.0f;
    p.display_angles.x = -90.0f;
    f.field.move_piece_step(p);
    EXPECT_NEAR(p.display_position.y, 1.4f, 1e-5); // two cells behind: twice 0.3
    EXPECT_EQ(p.display_angles.x, 0.0f);
}
