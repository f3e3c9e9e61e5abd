// The effect lists of a game.
#include "game/Game_Effects.h"

#include "app/base/Log.h"

void Game_Effects::release_effects()
{
    log_info("\nseffects free'd.");
    effects.clear();
}
