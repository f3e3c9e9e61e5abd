// The effect lists of a game: their ageing and release.
#include "game/Game_Effects.h"

#include "base/Log.h"

void Game_Effects::release_effects()
{
    log_info("\nseffects free'd.");
    effects.clear();
}

void Game_Effects::age(float gravity)
{
    update_billboards(billboards);
    update_special_effects(*this, gravity);
}

void Game_Effects::release_billboards()
{
    log_info("\nbillboards free'd.");
    billboards.clear();
    billboards.shrink_to_fit();
}
