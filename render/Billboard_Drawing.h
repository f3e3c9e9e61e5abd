#pragma once
// The billboard particles of the running game (game/Billboard_Particle.h holds the record and
// the spawners): their ageing once per logic step, their drawing as camera-facing stars, and the
// release of the list.

#include <cstdint>
#include <vector>

#include "game/Billboard_Particle.h"

// One logic step (0.02 s) of every particle: a waiting particle counts its delay down, a moving
// one fades, falls and moves. Particles whose life (alpha) has run out are removed from the list,
// so that it does not grow for as long as the demonstration runs.
void update_billboards(std::vector<Billboard_Particle>& billboards);

// Draws every live particle whose delay is over as a square of its size facing the screen,
// textured with the star texture, tinted by its colour with alpha = life, added to the picture.
// The OpenGL state it changes (texture mode and binding included) is put back.
void draw_billboards(const std::vector<Billboard_Particle>& billboards, uint32_t star_texture);

// Frees the list, logging it first.
void release_billboards(std::vector<Billboard_Particle>& billboards);
