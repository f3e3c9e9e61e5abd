// The environments: the values they write and how pieces fall under them.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/Well_Fixture.h"

namespace {

// One environment setup with the values apply_environment must write: g the gravity, s the drop
// speed, and the entry and lock delay caps.
struct Environment_Case {
    const char* name;
    int32_t environment;
    int32_t level;
    float piece_rate;
    double g;
    double s;
    double entry_cap;
    double lock_cap;
};

double from_g(double g)
{
    // Expected drop speed for gravity g: for g = 75000, 40 / 75000 = 0.000533, its root is 0.0231,
    // and -20 / 0.0231 = -866.03.
    return -20.0 / std::sqrt(40.0 / g);
}

// Earth is checked on both sides of the 49/50 level boundary, where its drop speed formula
// changes; the fast Flow case expects gravity 5 * 15000 = 75000 and the drop speed of that same
// 75000.
const Environment_Case environment_cases[] = {
    {"Floater", environment_floater, 0, 0, 49.05, 0.0, 0.0, 0.5},
    {"Moon", environment_moon, 0, 0, 2.5, -5.0, 0.0, 0.5},
    {"Earth, levels 0-49", environment_earth, 49, 0, 49.05, -1.0 / 3.0, 0.25 + 0.25 * std::tanh(-6.0), 0.5},
    {"Earth, levels 50-99", environment_earth, 50, 0, 49.05, -20.0 / (60.0 * std::exp(-0.5)),
     0.25 + 0.25 * std::tanh(-5.25), 0.5},
    {"Earth, level 400", environment_earth, 400, 0, 49.05, -20.0 / (60.0 * std::exp(-4.0)), 0.25, 0.5},
    {"CycloMaster, level 0", environment_cyclomaster, 0, 0, 2.5, -5.0,
     0.25 * std::tanh(-3.0) + 0.15 - 0.1 * std::tanh(-6.0), 0.4 - 0.15 * std::tanh(-8.0)},
    {"CycloMaster, level 200", environment_cyclomaster, 200, 0,
     5.0 * 40.0 / (400.0 * std::exp(-6.0) + 0.0001), from_g(5.0 * 40.0 / (400.0 * std::exp(-6.0) + 0.0001)),
     0.25 * std::tanh(1.0) + 0.15 - 0.1 * std::tanh(-4.0), 0.4 - 0.15 * std::tanh(-6.0)},
    {"Sun", environment_sun, 0, 0, 75000.0, from_g(75000.0), 0.5, 0.5},
    {"Black Hole", environment_black_hole, 0, 0, 75000.0, from_g(75000.0), 0.5, 0.5},
    {"Flow, first pieces", environment_flow, 4, 200, 5.0 * 1.6251729726791382, from_g(5.0 * 1.6251729726791382),
     0.0, 0.5},
    {"Flow, 60 pieces a minute", environment_flow, 10, 60,
     5.0 * 40.0 / (std::pow(60.0 / 60.001 - 0.5, 2) + 0.0001),
     from_g(5.0 * 40.0 / (std::pow(60.0 / 60.001 - 0.5, 2) + 0.0001)), 0.0, 0.5},
    {"Flow, very fast", environment_flow, 10, 1000, 5.0 * 15000.0, from_g(75000.0), 0.0, 0.5},
    {"Flow, very slow", environment_flow, 10, 1, 5.0 * 1.6, from_g(8.0), 0.0, 0.5},
};

} // namespace

