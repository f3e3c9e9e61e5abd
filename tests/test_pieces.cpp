// Pieces: reset, bounds, dead cubes, recentring and rotation.
#include <gtest/gtest.h>

#include "base/Random.h"
#include "tests/Well_Fixture.h"

namespace {

// A template as a grid of characters read row by row: width times height characters, where '0'
// marks a cube and a space an empty cell.
struct Shape {
    const char* text;
    int width;
    int height;
};

// The four-cube templates in both variants, the five-cube and the six-cube templates.
const Shape templates[] = {
    {"0000", 4, 1}, {"0000", 2, 2}, {"   000 0 ", 3, 3}, {" 0 000   ", 3, 3}, {"    0000 ", 3, 3},
    {" 0000 ", 3, 2}, {"   00  00", 3, 3}, {"00  00", 3, 2}, {"   0000  ", 3, 3}, {"  0000   ", 3, 3},
    {"   000  0", 3, 3}, {"0  000   ", 3, 3},
    {"00000", 1, 5}, {"    0 00  0  0 ", 3, 5}, {"    0  0O 0  0 ", 3, 5}, {"   00  0  0  0 ", 3, 5},
    {"    00 0  0  0 ", 3, 5}, {"0 0000   ", 3, 3}, {" 00 00  0", 3, 3}, {"00 00 0  ", 3, 3},
    {"00  0  00", 3, 3}, {" 00 0 00 ", 3, 3}, {" 0000  0 ", 3, 3}, {"00  00 0 ", 3, 3},
    {"000 0  0 ", 3, 3}, {"00  00  0", 3, 3}, {" 0000 0  ", 3, 3}, {"0000  0  ", 3, 3},
    {" 0 000 0 ", 3, 3},
    {"0000 00 ", 4, 2}, {" 00 0  0  0  0 ", 3, 5}, {" 0  00 0  0  0 ", 3, 5}, {"  0 00 0  0  0 ", 3, 5},
    {"    00 00 0  0 ", 3, 5}, {"    00 0  00 0 ", 3, 5}, {"    00 0  0  00", 3, 5}, {"   0000  0  0  ", 3, 5},
    {"   0  0000  0  ", 3, 5}, {"  0  0 00 0  0 ", 3, 5}, {" 000000 ", 2, 4}, {" 0000 00", 2, 4},
    {"    0000 0  0  ", 3, 5}, {"    0 0000  0  ", 3, 5}, {"000000", 2, 3}, {"00000 0  ", 3, 3},
    {"00 0000  ", 3, 3}, {"0000  00 ", 3, 3}, {"     00000  0  ", 3, 5}, {"    00 0 00 0  ", 3, 5},
    {"    0  0000 0  ", 3, 5}, {" 0  0 0000     ", 3, 5}, {" 0000 00 ", 3, 3}, {"     0 0000 0  ", 3, 5},
    {" 0 0000 0", 3, 3}, {"   00  00 0  0 ", 3, 5}, {"0  0000 0", 3, 3}, {"    00 0  0 00 ", 3, 5},
    {"    00 0 00  0 ", 3, 5}, {"    0  0000  0 ", 3, 5}, {"    0 000 0  0 ", 3, 5}, {"   000 0  0  0 ", 3, 5},
    {"000000", 1, 6}, {"0 0000 0 ", 3, 3}, {"0 00000  ", 3, 3}, {"0 0000  0", 3, 3},
    {"    0000  0  0 ", 3, 5}, {"    0000  0  0 ", 3, 5}, {"00   00   00", 4, 3},
};

} // namespace

TEST(Piece, FourQuarterTurnsOfEveryTemplateGiveItBack)
{
    for (const Shape& s : templates) {
        SCOPED_TRACE(s.text);
        // Each template becomes a piece whose cube offsets are taken relative to the piece's
        // pivot, so turns happen about that pivot.
        Piece_Base piece = piece_from_shape(s.text, s.width, s.height, 1);
        // A 2 by 2 square has no middle cell; with its pivot put at the cell corner (0.5, 0.5,
        // 0.5), a quarter turn maps its four cubes onto each other.
        if (s.width == 2 && s.height == 2)
            piece.pivot = Vec3(0.5f, 0.5f, 0.5f); // the square turns in place
        const auto original = cube_offsets(piece);
        ASSERT_GE(original.size(), 4u);
        for (int axis = 0; axis < 3; ++axis) {
            for (float angle : {90.0f, -90.0f}) {
                SCOPED_TRACE(testing::Message() << "axis " << axis << " angle " << angle);
                for (int turn = 0; turn < 4; ++turn) {
                    piece.rotate(axis, angle);
                    // Only x is checked for whole values; a result such as 0.9999 would fail here
                    // even if the offsets compared later happened to match.
                    for (uint32_t i = 0; i < piece.cube_count; ++i) // whole cells, no drift
                        EXPECT_EQ(piece.cubes[i].x, std::floor(piece.cubes[i].x));
                }
                // Four turns by the same quarter about one axis must give back the starting
                // offsets, whichever axis and sign are used.
                EXPECT_EQ(cube_offsets(piece), original);
            }
        }
    }
}

