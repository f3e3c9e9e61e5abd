#pragma once
// The fixed logic step of the game: every timer and motion of the well advances by it.
//
// Timers are floats counted down in double arithmetic (t = t - logic_step, stored back as a
// float); vector motion multiplies in float by logic_step_f. Both are fixed here so that a game
// steps the same on every build.

constexpr double logic_step = 0.02;
constexpr float logic_step_f = 0.02f;