TEST(Environment, WritesGravityDropSpeedAndCaps)
{
    for (const Environment_Case& c : environment_cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so no case's values or sounds carry into the next.
        Well_Fixture f(10, 20);
        f.field.game_profile.environment = c.environment;
        f.field.level_counter = c.level;
        f.field.piece_rate = c.piece_rate;
        f.field.apply_environment();
        // Relative tolerance, since the expected gravity runs from 2.5 up to 75000.
        EXPECT_NEAR(f.field.gravity, c.g, c.g * 1e-3);
        // The constant 1e-6 keeps a tolerance when the expected drop speed is 0.
        EXPECT_NEAR(f.field.drop_speed, c.s, std::fabs(c.s) * 1e-4 + 1e-6);
        EXPECT_NEAR(f.field.entry_delay_cap, c.entry_cap, 1e-6);
        EXPECT_NEAR(f.field.lock_delay_cap, c.lock_cap, 1e-6);
        EXPECT_TRUE(f.events.sounds.empty()); // the first evaluation of a game plays nothing
    }
}

TEST(Environment, SpotValues)
{
    Well_Fixture f(10, 20);
    f.field.game_profile.environment = environment_sun;
    f.field.apply_environment();
    // from_g(75000) = -20 / sqrt(40 / 75000) = -866.03.
    EXPECT_NEAR(f.field.drop_speed, -866.03, 0.01);
    f.field.game_profile.environment = environment_earth;
    f.field.level_counter = 0;
    f.field.apply_environment();
    // 0.25 + 0.25 * tanh(-6) = 0.25 * (1 - 0.9999877) = 0.0000031.
    EXPECT_NEAR(f.field.entry_delay_cap, 0.0000031, 1e-7);
    f.field.game_profile.environment = environment_flow;
    f.field.level_counter = 5;
    f.field.piece_rate = 60.0f;
    f.field.apply_environment();
    // 5 * 40 / ((60 / 60.001 - 0.5)^2 + 0.0001) = 200 / 0.25008, about 799.7.
    EXPECT_NEAR(f.field.gravity, 800.0, 0.5);
}

TEST(Environment, UnknownEnvironmentKeepsGravity)
{
    Well_Fixture f(10, 20);
    f.field.gravity = 12.5f;
    // Environment 7 matches none of the named environments in the table, so the gravity set by
    // hand must survive.
    f.field.game_profile.environment = 7;
    f.field.apply_environment();
    EXPECT_EQ(f.field.gravity, 12.5f);
    EXPECT_EQ(f.field.drop_speed, 0.0f);
    EXPECT_EQ(f.field.lock_delay_cap, 0.5f);
}

TEST(Environment, DropSpeedSoundOncePerChange)
{
    Well_Fixture f(10, 20);
    f.field.game_profile.environment = environment_earth;
    f.field.apply_environment();
    // A second evaluation with the same level gives the same drop speed and stays silent.
    f.field.apply_environment();
    EXPECT_TRUE(f.events.sounds.empty());
    f.field.level_counter = 50;
    f.field.apply_environment();
    // Level 50 changes the drop speed once; the repeated call with the same speed adds no second
    // sound.
    f.field.apply_environment();
    EXPECT_EQ(f.events.entries(), std::vector<int32_t>{sound_drop_speed});
    f.field.level_counter = 100;
    f.field.apply_environment();
    // Level 100 changes the drop speed again, so one more sound.
    EXPECT_EQ(f.events.sounds.size(), 2u);
}

// One game step for a player's piece as the game step runs it: acceleration cleared, the
// environment, gravity, then the movement step.
void player_step(Playfield& field, Piece& p)
{
    // Acceleration is cleared first so the gravity of one step does not add onto the last one.
    p.acceleration = Vec3();
    field.apply_environment();
    field.apply_gravity(p);
    field.move_piece_step(p);
}

