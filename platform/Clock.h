#pragma once
// Wall-clock time since the program started, replaceable in tests.

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds of monotonic wall time since the program started (not CPU time).
uint32_t clock_ms();

// Seconds from a monotonic clock with sub-microsecond resolution, for the frame timer.
double monotonic_seconds();

// Replaces the source of clock_ms() (tests, the headless runner); an empty function restores the real clock.
void set_clock_ms_source(std::function<uint32_t()> source);

} // namespace platform
