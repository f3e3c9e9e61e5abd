// The effect lists of a game.
#include "game/Game_Effects.h"

#include "app/Log.h"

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