TEST(Environment, PlayerPieceFallsAsTheFormulasSay)
{
    // With a constant drop speed s the movement step still adds -g dt, so every step moves
    // the piece by dt (s - g dt); without one (Floater) the two gravities cancel.
    const int steps = 25;
    for (const Environment_Case& c : environment_cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(4, 50);
        f.field.game_profile.environment = c.environment;
        f.field.level_counter = c.level;
        f.field.piece_rate = c.piece_rate;
        const float start = 45.0f;
        Piece& p = f.add_player({{0, 0, 0}}, Vec3(1, start, 0));
        f.field.apply_environment();
        const double g = f.field.gravity;
        const double s = f.field.drop_speed;
        // Moon, for example: 0.02 * (-5 - 2.5 * 0.02) = -0.101 per step, about 42.48 after 25
        // steps; with s = 0 the piece does not move.
        const double per_step = s == 0.0 ? 0.0 : 0.02 * (s - g * 0.02);
        for (int n = 1; n <= steps; ++n) {
            player_step(f.field, p);
            // The floor at y = 0 stops the fall, so the expected height never goes below it.
            const double expected = std::max(0.0, start + n * per_step);
            ASSERT_NEAR(p.position.y, expected, 1e-3 * n + 1e-4) << "step " << n;
            if (expected > 0.0) {
                // A piece still above the floor must not be marked as landed.
                EXPECT_EQ(p.landed, 0);
            }
        }
        if (c.environment == environment_sun || c.environment == environment_black_hole) {
            // Sun: 0.02 * (-866.03 - 75000 * 0.02) is about -47.3 per step, more than the 45 cells
            // to the floor.
            EXPECT_EQ(p.position.y, 0.0f); // on the floor within the first step
        }
    }
}

TEST(Environment, LandedPiecesAccelerateUnderGravity)
{
    for (const Environment_Case& c : environment_cases) {
        // Gravity above 500 covers the Sun, Black Hole, fast Flow and 60-a-minute Flow cases.
        if (c.g > 500.0)
            continue; // these reach the floor within the 20 steps
        SCOPED_TRACE(c.name);
        Well_Fixture f(4, 50);
        f.field.game_profile.environment = c.environment;
        f.field.level_counter = c.level;
        f.field.piece_rate = c.piece_rate;
        Piece_Base& b = f.add_landed({{0, 0, 0}}, Vec3(1, 45, 0));
        f.field.apply_environment();
        const double g = f.field.gravity;
        for (int n = 1; n <= 20; ++n) {
            // Landed pieces take no drop speed, only gravity, so their speed grows each step.
            // Earth, n = 20: 49.05 * 0.0004 * 210 = 4.12, so y is about 40.88.
            b.acceleration = Vec3();
            f.field.apply_environment();
            f.field.move_piece_step(b);
            // v_n = -g dt n, y_n = y_0 - g dt^2 n (n + 1) / 2
            ASSERT_NEAR(b.position.y, 45.0 - g * 0.0004 * n * (n + 1) / 2.0, 1e-3 * n) << "step " << n;
        }
    }
}

TEST(Environment, FloaterPlayerPieceStaysWhileLandedPiecesFall)
{
    Well_Fixture f(4, 20);
    f.field.game_profile.environment = environment_floater;
    Piece& p = f.add_player({{0, 0, 0}}, Vec3(0, 10, 0));
    Piece_Base& b = f.add_landed({{0, 0, 0}}, Vec3(3, 10, 0));
    // The player piece goes through the full step with the environment; the landed piece only
    // through the movement step.
    for (int n = 0; n < 100; ++n) {
        player_step(f.field, p);
        b.acceleration = Vec3();
        f.field.move_piece_step(b);
    }
    EXPECT_EQ(p.position, Vec3(0, 10, 0));
    // 100 steps under 49.05 would drop it 49.05 * 0.0004 * 5050 = 99 cells, so it stops at the
    // floor 10 cells down.
    EXPECT_EQ(b.position.y, 0.0f);
    EXPECT_EQ(b.landed, 1);
}