TEST(Piece, QuarterTurnIsCounterClockwiseAndExact)
{
    // T with its flat side on top and its stem at (0, -1); a +90 degree turn about z maps
    // (x, y) to (-y, x): the stem points to +x.
    Piece_Base t = piece_from_shape("   000 0 ", 3, 3, 1);
    // Worked example: the stem at (0, -1) goes to (-(-1), 0) = (1, 0), and the bar along x becomes
    // a column along y.
    t.rotate(2, 90.0f);
    EXPECT_EQ(cube_offsets(t), (std::vector<std::vector<float>>{{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
    // Three +90 turns must equal one -90 turn, which ties the two signs to the same direction.
    t.rotate(2, 90.0f);
    t.rotate(2, 90.0f);
    Piece_Base u = piece_from_shape("   000 0 ", 3, 3, 1);
    u.rotate(2, -90.0f);
    EXPECT_EQ(cube_offsets(t), cube_offsets(u));
    // The square turns in place.
    Piece_Base o = piece_from_shape("0000", 2, 2, 1);
    o.pivot = Vec3(0.5f, 0.5f, 0.5f);
    const auto before = cube_offsets(o);
    o.rotate(2, 90.0f);
    EXPECT_EQ(cube_offsets(o), before);
    // Turns about x and y carry cubes into depth.
    Piece_Base i = piece_from_shape("0000", 4, 1, 1);
    // A turn about y swaps x into z: the four-cube row ends up as a column at x = 0 that spans z
    // from -1 to 2.
    i.rotate(1, 90.0f);
    EXPECT_EQ(i.box_min.x, 0.0f);
    EXPECT_EQ(i.box_max.x, 0.0f);
    EXPECT_EQ(i.box_min.z, -1.0f);
    EXPECT_EQ(i.box_max.z, 2.0f);
}

// A default piece has no cubes; rotate and recentre must leave its position and zeroed box as they
// were, with no division or shift coming from an empty set.
TEST(Piece, RotatingOrRecentringAnEmptyPieceChangesNothing)
{
    Piece_Base p;
    p.position = Vec3(1, 2, 3);
    p.rotate(2, 90.0f);
    p.recentre(true);
    EXPECT_EQ(p.cube_count, 0u);
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    EXPECT_EQ(p.box_min, Vec3());
    EXPECT_EQ(p.box_max, Vec3());
}

// Cases with dead cubes next to each other or at the end check that a slot refilled during removal
// is tested again.
TEST(Piece, RemoveDeadCubesLooksAgainAtTheFilledSlot)
{
    struct Case {
        const char* name;
        // A clearing cube (2) also counts as alive, so it stays in the piece but sets
        // has_dying_cubes.
        std::vector<int> alive;    // per cube: 1 alive, 0 dead, 2 clearing
        uint32_t count;
        uint8_t dying;
    };
    const Case cases[] = {
        {"last two dead", {1, 1, 0, 0}, 2, 0},
        {"alternating", {0, 1, 0, 1}, 2, 0},
        {"all dead", {0, 0, 0}, 0, 0},
        {"clearing stays", {2, 0, 1}, 2, 1},
        {"none dead", {1, 1}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Piece_Base p;
        for (size_t i = 0; i < c.alive.size(); ++i) {
            Cube cube;
            cube.x = static_cast<float>(i);
            cube.alive = c.alive[i] != 0;
            cube.clearing = c.alive[i] == 2;
            p.add_cube(cube);
        }
        // The bounds are computed before removal so that the all-dead case shows the box being set
        // back to zero.
        p.update_bounds();
        p.remove_dead_cubes();
        EXPECT_EQ(p.cube_count, c.count);
        EXPECT_EQ(p.has_dying_cubes, c.dying);
        for (uint32_t i = 0; i < p.cube_count; ++i)
            EXPECT_TRUE(p.cubes[i].alive);
        // changed is 1 only when at least one cube was removed.
        EXPECT_EQ(p.changed, c.count != c.alive.size() ? 1 : 0);
        if (c.count == 0) {
            EXPECT_EQ(p.box_max, Vec3());
        }
    }
}

TEST(Piece, RecentreRoundsHalfUpAndKeepsCubesInPlace)
{
    struct Case {
        std::vector<float> xs;
        float shift; // subtracted from each cube, added to the position
    };
    // shift is the box centre rounded half up: {0,1} has centre 0.5, giving 1; {-3,-2} has centre
    // -2.5, giving -2; {2,3,4} has centre 3, giving 3.
    const Case cases[] = {{{0, 1}, 1}, {{-1, 0}, 0}, {{2, 3, 4}, 3}, {{-3, -2}, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        for (bool move_origin : {true, false}) {
            Piece_Base p;
            for (float x : c.xs) {
                Cube cube;
                cube.x = x;
                p.add_cube(cube);
            }
            p.position = Vec3(5, 5, 0);
            p.recentre(move_origin);
            EXPECT_EQ(p.cubes[0].x, c.xs[0] - c.shift);
            // With move_origin false the cubes still shift but the position stays, so the piece's
            // cubes move in the world.
            EXPECT_EQ(p.position.x, move_origin ? 5 + c.shift : 5);
            EXPECT_EQ(p.box_min.x, c.xs.front() - c.shift);
            EXPECT_EQ(p.box_max.x, c.xs.back() - c.shift);
        }
    }
}

TEST(Piece, ResetDrawsOneColourThatIsNeverZero)
{
    Random_Generator random(7);
    int seen[9] = {};
    for (int i = 0; i < 2000; ++i) {
        // The copy replays the same single draw, so it gives both the expected colour and the
        // state after exactly one call.
        Random_Generator expected = random;
        Piece_Base p;
        p.reset(random);
        const double r = expected.unit();
        EXPECT_EQ(random.state(), expected.state()); // exactly one draw
        // The colour rounds 1 + 6r to the nearest integer: r = 0.05 gives floor(1.8) = 1 and r =
        // 0.1 gives floor(2.1) = 2. So 1 takes only r below 1/12, and 7 takes only r from 11/12
        // up, which is half the width of each middle colour.
        EXPECT_EQ(p.color, static_cast<int32_t>(std::floor(1.0 + 6.0 * r + 0.5)));
        ASSERT_GE(p.color, 1);
        ASSERT_LE(p.color, 7);
        ++seen[p.color];
    }
    // 1 and 7 come half as often as the others.
    EXPECT_LT(seen[1], seen[4] * 3 / 4);
    EXPECT_LT(seen[7], seen[4] * 3 / 4);
}

TEST(Piece, BuildingOrCopyingAPieceTakesNoDraw)
{
    // Pieces built for drawing or planning must leave the game's draws alone: they take no
    // generator and draw no colour; only draw_color draws, from the generator handed in.
    Random_Generator random(11);
    const uint32_t before = random.state();
    Piece_Base base;
    Piece piece;
    const Piece copy = piece;
    // Slicing a copy down to the base type must not draw a colour either; only draw_color changes
    // the generator.
    const Piece_Base sliced = copy;
    EXPECT_EQ(base.color, 0);
    EXPECT_EQ(sliced.color, 0);
    piece.draw_color(random);
    EXPECT_NE(random.state(), before);
    EXPECT_GE(piece.color, 1);
}

TEST(Piece, CopiesKeepEveryCubeAndTheTail)
{
    Piece p;
    for (int i = 0; i < piece_max_cubes; ++i) {
        Cube c;
        c.x = static_cast<float>(i);
        c.color = static_cast<uint32_t>(i % 7 + 1);
        EXPECT_TRUE(p.add_cube(c));
    }
    // add_cube reports a full piece by returning false and adds nothing, so the count stays at 64.
    EXPECT_FALSE(p.add_cube(Cube())); // a piece holds 64 cubes at most
    p.name = "T";
    p.push_depth = 3;
    p.countdown_counter = 5;
    // The copy must carry all 64 cube slots and the tail fields, such as name and push_depth, not
    // just a prefix.
    Piece q = p;
    EXPECT_EQ(q.cube_count, 64u);
    EXPECT_EQ(q.cubes[63].x, 63.0f);
    EXPECT_EQ(q.name, "T");
    EXPECT_EQ(q.push_depth, 3u);
    // reset_tail restores fixed tail values: a countdown of 20, a previous lock timer of 0.5, lock
    // sound 1, and -1 for the voice and preview sounds.
    q.reset_tail();
    EXPECT_EQ(q.countdown_counter, 20u);
    EXPECT_EQ(q.previous_lock_timer, 0.5f);
    EXPECT_EQ(q.lock_sound, 1);
    EXPECT_EQ(q.voice_sound, -1);
    EXPECT_EQ(q.preview_sound, -1);
}
