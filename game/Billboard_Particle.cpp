// Billboard particles: their spawners and their ageing. The number and order of the random draws
// of each spawner are fixed: they come from the game's generator, so they are part of a game's
// course.
#include "game/Billboard_Particle.h"

#include <algorithm>
#include <cmath>

#include "settings/Player_Profile.h"
#include "game/Game_Effects.h"
#include "game/Logic_Step.h"
#include "game/Piece_Base.h"

void Billboard_Particle::init(const Profile_Colors& colors, int32_t color_index, const Vec3& velocity_,
                              const Vec3& position_, float size_, float gravity_, float start_delay_,
                              float fade_rate_)
{
    alive = 1;
    start_delay = start_delay_;
    fade_rate = fade_rate_;
    one = 1.0f;
    gravity = gravity_;
    size = size_;
    velocity = velocity_;
    position = position_;
    if (color_index >= 0 && color_index < profile_color_count) {
        for (int i = 0; i < 3; ++i)
            color[i] = colors.rgba[color_index][i];
    } else {
        color[0] = color[1] = color[2] = 1.0f;
    }
    color[3] = 1.0f;
}

namespace {

// Every spawner adds its particles through this, one per call, coloured from the effects' own
// colour table; the list only shrinks again in update_billboards.
void append(Game_Effects& effects, int32_t color_index, const Vec3& velocity, const Vec3& position, float size,
            float gravity, float start_delay, float fade_rate)
{
    Billboard_Particle p;
    p.init(effects.colors, color_index, velocity, position, size, gravity, start_delay, fade_rate);
    effects.billboards.push_back(p);
}

} // namespace

void spawn_burst_blocks(Game_Effects& effects, int count, int32_t color_index, float start_delay,
                        const Vec3& position, float gravity, Random_Generator& random)
{
    for (int i = 0; i < count; ++i) {
        // The three draws are taken in this order but used in reverse (r3 for x, r2 for y, r1 for
        // z); swapping them would change a game's course. For draws between 0 and 1, x falls in
        // -5..5, y in 10..20 (always upward) and z in 0..5.
        const double r1 = random.unit();
        const double r2 = random.unit();
        const double r3 = random.unit();
        const Vec3 v(static_cast<float>(r3 * 10.0 - 5.0), static_cast<float>(r2 * 10.0 + 10.0),
                     static_cast<float>(r1 * 5.0));
        append(effects, color_index, v, position, 1.0f, gravity, start_delay, 0.8f);
    }
}

void spawn_sparkle_blocks(Game_Effects& effects, int count, int32_t color_index, float start_delay,
                          const Vec3& position, Random_Generator& random)
{
    for (int i = 0; i < count; ++i) {
        // The draws go x, y, z, then the fade rate. A fade of 0.6..1.2 per second gives a life of
        // about 0.83 to 1.67 seconds after the delay.
        const float vx = static_cast<float>(random.unit() * 0.5 - 0.25);
        const float vy = static_cast<float>(random.unit() * 0.5 - 0.25);
        const float vz = static_cast<float>(random.unit() * 0.5 - 0.25);
        const float fade = static_cast<float>(random.unit() * 0.6 + 0.6);
        append(effects, color_index, Vec3(vx, vy, vz), position, 1.0f, 0.0f, start_delay, fade);
    }
}

void spawn_ring_blocks(Game_Effects& effects, int count, int32_t color_index, float start_delay,
                       const Vec3& position)
{
    for (int i = 0; i < count; ++i) {
        // Particle i sits at i/count of a full turn; with count 4 the angles are 0, 90, 180 and
        // 270 degrees at speed 3, fading at 0.5, 0.625, 0.75 and 0.875. A count of zero or less
        // runs no iteration, so nothing is divided by zero.
        const double a = 2.0 * M_PI * i / count;
        const Vec3 v(static_cast<float>(std::cos(a) * 3.0), static_cast<float>(std::sin(a) * 3.0), 0.0f);
        const float fade = static_cast<float>((i * 0.5) / count + 0.5);
        append(effects, color_index, v, position, 1.0f, 0.0f, start_delay, fade);
    }
}

