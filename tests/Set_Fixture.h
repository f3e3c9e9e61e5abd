#pragma once
// Helpers for the tests of piece sets, clears and cascades: counts of the effects and particles
// the game made, wells drawn as text, and the cascade part of a game step.

#include <map>
#include <string>
#include <vector>

#include "game/Letter_Font.h"
#include "tests/Well_Fixture.h"

// The clear effects the playfield made, the cubes they hold, and the cubes that threw particles.
size_t effect_count(const Playfield& field);
size_t effect_block_count(const Playfield& field);
size_t particle_cube_count(const Playfield& field);

// Gives every landed cube the flags and a colour (the piece colour too): the one given for its
// piece's name, else the digit that names the piece; pieces named otherwise keep colour 1.
void paint(Well_Fixture& f, uint32_t flags = 3, const std::map<char, uint32_t>& colours = {});
// Layer z of the well as text, top row first: '.' empty, else the cube's colour digit ('#'
// for colours above 9); with solid_only, cubes that are not solid show as '+'.
std::vector<std::string> picture(const Playfield& field, int32_t z = 0, bool solid_only = false);
// The cascade part of a game step, `steps` times, through the game's own phases: every landed
// piece falls one step, broken pieces split and merge, dead cubes go, the grid and the cell
// cache follow.
void settle(Playfield& field, int steps);

// A letter font made in memory: a sheet of width x height one-byte pixels, '#' set.
Letter_Font font_from_rows(const std::vector<std::string>& rows);
