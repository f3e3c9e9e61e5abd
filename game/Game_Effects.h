#pragma once
// Game_Effects: the running effects and billboard particles of a game, and the effect style
// that the clear finders redraw. The game fills them (with draws from the game generator); the
// rendering ages the particles and draws both.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Player_Profile.h"
#include "game/Billboard_Particle.h"
#include "game/Special_Effects.h"

class Game_Effects {
public:
    std::vector<std::shared_ptr<SPECIAL_EFFECT_BASE>> effects;
    std::vector<Billboard_Particle> billboards;
    // The burst kind that cleared cubes get: 0 burst, 1 ring, 2 sparkle.
    int32_t effect_style = 0;
    // The colour table the particles take their colours from (the current profile's).
    Profile_Colors colors{};

    Game_Effects() { colors.set_defaults(); }

    // Draws a new effect style: round_half_up(2 r), so 1 twice as often as 0 or 2. The line,
    // plane and stride finders call it once per call, whether they find anything or not.
    int32_t redraw_effect_style();
    // Drops every effect, with the log line "\nseffects free'd.".
    void release_effects();
    // Drops every particle, with the log line "\nbillboards free'd.".
    void release_billboards();
};
