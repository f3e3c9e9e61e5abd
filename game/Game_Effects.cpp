// The effect lists of a game.
#include "game/Game_Effects.h"

#include <cmath>

#include "app/Log.h"
#include "platform/Random.h"

int32_t Game_Effects::redraw_effect_style()
{
    const double r = platform::game_random().unit();
    effect_style = static_cast<int32_t>(std::floor(2.0 * r + 0.5));
    return effect_style;
}

void Game_Effects::release_effects()
{
    effects.clear();
    log_info("\nseffects free'd.");
}

void Game_Effects::release_billboards()
{
    billboards.clear();
    log_info("\nbillboards free'd.");
}
