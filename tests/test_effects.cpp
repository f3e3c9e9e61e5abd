// Block-object effects and particles: lifetimes, delays, removal, the particles' ageing, and the
// random draws of each spawner (they belong to a game's course).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/Game_Effects.h"
#include "game/Piece_Base.h"
#include "base/Random.h"

namespace {

// How many draws the call makes from the generator it is handed.
template <class F>
int draws_made(F call)
{
    // Seeding 777 here and again in the probe below means both generators start from the same
    // state, so the probe's step count equals the number of draws the call made.
    Random_Generator random(777);
    call(random);
    const uint32_t after = random.state();
    Random_Generator probe(777);
    // Steps the probe one draw at a time until its state equals the state the call left behind;
    // the 100000 cap keeps a mismatch from looping for ever.
    for (int n = 0; n < 100000; ++n) {
        if (probe.state() == after)
            return n;
        probe.next();
    }
    // No state within 100000 draws matched, so the test's expected count fails instead of hanging.
    return -1;
}

// A full-size cube with colour 3, used as the starting block of every effect below.
Cube unit_cube()
{
    Cube c;
    c.color = 3;
    c.scale = 1.0f;
    return c;
}

// Steps until the effect has no block left.
template <class Effect>
int lifetime_steps(Effect& e)
{
    // Returns 10000 if the effect never empties, so a block that never dies shows up as a wrong
    // count rather than a hung test.
    int steps = 0;
    while (!e.blocks.empty() && steps < 10000) {
        e.update(9.81f);
        ++steps;
    }
    return steps;
}

} // namespace

TEST(Effects, LifetimesAndMotion)
{
    Random_Generator random;
    SPECIAL_EFFECT1 slide;
    slide.add_block(unit_cube(), Vec3(1.0f, 2.0f, 0.0f), random);
    // Gravity 0 isolates the sliding motion from any falling.
    slide.update(0.0f);
    EXPECT_FLOAT_EQ(slide.blocks[0].position.z, 0.16f); // +8 cells per second while large
    // Steps until the block has shrunk to half size, where the slide speed changes.
    while (slide.blocks[0].cube.scale > 0.5f)
        slide.update(0.0f);
    const float z = slide.blocks[0].position.z;
    slide.update(0.0f);
    EXPECT_NEAR(slide.blocks[0].position.z, z - 0.32f, 1e-5f); // back at 16 once small
    // 2.2 cells per second down to half a cell (12 steps), then 0.2 per second: 130 steps.
    SPECIAL_EFFECT1 first;
    first.add_block(unit_cube(), Vec3(), random);
    // The tolerance of one step absorbs float rounding at the boundary where the block disappears.
    EXPECT_NEAR(lifetime_steps(first), 130, 1);

    SPECIAL_EFFECT2 flash;
    flash.add_block(unit_cube(), Vec3(), random);
    // 1 / 0.8 = 1.25 s, and 1.25 / 0.02 = 62.5 steps, so the block is gone at the end of step 63.
    EXPECT_EQ(lifetime_steps(flash), 63); // 1 / 0.8 s
    EXPECT_FLOAT_EQ(flash.flash, 0.0f);   // never below 0

    SPECIAL_EFFECT3 tumble;
    // A fixed seed gives the tumbling block a reproducible starting velocity.
    random.seed(5);
    tumble.add_block(unit_cube(), Vec3(), random);
    const Vec3 v0 = tumble.blocks[0].velocity;
    tumble.update(10.0f);
    // One step at gravity 10 lowers velocity.y by 10 * 0.02 = 0.2.
    EXPECT_NEAR(tumble.blocks[0].velocity.y, v0.y - 0.2f, 1e-5f);
    EXPECT_NEAR(tumble.blocks[0].position.x, v0.x * 0.02f, 1e-5f);
    SPECIAL_EFFECT3 tumble2;
    // This block draws from the generator where the first one left it, so its velocity differs but
    // its lifetime must still come out near 130.
    tumble2.add_block(unit_cube(), Vec3(), random);
    EXPECT_NEAR(lifetime_steps(tumble2), 130, 1);
}

