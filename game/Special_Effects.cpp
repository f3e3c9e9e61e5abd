// The block-object effects: creation, blocks and the per-step updates.
#include "game/Special_Effects.h"

#include <cmath>

#include "base/Shared_Helpers.h"
#include "game/Game_Effects.h"
#include "game/Logic_Step.h"

// The generator is not used here; only the tumbling effect draws from it.
void SPECIAL_EFFECT_BASE::add_block(const Cube& cube, const Vec3& position, Random_Generator&)
{
    BLOCK_Object b(cube);
    b.position = position;
    blocks.push_back(b);
}

void SPECIAL_EFFECT_BASE::remove_block(size_t i)
{
    // The last block moves into slot i, so block order is not kept; when i is the last slot it is
    // assigned to itself and then popped.
    blocks[i] = blocks.back();
    blocks.pop_back();
}

namespace {

// The shrinking of the first and third effects: 2.2 cells per second down to half a cell,
// then 0.2 per second. Returns the new size.
float shrink(float size)
{
    // Above half a cell both steps apply, 2.0 + 0.2 = 2.2 per second; below it only the 0.2
    // applies.
    if (size > 0.5f)
        size = static_cast<float>(size - 2.0 * logic_step);
    if (size > 0.0f)
        size = static_cast<float>(size - 0.2 * logic_step);
    return size;
}

} // namespace

void SPECIAL_EFFECT1::update(float)
{
    for (size_t i = 0; i < blocks.size();) {
        BLOCK_Object& b = blocks[i];
        b.cube.scale = shrink(b.cube.scale);
        // The block rises while it is larger than half a cell and then falls back at twice that
        // speed.
        if (b.cube.scale > 0.5f)
            b.position.z += 8.0f * frame_time;
        else if (b.cube.scale > 0.0f)
            b.position.z -= 16.0f * frame_time;
        // The index is not advanced after a removal, because slot i now holds a block that has not
        // yet been updated.
        if (b.cube.scale < 0.0f)
            remove_block(i); // the block moved in is handled next
        else
            ++i;
    }
}

void SPECIAL_EFFECT2::update(float)
{
    // The flash fades at 0.8 per second and is held at 0 once it runs out.
    flash = static_cast<float>(flash - 0.8 * logic_step);
    if (flash < 0.0f)
        flash = 0.0f;
    for (size_t i = 0; i < blocks.size();) {
        BLOCK_Object& b = blocks[i];
        b.cube.scale = static_cast<float>(b.cube.scale - 0.8 * logic_step);
        if (b.cube.scale < 0.0f)
            remove_block(i);
        else
            ++i;
    }
}

void SPECIAL_EFFECT3::update(float gravity)
{
    for (size_t i = 0; i < blocks.size();) {
        BLOCK_Object& b = blocks[i];
        // Gravity pulls along -y, and the velocity is updated before it moves the position.
        b.velocity.y -= gravity * frame_time;
        b.position += b.velocity * frame_time;
        b.rotation += b.rotation_speed * frame_time;
        b.cube.scale = shrink(b.cube.scale);
        if (b.cube.scale < 0.0f)
            remove_block(i);
        else
            ++i;
    }
}

void SPECIAL_EFFECT3::add_block(const Cube& cube, const Vec3& position, Random_Generator& random)
{
    // The six draws are always taken in this order from the shared generator, so changing their
    // number or order changes every value it draws later.
    double r[6];
    for (double& v : r)
        v = random.unit();
    BLOCK_Object b(cube);
    b.position = position;
    // Draws 2, 1 and 0 feed x, y and z: for a draw d, x and z get 16d - 8 and y gets 16d, so
    // blocks are thrown upward.
    b.velocity = Vec3(static_cast<float>(r[2] * 16.0 - 8.0), static_cast<float>(r[1] * 16.0),
                      static_cast<float>(r[0] * 16.0 - 8.0));
    b.rotation_speed = Vec3(static_cast<float>(r[5] * 450.0), static_cast<float>(r[4] * 450.0),
                            static_cast<float>(r[3] * 450.0));
    blocks.push_back(b);
}

std::shared_ptr<SPECIAL_EFFECT_BASE> create_random_effect(Game_Effects& effects, float start_delay,
                                                          Random_Generator& random)
{
    const double r = random.unit();
    // Rounding r times 2: r below 0.25 gives 0 and r from 0.75 up gives 2, with the middle half
    // giving 1, which is the quarter, half, quarter split.
    const int k = static_cast<int>(round_half_up(r * 2.0 + 0.0));
    std::shared_ptr<SPECIAL_EFFECT_BASE> effect;
    if (k == 0)
        effect = std::make_shared<SPECIAL_EFFECT1>();
    else if (k == 1)
        effect = std::make_shared<SPECIAL_EFFECT2>();
    else
        effect = std::make_shared<SPECIAL_EFFECT3>();
    effect->start_delay = start_delay;
    // The list and the caller share the effect; the caller adds the blocks through the returned
    // pointer.
    effects.effects.push_back(effect);
    return effect;
}

void update_special_effects(Game_Effects& effects, float gravity)
{
    auto& list = effects.effects;
    for (size_t i = 0; i < list.size();) {
        SPECIAL_EFFECT_BASE& e = *list[i];
        // An effect is dropped on its first update that finds no blocks, even while it is still
        // delayed, so its blocks must be added before then.
        if (e.blocks.empty()) {
            list[i] = list.back();
            list.pop_back();
            continue; // the effect moved in is handled next
        }
        // A delayed effect only counts down; its blocks start to move on a later step, once the
        // delay is at or below zero.
        if (e.start_delay <= 0.0f)
            e.update(gravity);
        else
            e.start_delay = count_down(e.start_delay);
        ++i;
    }
}
