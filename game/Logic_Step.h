#pragma once
// The fixed logic step of the game: every timer, motion and animation advances by it.
//
// Timers are floats counted down in double arithmetic (t = t - logic_step, stored back as a
// float: count_down); vector motion and animations multiply in float by frame_time. Both are
// fixed here so that a game steps the same on every build.

constexpr double logic_step = 0.02;
constexpr float frame_time = 0.02f; // seconds

// One step off a timer.
inline float count_down(float timer)
{
    return static_cast<float>(timer - logic_step);
}