TEST(Effects, StartDelayHoldsTheEffect)
{
    Random_Generator random;
    Game_Effects fx;
    auto e = std::make_shared<SPECIAL_EFFECT2>();
    e->start_delay = 0.5f;
    e->add_block(unit_cube(), Vec3(), random);
    fx.effects.push_back(e);
    // A 0.5 s delay at 0.02 s per step holds for exactly 25 steps, during which the block must not
    // shrink at all.
    for (int step = 1; step <= 25; ++step) {
        update_special_effects(fx, 9.81f);
        ASSERT_FLOAT_EQ(e->blocks[0].cube.scale, 1.0f) << step;
    }
    update_special_effects(fx, 9.81f);
    // Step 26 is the first after the delay, so the block starts to shrink.
    EXPECT_LT(e->blocks[0].cube.scale, 1.0f);
}

TEST(Effects, EmptyEffectsAreDroppedAndTheMovedOneIsStillUpdated)
{
    Random_Generator random;
    Game_Effects fx;
    auto a = std::make_shared<SPECIAL_EFFECT2>();
    auto empty = std::make_shared<SPECIAL_EFFECT2>();
    auto c = std::make_shared<SPECIAL_EFFECT2>();
    a->add_block(unit_cube(), Vec3(), random);
    c->add_block(unit_cube(), Vec3(), random);
    // The empty effect sits between two live ones, so removing it must move the last one into its
    // place without skipping or repeating its update.
    fx.effects = {a, empty, c};
    update_special_effects(fx, 9.81f);
    ASSERT_EQ(fx.effects.size(), 2u);
    // Only two effects remain, so moving the last into the removed slot leaves the order a, c.
    EXPECT_EQ(fx.effects[0], a);
    EXPECT_EQ(fx.effects[1], c);
    EXPECT_FLOAT_EQ(a->flash, c->flash); // each updated exactly once
    // The value below 1 shows c was updated at least once, not skipped after the move.
    EXPECT_LT(c->flash, 1.0f);
}

TEST(Effects, BlocksRemovedByMovingTheLast)
{
    Random_Generator random;
    SPECIAL_EFFECT2 e;
    Cube small = unit_cube();
    // A scale of 0.01 is small enough that this block ends in the first update.
    small.scale = 0.01f;
    Cube big = unit_cube();
    e.add_block(small, Vec3(1.0f, 0.0f, 0.0f), random);
    e.add_block(big, Vec3(2.0f, 0.0f, 0.0f), random);
    e.add_block(big, Vec3(3.0f, 0.0f, 0.0f), random);
    e.update(0.0f);
    ASSERT_EQ(e.blocks.size(), 2u);
    // The first block ended, and the last one (x = 3) now fills its slot, so removal does not keep
    // the order.
    EXPECT_FLOAT_EQ(e.blocks[0].position.x, 3.0f);
    EXPECT_FLOAT_EQ(e.blocks[0].cube.scale, e.blocks[1].cube.scale); // the moved block was updated
}

TEST(Effects, RandomClassShares)
{
    Game_Effects fx;
    Random_Generator random(1);
    int counts[3] = {};
    // 20000 draws keep the sampling error of each share well inside the 0.02 tolerance.
    for (int i = 0; i < 20000; ++i) {
        SPECIAL_EFFECT_BASE* e = create_random_effect(fx, 0.25f, random).get();
        if (dynamic_cast<SPECIAL_EFFECT1*>(e))
            ++counts[0];
        else if (auto* two = dynamic_cast<SPECIAL_EFFECT2*>(e)) {
            ++counts[1];
            // A flashing effect starts at full flash.
            EXPECT_FLOAT_EQ(two->flash, 1.0f);
        } else if (dynamic_cast<SPECIAL_EFFECT3*>(e))
            ++counts[2];
        // Every kind of effect takes the start delay it was given.
        EXPECT_FLOAT_EQ(e->start_delay, 0.25f);
    }
    // Each call also appends its effect to the list.
    EXPECT_EQ(fx.effects.size(), 20000u);
    EXPECT_NEAR(counts[0] / 20000.0, 0.25, 0.02);
    EXPECT_NEAR(counts[1] / 20000.0, 0.5, 0.02);
    EXPECT_NEAR(counts[2] / 20000.0, 0.25, 0.02);
}

