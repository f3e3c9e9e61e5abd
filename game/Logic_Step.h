#pragma once
// The fixed logic step of the game: every timer, motion and animation advances by it.
//
// Timers are floats counted down in double arithmetic (t = t - logic_step, stored back as a
// float: count_down); vector motion and animations multiply in float by frame_time. Both are
// fixed here so that a game steps the same on every build.

#include <cstdint>

constexpr double logic_step = 0.02;
constexpr float frame_time = static_cast<float>(logic_step); // seconds
// The step in clock milliseconds: what runs without real time moves its clock by this per step.
constexpr uint32_t logic_step_ms = 20;
static_assert(logic_step_ms == static_cast<uint32_t>(logic_step * 1000.0 + 0.5), "one step, one length");
// The longest stretch of measured time that one pass of the loop hands to the logic: a stalled
// machine slows the game down instead of making it jump (a recording slows down with it).
constexpr double max_pass_seconds = 0.2;

// One step off a timer.
inline float count_down(float timer)
{
    return static_cast<float>(timer - logic_step);
}
