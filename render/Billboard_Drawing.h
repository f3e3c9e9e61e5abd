#pragma once
// The drawing of the running game's billboard particles as camera-facing stars
// (game/Billboard_Particle.h holds the record, the spawners and the ageing).

#include <cstdint>
#include <vector>

#include "game/Billboard_Particle.h"

// Draws every live particle whose delay is over as a square of its size facing the screen,
// textured with the star texture, tinted by its colour with alpha = life, added to the picture.
// The OpenGL state it changes (texture mode and binding included) is put back.
void draw_billboards(const std::vector<Billboard_Particle>& billboards, uint32_t star_texture);