TEST(Effects, DrawsPerCall)
{
    Game_Effects fx;
    Piece_Base low, high;
    low.position = Vec3(2.0f, 1.0f, 0.0f);
    high.position = Vec3(2.0f, 9.0f, 0.0f);
    struct Case {
        const char* name;
        std::function<void(Random_Generator&)> call;
        int draws;
    };
    using R = Random_Generator;
    // Each entry gives how many draws a call must make; since the draws are part of the game's
    // course, these counts must not change. Burst takes 3 per particle (15 for 5), sparkle 4 per
    // particle (20), the tumbling block 6; ring, sliding block and drop trail take none.
    const Case cases[] = {
        {"one effect", [&](R& r) { create_random_effect(fx, 0.0f, r); }, 1},
        {"block of the sliding effect", [&](R& r) { SPECIAL_EFFECT1().add_block(unit_cube(), Vec3(), r); }, 0},
        {"block of the tumbling effect", [&](R& r) { SPECIAL_EFFECT3().add_block(unit_cube(), Vec3(), r); }, 6},
        {"burst of 5", [&](R& r) { spawn_burst_blocks(fx, 5, 1, 0.0f, Vec3(), 9.81f, r); }, 15},
        {"sparkle of 5", [&](R& r) { spawn_sparkle_blocks(fx, 5, 1, 0.0f, Vec3(), r); }, 20},
        {"ring of 5", [&](R&) { spawn_ring_blocks(fx, 5, 1, 0.0f, Vec3()); }, 0},
        {"kind 1 is a ring", [&](R& r) { spawn_particles_by_kind(fx, 1, 5, 1, 0.0f, Vec3(), 9.81f, r); }, 0},
        {"kind 2 is a sparkle", [&](R& r) { spawn_particles_by_kind(fx, 2, 5, 1, 0.0f, Vec3(), 9.81f, r); }, 20},
        {"drop trail", [&](R&) { spawn_drop_trail(fx, Vec3(2.0f, 9.0f, 0.0f), low); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draws_made(c.call), c.draws);
    }
    // The beam: two draws per particle, a particle every 0.2 to 0.8 cells over 8 cells.
    const size_t before = fx.billboards.size();
    // The beam runs from y = 9 down to y = 1, 8 cells; at one particle per 0.2 to 0.8 cells that
    // gives between 8 / 0.8 = 10 and 8 / 0.2 = 40 particles.
    const int draws = draws_made([&](Random_Generator& r) { spawn_gun_beam(fx, high, low, true, r); });
    const size_t made = fx.billboards.size() - before;
    // Exactly two draws per particle made.
    EXPECT_EQ(draws, static_cast<int>(2 * made));
    EXPECT_GE(made, 10u);
    EXPECT_LE(made, 40u);
    // Hidden (billboards off), it draws the same and keeps no particle: the switch, which the
    // replay does not hold, cannot change the game.
    EXPECT_EQ(draws_made([&](Random_Generator& r) { spawn_gun_beam(fx, high, low, false, r); }), draws);
    // The hidden beam added no billboard, so the count is unchanged from after the visible one.
    EXPECT_EQ(fx.billboards.size(), before + made);
}

TEST(Effects, BurstParticles)
{
    Game_Effects fx;
    // Colour entry 2 is the one the burst below is asked for.
    fx.colors.rgba[2][0] = 0.25f;
    fx.colors.rgba[2][1] = 0.5f;
    fx.colors.rgba[2][2] = 0.75f;
    Random_Generator random(3);
    // The gravity 49.05 and start delay 1.5 are passed through unchanged to every particle.
    spawn_burst_blocks(fx, 50, 2, 1.5f, Vec3(2.0f, 2.0f, 0.0f), 49.05f, random);
    ASSERT_EQ(fx.billboards.size(), 50u);
    for (const Billboard_Particle& p : fx.billboards) {
        EXPECT_EQ(p.alive, 1);
        EXPECT_FLOAT_EQ(p.start_delay, 1.5f);
        EXPECT_FLOAT_EQ(p.gravity, 49.05f);
        EXPECT_FLOAT_EQ(p.fade_rate, 0.8f);
        EXPECT_FLOAT_EQ(p.size, 1.0f);
        // Each particle's velocity is drawn in x from -5 to 5, y from 10 to 20, z from 0 to 5.
        EXPECT_GE(p.velocity.x, -5.0f);
        EXPECT_LE(p.velocity.x, 5.0f);
        EXPECT_GE(p.velocity.y, 10.0f);
        EXPECT_LE(p.velocity.y, 20.0f);
        EXPECT_GE(p.velocity.z, 0.0f);
        EXPECT_LE(p.velocity.z, 5.0f);
        // All particles start at the spawn point; only their velocities differ.
        EXPECT_EQ(p.position, Vec3(2.0f, 2.0f, 0.0f));
        EXPECT_FLOAT_EQ(p.color[0], 0.25f);
        EXPECT_FLOAT_EQ(p.color[1], 0.5f);
        EXPECT_FLOAT_EQ(p.color[2], 0.75f);
        EXPECT_FLOAT_EQ(p.color[3], 1.0f);
    }
    // Ring fade rates: particle i of n fades at (i * 0.5) / n + 0.5.
    Game_Effects ring;
    // Colour 99 has no entry, which the test uses to check the white fallback.
    spawn_ring_blocks(ring, 4, 99, 0.0f, Vec3());
    ASSERT_EQ(ring.billboards.size(), 4u);
    EXPECT_FLOAT_EQ(ring.billboards[0].fade_rate, 0.5f);
    // Particle 3 of 4: (3 * 0.5) / 4 + 0.5 = 0.375 + 0.5 = 0.875.
    EXPECT_FLOAT_EQ(ring.billboards[3].fade_rate, 0.875f);
    EXPECT_FLOAT_EQ(ring.billboards[0].color[0], 1.0f); // no such colour entry: white
}

TEST(Billboards, AgeAfterTheirDelayAndLeaveTheListWhenTheyEnd)
{
    std::vector<Billboard_Particle> list(2);
    for (Billboard_Particle& b : list) {
        b.alive = 1;
        // 12.5 per second at 0.02 s per step takes 0.25 alpha off per step, from 1 to 0 in 4
        // steps.
        b.fade_rate = 12.5f; // ends after 4 steps
        b.gravity = 5.0f;
        b.velocity = Vec3(1, 0, 0);
    }
    list[1].start_delay = 0.05f; // three steps of waiting
    update_billboards(list);
    ASSERT_EQ(list.size(), 2u);
    // After one step alpha is 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(list[0].color[3], 0.75f);
    // Gravity 5 over one step of 0.02 s gives velocity.y = -0.1.
    EXPECT_NEAR(list[0].velocity.y, -0.1f, 1e-6f);
    // Position x moves by velocity 1 times 0.02.
    EXPECT_NEAR(list[0].position.x, 0.02f, 1e-6f);
    // The delayed particle still waits, so its alpha has not moved.
    EXPECT_FLOAT_EQ(list[1].color[3], 1.0f);
    for (int i = 0; i < 3; ++i)
        update_billboards(list);
    // After the fourth step the first particle's alpha reaches 0 and it is removed, leaving the
    // delayed one as element 0.
    ASSERT_EQ(list.size(), 1u); // the first has ended and is gone
    EXPECT_GT(list[0].color[3], 0.0f);
    for (int i = 0; i < 4; ++i)
        update_billboards(list);
    // By now the delay has passed and four more steps of 0.25 have taken the remaining particle to
    // 0 as well.
    EXPECT_TRUE(list.empty());
}