TEST(Environment, BlackHoleShrinksLandedPieces)
{
    Well_Fixture f(4, 20);
    f.field.game_profile.environment = environment_black_hole;
    Piece_Base& b = f.add_landed({{0, 0, 0}}, Vec3(1, 0, 0));
    Piece& p = f.add_player({{0, 0, 0}}, Vec3(3, 10, 0));
    for (int n = 0; n < 10; ++n) {
        f.field.move_piece_step(b);
        f.field.move_piece_step(p);
    }
    // Ten steps leave the landed piece 0.04 smaller.
    EXPECT_NEAR(b.scale, 0.96f, 1e-5);
    EXPECT_EQ(p.scale, 1.0f); // it was not landed when the steps began
}

TEST(Environment, EntryTimerHoldsANewPiece)
{
    Well_Fixture f(4, 20);
    Piece& p = f.add_player({{0, 0, 0}}, Vec3(1, 10, 0));
    // A 0.05 s entry timer holds the new piece in place while it counts down by 0.02 per step.
    p.entry_timer = 0.05f;
    player_step(f.field, p);
    player_step(f.field, p);
    EXPECT_EQ(p.position.y, 10.0f);
    player_step(f.field, p); // 0.05 - 0.02 - 0.02 = 0.01, then 0: it moves
    player_step(f.field, p);
    EXPECT_LT(p.position.y, 10.0f);
    // The timer stops at 0 instead of going negative.
    EXPECT_EQ(p.entry_timer, 0.0f);
}

TEST(Environment, ClearingCubesDieWhenTheirTimerRunsOut)
{
    Well_Fixture f(4, 4);
    // Gravity 0 keeps the piece still, so only the clearing timer changes.
    f.field.gravity = 0.0f;
    Piece_Base& b = f.add_landed({{0, 0, 0}, {1, 0, 0}}, Vec3(1, 0, 0));
    b.cubes[0].clearing = 1;
    b.cubes[0].clear_timer = 0.05f;
    int steps = 0;
    while (b.cubes[0].alive && steps < 10) {
        f.field.move_piece_step(b);
        ++steps;
        // The piece reports dying cubes on every step until the cube has died.
        EXPECT_EQ(b.has_dying_cubes, 1);
    }
    EXPECT_EQ(steps, 4); // 0.05 -> 0.03 -> 0.01 -> below 0 -> dies
    // The timer ends at 0, not at the negative value of the last step.
    EXPECT_EQ(b.cubes[0].clear_timer, 0.0f);
}

TEST(Environment, BrokenGravityNeverLoopsOrLeavesTheBounds)
{
    struct Case {
        const char* name;
        float gravity;
        float direction[3];
    };
    // Each case breaks the gravity or its direction in a different way; the sideways case at 75000
    // pushes along x, where no floor stops the piece.
    const Case cases[] = {
        {"not a number", NAN, {0, 1, 0}},
        {"infinite", INFINITY, {0, 1, 0}},
        {"zero gravity", 0.0f, {0, 1, 0}},
        {"zero direction", 49.05f, {0, 0, 0}},
        {"direction not a number", 49.05f, {NAN, 1, 0}},
        {"sideways, nothing stops it", 75000.0f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Well_Fixture f(4, 10);
        f.field.game_profile.environment = 9; // leaves the gravity as set
        for (int i = 0; i < 3; ++i)
            f.field.game_profile.gravity_direction[i] = c.direction[i];
        f.field.gravity = c.gravity;
        Piece& p = f.add_player({{0, 0, 0}}, Vec3(1, 5, 0));
        Piece_Base& b = f.add_landed({{0, 0, 0}}, Vec3(2, 5, 0));
        // 200 steps with the grid rebuilt after each, so the pieces' positions feed into the next
        // step's collisions.
        for (int n = 0; n < 200; ++n) {
            player_step(f.field, p);
            f.field.move_piece_step(b);
            f.field.rebuild_grid();
        }
        // Whatever the gravity, the player piece must end with a finite position.
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
        // These calls must return for the test to finish, which checks that neither loops on these
        // inputs.
        p.landing_position(f.field);
        p.hard_drop(f.field, false);
    }
}
