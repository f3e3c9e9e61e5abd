#pragma once
// Billboard_Particle: one star particle (fireworks, sparks of clears, the gravity gun's beam),
// the spawners that throw them out and their ageing, once per logic step. The rendering only
// draws the list.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/Vec3.h"
#include "base/Random.h"

class Game_Effects;
class Piece_Base;
struct Profile_Colors;

struct Billboard_Particle {
    uint8_t alive = 0;          // 0 = free
    uint8_t reserved_1[3] = {};
    float start_delay = 0.0f;   // seconds before it moves and shows
    float spare = 0.0f;
    float fade_rate = 0.8f;     // alpha lost per second
    float one = 1.0f;
    float gravity = 0.0f;       // subtracted from the y velocity per second
    float size = 1.0f;
    Vec3 velocity;
    Vec3 position;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // RGB and alpha, which is also its life

    // Fills the particle: alive, the RGB of the colour-table entry (an index outside the table
    // gives white), alpha 1.
    void init(const Profile_Colors& colors, int32_t color_index, const Vec3& velocity, const Vec3& position,
              float size, float gravity, float start_delay, float fade_rate);
};
static_assert(sizeof(Billboard_Particle) == 68, "a billboard particle is 68 bytes");
static_assert(std::is_trivially_copyable_v<Billboard_Particle>, "a billboard particle is plain data");

// The spawners that draw take the game's generator; the number and order of their draws are
// part of a game's course.
// Fireworks: three draws per particle; they fly up and fall with the gravity value.
void spawn_burst_blocks(Game_Effects& effects, int count, int32_t color_index, float start_delay,
                        const Vec3& position, float gravity, Random_Generator& random);
// Sparks: four draws per particle, a small random velocity and fade rate, no gravity.
void spawn_sparkle_blocks(Game_Effects& effects, int count, int32_t color_index, float start_delay,
                          const Vec3& position, Random_Generator& random);
// A ring spreading in the x-y plane; particle i of n fades at (i * 0.5) / n + 0.5. No draws.
void spawn_ring_blocks(Game_Effects& effects, int count, int32_t color_index, float start_delay,
                       const Vec3& position);
// Kind 0: burst, 1: ring, other: sparkle.
void spawn_particles_by_kind(Game_Effects& effects, int32_t kind, int count, int32_t color_index,
                             float start_delay, const Vec3& position, float gravity,
                             Random_Generator& random);
// A hard drop's trail: one still particle per cell from `from` down to the piece's position.
// No draws.
void spawn_drop_trail(Game_Effects& effects, const Vec3& from, const Piece_Base& piece);
// The gravity gun's beam between the player's piece and the held piece: a particle every
// 0.2..0.8 cells, two draws each. The particles are kept only when `shown` (the profile's
// billboards switch); the draws are made either way, so the switch does not change a game.
void spawn_gun_beam(Game_Effects& effects, const Piece_Base& player_piece, const Piece_Base& held_piece,
                    bool shown, Random_Generator& random);

// One logic step of every particle: a waiting particle counts its delay down, a moving one fades,
// falls and moves. Particles whose life (alpha) has run out are removed from the list, so that
// it does not grow for as long as the demonstration runs.
void update_billboards(std::vector<Billboard_Particle>& billboards);
