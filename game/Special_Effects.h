#pragma once
// The block-object effects: cleared cubes become BLOCK_Object records that one of three effect
// classes animates for a short while (shrink and slide, flash and shrink, tumble). This is the
// logic half; the drawing reaches each class through Effect_Painter.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Vec3.h"
#include "game/Cube.h"
#include "base/Random.h"

class Game_Effects;

// One animated cube: the cleared cube's own record (its scale is the block's size, which the
// effects shrink; the block ends when it falls below 0) and its motion in well cells.
struct BLOCK_Object {
    Cube cube;
    Vec3 position;
    Vec3 velocity;       // cells per second
    Vec3 rotation;       // degrees about x, y, z
    Vec3 rotation_speed; // degrees per second

    BLOCK_Object() = default;
    // A copy of the cube's record, everything else zero.
    explicit BLOCK_Object(const Cube& c) : cube(c) {}
};
static_assert(sizeof(BLOCK_Object) == 80, "a block object is 80 bytes");

class SPECIAL_EFFECT1;
class SPECIAL_EFFECT2;
class SPECIAL_EFFECT3;

// Draws the effects (implemented by the rendering).
class Effect_Painter {
public:
    virtual ~Effect_Painter() = default;
    virtual void draw(const SPECIAL_EFFECT1& effect) = 0;
    virtual void draw(const SPECIAL_EFFECT2& effect) = 0;
    virtual void draw(const SPECIAL_EFFECT3& effect) = 0;
};

class SPECIAL_EFFECT_BASE {
public:
    std::vector<BLOCK_Object> blocks;
    float start_delay = 0.0f; // seconds; the effect waits until it has run out

    virtual ~SPECIAL_EFFECT_BASE() = default;

    // One logic step (gravity: the profile's gravity value, read by the tumbling effect).
    virtual void update(float gravity) = 0;
    virtual void draw(Effect_Painter& painter) const = 0;
    // Appends a block made from the cube, at the position. Only the tumbling effect draws (from
    // the game's generator).
    virtual void add_block(const Cube& cube, const Vec3& position, Random_Generator& random);

protected:
    // Removes block i by moving the last block into its place.
    void remove_block(size_t i);
};

// Shrinks and slides: toward +z while larger than half a cell, then back faster.
class SPECIAL_EFFECT1 : public SPECIAL_EFFECT_BASE {
public:
    void update(float gravity) override;
    void draw(Effect_Painter& painter) const override { painter.draw(*this); }
};

// Flashes and shrinks.
class SPECIAL_EFFECT2 : public SPECIAL_EFFECT_BASE {
public:
    float flash = 1.0f;

    void update(float gravity) override;
    void draw(Effect_Painter& painter) const override { painter.draw(*this); }
};

// Throws the blocks out with a random velocity and spin; they fall and shrink.
class SPECIAL_EFFECT3 : public SPECIAL_EFFECT_BASE {
public:
    void update(float gravity) override;
    void draw(Effect_Painter& painter) const override { painter.draw(*this); }
    // Six draws for the velocity and the spin.
    void add_block(const Cube& cube, const Vec3& position, Random_Generator& random) override;
};

// Makes an effect of a random class (one draw: the first class a quarter of the time, the
// second half, the third a quarter), appends it to the effect list and returns it.
std::shared_ptr<SPECIAL_EFFECT_BASE> create_random_effect(Game_Effects& effects, float start_delay,
                                                          Random_Generator& random);

// One logic step of every effect; an effect without blocks is dropped (the last one takes its
// place and is handled next).
void update_special_effects(Game_Effects& effects, float gravity);
