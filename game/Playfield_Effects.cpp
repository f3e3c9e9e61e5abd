// The playfield's clear effects: cleared cubes join an effect, and particles fly from them.
// Their random draws are part of the game's course, so they are made here, in the game.
#include "game/Playfield.h"

void Playfield::start_clear_effect(float start_delay)
{
    clear_effect = create_random_effect(effects, start_delay, random_);
}

void Playfield::add_clear_block(const Cube& cube, const Vec3& position)
{
    if (!clear_effect)
        start_clear_effect(0.0f);
    clear_effect->add_block(cube, position, random_);
}

void Playfield::cube_particles(int32_t kind, uint32_t color, const Vec3& position)
{
    spawn_particles_by_kind(effects, kind, particles_per_cleared_cube, static_cast<int32_t>(color), 0.0f, position,
                            gravity, random_);
}
