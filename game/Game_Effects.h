#pragma once
// Game_Effects: the running effects and billboard particles of a game. The game fills them
// (with draws from the game's generator) and ages them once per logic step; the rendering only
// draws them.

#include <cstdint>
#include <memory>
#include <vector>

#include "settings/Player_Profile.h"
#include "game/Billboard_Particle.h"
#include "game/Special_Effects.h"

// Particles thrown out for each cube that a clear or an explosion takes.
constexpr int particles_per_cleared_cube = 4;

class Game_Effects {
public:
    std::vector<std::shared_ptr<SPECIAL_EFFECT_BASE>> effects;
    std::vector<Billboard_Particle> billboards;
    // The colour table the particles take their colours from (the current profile's).
    Profile_Colors colors{};

    Game_Effects() { colors.set_defaults(); }

    // One logic step of the particles, then of the block effects (gravity: the playfield's
    // gravity value, which the tumbling effect reads).
    void age(float gravity);
    // Logs "\nseffects free'd." and drops every effect (the world's shut-down).
    void release_effects();
    // Logs "\nbillboards free'd." and frees the particles (the world's shut-down).
    void release_billboards();
};