void spawn_particles_by_kind(Game_Effects& effects, int32_t kind, int count, int32_t color_index,
                             float start_delay, const Vec3& position, float gravity,
                             Random_Generator& random)
{
    if (kind == 0)
        spawn_burst_blocks(effects, count, color_index, start_delay, position, gravity, random);
    else if (kind == 1)
        spawn_ring_blocks(effects, count, color_index, start_delay, position);
    else
        spawn_sparkle_blocks(effects, count, color_index, start_delay, position, random);
}

void spawn_drop_trail(Game_Effects& effects, const Vec3& from, const Piece_Base& piece)
{
    const Vec3 to = piece.position;
    const float fall = from.y - to.y;
    // Written as a negated comparison so that a NaN fall also returns, as does a piece at or above
    // `from`.
    if (!(fall > 0.0f))
        return;
    // A trail over the piece's width, one particle per cell of the fall, fading within half a
    // second; the cells counted are bounded, whatever the positions hold.
    const int cells = static_cast<int>(std::min(fall, 256.0f));
    const float x0 = to.x + piece.box_min.x + 0.5f;
    const float x1 = to.x + piece.box_max.x + 0.5f;
    // Rows run from 0 to cells inclusive. A fall of 3.7 gives cells 3 and four rows at 0.5..3.5
    // above the piece, fading at 2.0, 2.5, 3.0 and 3.5, so lower rows vanish last.
    for (int i = 0; i <= cells; ++i) {
        const float y = to.y + static_cast<float>(i) + 0.5f;
        // One particle per unit step across the box; a box_max below box_min gives none for that
        // row.
        for (float x = x0; x <= x1; x += 1.0f)
            append(effects, piece.color, Vec3(), Vec3(x, y, to.z + 0.5f), 0.5f, 0.0f, 0.0f,
                   2.0f + 2.0f * static_cast<float>(i) / static_cast<float>(cells + 1));
    }
}

void spawn_gun_beam(Game_Effects& effects, const Piece_Base& player_piece, const Piece_Base& held_piece,
                    bool shown, Random_Generator& random)
{
    // The beam runs between the two pieces, whichever is higher.
    const float a = player_piece.position.y + 0.5f;
    const float b = held_piece.position.y + 0.5f;
    const float top = std::max(a, b);
    // A non-finite end would leave the loop's target unreachable, so such pieces spawn nothing and
    // make no draws.
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    const float x = player_piece.position.x + 0.5f;
    const float z = player_piece.position.z + 0.5f;
    for (float y = std::min(a, b); y < top;) {
        // Drawn whether shown or not: the billboards switch must not change the game's course.
        const float fade = static_cast<float>(random.unit() * 1.2 + 0.8);
        if (shown)
            append(effects, player_piece.color, Vec3(), Vec3(x, y, z), 0.4f, 0.0f, 0.0f, fade);
        // Each step is at least 0.2 cells when the draw is between 0 and 1, which ends the loop; a
        // gap of one cell takes two to five iterations, two draws each.
        y += static_cast<float>(random.unit() * 0.6 + 0.2);
    }
}

void update_billboards(std::vector<Billboard_Particle>& billboards)
{
    const float dt = frame_time;
    for (Billboard_Particle& b : billboards) {
        if (!b.alive)
            continue;
        // While waiting, a particle neither fades nor moves. A delay that crosses zero loses only
        // what was left of it; the rest of that step is not spent on movement.
        if (b.start_delay > 0.0f) {
            b.start_delay -= dt;
            continue;
        }
        // Alpha is the life: a fade rate of 0.8 keeps a particle for 1.25 seconds of steps.
        b.color[3] -= b.fade_rate * dt;
        b.velocity.y -= b.gravity * dt;
        // Velocity is updated before position, so this step's gravity already moves the particle
        // this step.
        b.position += b.velocity * dt;
        if (b.color[3] <= 0.0f)
            b.alive = 0;
    }
    // Removal keeps the survivors in their order, so drawing order stays stable from step to step.
    billboards.erase(std::remove_if(billboards.begin(), billboards.end(),
                                    [](const Billboard_Particle& b) { return !b.alive; }),
                     billboards.end());
}
