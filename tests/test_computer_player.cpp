// The computer player: its plan on small wells (the choice, ties, the weights of each mode, and
// a grid left exactly as it was), its one-step moves, its pace and the timing of its decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Computer_Player.h"
#include "game/Logic_Step.h"
#include "base/Random.h"
#include "tests/Well_Fixture.h"

namespace {

const std::vector<Vec3> one_cube = {{0, 0, 0}};
const std::vector<Vec3> flat_bar = {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
const std::vector<Vec3> ell = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
const std::vector<Vec3> tee = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

struct Cell_Image {
    const Cube* cube;
    const Piece_Base* piece;
    uint32_t solid;

    bool operator==(const Cell_Image& o) const { return cube == o.cube && piece == o.piece && solid == o.solid; }
};

std::vector<Cell_Image> image_of(const Well_Grid& grid)
{
    std::vector<Cell_Image> out;
    for (const Well_Cell& c : grid.cells)
        out.push_back({c.cube, c.piece, c.solid});
    return out;
}

// Every occupied cell belongs to one of the fixture's pieces.
bool only_live_pieces(Well_Fixture& f)
{
    for (const Well_Cell& c : f.field.grid.cells) {
        if (!c.piece && !c.cube)
            continue;
        bool live = false;
        for (const Piece_Base& p : f.field.landed_pieces)
            live = live || &p == c.piece;
        for (const Piece& p : f.field.player_pieces)
            live = live || &p == c.piece;
        if (!live)
            return false;
    }
    return true;
}

// The time the tests hand to the computer player, in clock milliseconds.
class Clock_Fixture : public testing::Test {
protected:
    uint32_t now = 10000;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The plan

TEST(Computer_Player_Plan, LeavesTheWellExactlyAsItFoundIt)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Vec3> piece;
        Vec3 at;
        bool depth_axis; // the 3D style: pieces fall along z through 4 layers
    };
    const Case cases[] = {
        {"empty well", {"......", "......", "......", "......", "......", "......"}, ell, {2, 4, 0}, false},
        {"jagged stack",
         {"......", "......", "......", ".A..B.", "AAC.BB", "ACCCDB", "AADDDB"},
         tee,
         {3, 5, 0},
         false},
        {"above the well", {"....", "AA.B", "ACCB", "ACCB"}, flat_bar, {2, 5, 0}, false},
        {"narrow gap", {".....", ".....", ".....", "AA.BB", "AA.BB", "AA.BB"}, ell, {2, 4, 0}, false},
        {"tall piece in a low well", {"......", "..A...", ".AAA.."}, {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {4, 2, 0}, false},
        {"3D well", {".....", ".....", ".....", "....."}, tee, {2, 1, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(c.rows, c.depth_axis ? 4 : 1);
        if (c.depth_axis) {
            f.field.game_profile.overall_style = style_3d;
            f.field.game_profile.gravity_direction[1] = 0.0f;
            f.field.game_profile.gravity_direction[2] = 1.0f;
        }
        Piece& p = f.add_player(c.piece, c.at);
        f.field.hard_landings = 3;
        const std::vector<Cell_Image> before = image_of(f.field.grid);
        const Vec3 position = p.position;
        const auto offsets = cube_offsets(p);

        Computer_Player record;
        computer_player_plan(p, record, f.field);

        EXPECT_TRUE(image_of(f.field.grid) == before);
        EXPECT_TRUE(only_live_pieces(f));
        EXPECT_EQ(p.position, position);
        EXPECT_EQ(cube_offsets(p), offsets);
        EXPECT_EQ(p.landed, 0);
        EXPECT_EQ(f.field.hard_landings, 3); // the trial drops are not counted
        EXPECT_TRUE(f.events.trails_from.empty());
        EXPECT_TRUE(f.events.sounds.empty());
    }
}

TEST(Computer_Player_Plan, ChoosesByTheRatingsOfItsMode)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<Vec3> piece;
        Vec3 at;
        int32_t mode;
        uint32_t landed_color; // the landed cubes' colour; the piece's is 1
        int32_t rotations, moves, direction;
    };
    const Case cases[] = {
        // The bar turned upright completes four lines in the gap.
        {"a bar into the gap", {".....", ".....", ".....", ".....", "AAAA.", "AAAA.", "AAAA.", "AAAA."},
         flat_bar, {2, 6, 0}, 0, 1, 1, 2, 1},
        // Columns 1 and 3 rate the same, one column away on either side of a stack: the lower
        // column wins, and a single cube is never turned (every turn costs a little).
        {"equal places", {".....", ".....", ".....", "..A..", "..A..", "..A.."}, one_cube, {2, 4, 0}, 0, 1, 0, 1, -1},
        // The fuse mode rates 2 colour contacts + height below: on a full well of another colour
        // no place rates above 0, and the piece goes toward column 0 unturned.
        {"nothing above zero", {"AAA", "AAA", "AAA"}, ell, {1, 3, 0}, 6, 2, 0, 1, -1},
        // The domino completes the bottom row where it lies. Its rating there counts its own
        // cubes (colour contacts, contacts, the full row) although the trial drop does not move
        // it; rated without them, the place on top of the other colour would look better.
        {"already in its best place", {"....", "....", "AA.."}, {{0, 0, 0}, {1, 0, 0}}, {2, 0, 0}, 1, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(c.rows);
        for (Piece_Base& landed : f.field.landed_pieces)
            for (uint32_t i = 0; i < landed.cube_count; ++i)
                landed.cubes[i].color = c.landed_color;
        Game_Profile rules;
        rules.set_defaults(c.mode);
        f.field.game_mode = c.mode;
        f.field.game_profile.stride_length = rules.stride_length;
        f.field.game_profile.delete_lines = rules.delete_lines;
        Piece& p = f.add_player(c.piece, c.at);
        Computer_Player record;
        record.move_direction = 1;
        computer_player_plan(p, record, f.field);
        EXPECT_EQ(record.rotations_pending, c.rotations);
        EXPECT_EQ(record.moves_pending, c.moves);
        EXPECT_EQ(record.move_direction, c.direction);
    }
}

TEST(Computer_Player_Plan, WeightsOfEachMode)
{
    // A cube of colour 1 completing the bottom row beside three of its colour: colour contacts
    // A = 2, contacts B = 1, height below C = 4, full rows D = 1 (0 when the cube is not in the
    // grid: the piece's own cubes count only while it is registered).
    struct Case {
        const char* name;
        int32_t mode;
        int32_t stride;
        int32_t delete_lines;
        bool registered;
        float value;
    };
    const Case cases[] = {
        {"colour squares: 2A + B + C", 2, 3, 0, true, 9.0f},
        {"fuse: 2A + C", 6, 0, 0, true, 8.0f},
        {"lines: B + 5C + 50D", 0, 0, 1, true, 71.0f},
        {"strides: B + A + 5C", 1, 3, 0, true, 23.0f},
        {"both", 1, 4, 1, true, 73.0f},
        {"neither", 3, 0, 0, true, 21.0f},
        {"lines, the piece out of the grid", 0, 0, 1, false, 21.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f({"....", "....", "....", "AAA."});
        f.field.game_mode = c.mode;
        f.field.game_profile.stride_length = c.stride;
        f.field.game_profile.delete_lines = c.delete_lines;
        Piece& p = f.add_player(one_cube, Vec3(3, 0, 0));
        if (!c.registered)
            f.field.remove_piece(p);
        EXPECT_EQ(evaluate_placement(f.field, p), c.value);
    }
}

// ---------------------------------------------------------------------------------------------
// Moves, pace and decisions

TEST(Computer_Player_Move, TurnsFirstThenShiftsOneStepAtATime)
{
    Well_Fixture f(8, 10);
    Piece& p = f.add_player(ell, Vec3(4, 6, 0));
    Computer_Player record;
    record.rotations_pending = 2;
    record.moves_pending = 2;
    record.move_direction = -1;
    const auto flat = cube_offsets(p);

    EXPECT_TRUE(computer_player_move(record, p, f.field));
    EXPECT_EQ(record.rotations_pending, 1);
    EXPECT_NE(cube_offsets(p), flat);
    EXPECT_TRUE(computer_player_move(record, p, f.field));
    EXPECT_EQ(record.rotations_pending, 0);
    EXPECT_EQ(p.position.x, 4.0f);
    EXPECT_TRUE(computer_player_move(record, p, f.field));
    EXPECT_EQ(p.position.x, 3.0f);
    EXPECT_TRUE(computer_player_move(record, p, f.field));
    EXPECT_EQ(p.position.x, 2.0f);
    EXPECT_FALSE(computer_player_move(record, p, f.field));
    // Two turns about the depth axis make a half turn; the sounds of turning play.
    EXPECT_EQ(f.events.count(sound_rotate), 2);
}

TEST_F(Clock_Fixture, PaceFollowsTheTimeAPieceNeeds)
{
    struct Case {
        const char* name;
        float drop_speed;
        float entry;
        float lock;
        bool depth_axis;
        float speed;
        float think_period;
        bool hard_drop;
    };
    const Case cases[] = {
        {"no constant speed", 0.0f, 0.0f, 0.5f, false, 2.0e7f, 0.3f, false},
        {"slow fall", -1.0f / 3.0f, 0.0f, 0.5f, false, 60.5f, 0.3f, false},
        {"along the depth", -1.0f, 0.0f, 0.5f, true, 12.5f, 0.3f, false},
        {"fast, delays long", -20.0f, 0.5f, 0.5f, false, 2.0f, 0.1f, false},
        {"fast", -40.0f, 0.0f, 0.1f, false, 0.6f, 0.03f, true},
        {"at the edge", -40.0f, 0.0f, 0.3f, false, 0.8f, 0.04f, true},
        {"fastest", -4000.0f, 0.0f, 0.0f, false, 0.005f, 0.02f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(10, 20, c.depth_axis ? 12 : 1);
        if (c.depth_axis) {
            f.field.game_profile.gravity_direction[1] = 0.0f;
            f.field.game_profile.gravity_direction[2] = 1.0f;
        }
        f.field.drop_speed = c.drop_speed;
        f.field.entry_delay_cap = c.entry;
        f.field.lock_delay_cap = c.lock;
        f.field.settled = 1;
        EXPECT_NEAR(computer_player_speed(f.field), c.speed, c.speed * 1e-4f);

        // In an empty well the plan keeps the piece where it is: the first decision drops it.
        Piece& p = f.add_player(one_cube, Vec3(4, 15, c.depth_axis ? 8.0f : 0.0f));
        Computer_Player record;
        computer_player_tick(record, p, f.field, now);
        EXPECT_FLOAT_EQ(record.think_period, c.think_period);
        EXPECT_EQ(record.last_decision_time, static_cast<int32_t>(now));
        EXPECT_EQ(record.planned, 0);
        if (c.hard_drop) {
            EXPECT_EQ(p.landed, 1);
            EXPECT_EQ(f.field.hard_landings, 1);
        } else {
            EXPECT_EQ(p.landed, 0);
            EXPECT_EQ(p.drop_velocity, -f.bindings.soft_drop_speed);
        }
    }
}

TEST_F(Clock_Fixture, DecisionsComeBetweenFourTenthsAndAllOfTheThinkPeriod)
{
    Well_Fixture f(10, 20);
    f.field.drop_speed = -1.0f / 3.0f; // T = 0.3 s
    f.field.lock_delay_cap = 0.5f;
    f.field.settled = 1;
    Piece& p = f.add_player(ell, Vec3(4, 15, 0));
    f.random.seed(1234);
    Computer_Player record;
    computer_player_tick(record, p, f.field, now); // the first decision sets T
    ASSERT_FLOAT_EQ(record.think_period, 0.3f);

    int last = 0;
    int shortest = 1000;
    int longest = 0;
    int decisions = 0;
    for (int step = 1; step <= 3000; ++step) {
        now += logic_step_ms;
        const uint32_t state = f.random.state();
        const int32_t decided = record.last_decision_time;
        computer_player_tick(record, p, f.field, now);
        if (record.last_decision_time == decided) {
            // Between decisions each step makes exactly one draw.
            Random_Generator one(state);
            one.next();
            EXPECT_EQ(f.random.state(), one.state());
            continue;
        }
        shortest = std::min(shortest, step - last);
        longest = std::max(longest, step - last);
        last = step;
        ++decisions;
    }
    // Each step draws a new threshold of 0.12 s to 0.3 s: 6 to 15 steps of 0.02 s.
    EXPECT_GE(shortest, 6);
    EXPECT_LE(longest, 15);
    EXPECT_GT(decisions, 3000 / 15);
    EXPECT_LT(decisions, 3000 / 6);
}

TEST_F(Clock_Fixture, NoPlanWhileTheWellSettlesOrThePieceHasLanded)
{
    struct Case {
        const char* name;
        uint8_t settled;
        uint8_t landed;
    };
    const Case cases[] = {{"well settling", 0, 0}, {"piece landed", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f({".....", ".....", ".....", ".....", "AAAA."});
        f.field.drop_speed = -1.0f / 3.0f;
        f.field.settled = c.settled;
        Piece& p = f.add_player(flat_bar, Vec3(2, 3, 0));
        p.landed = c.landed;
        Computer_Player record;
        computer_player_tick(record, p, f.field, now);
        EXPECT_EQ(record.planned, 0);
        EXPECT_EQ(record.rotations_pending, 0);
        EXPECT_EQ(p.position, Vec3(2, 3, 0));
    }
}
