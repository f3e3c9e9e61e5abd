#pragma once
// Monotonic time since the program started, and the clocks that objects hold in its place.

#include <cstdint>
#include <functional>

#include "platform/Calendar.h"

namespace platform {

// Milliseconds of monotonic wall time since the program started (not CPU time).
uint32_t clock_ms();

// Seconds from a monotonic clock with sub-microsecond resolution, for the frame timer.
double monotonic_seconds();

// Nanoseconds of wall time since 1970 (CLOCK_REALTIME); 0 when the system cannot tell. Starts
// a few milliseconds apart read differently, which a seed taken from it needs.
uint64_t wall_clock_ns();

// Sleeps the calling thread for about that many seconds (nothing for 0 or less).
void sleep_seconds(double seconds);

// A millisecond clock that an object holds: the program gives it clock_ms, a test its own time.
// No process-wide clock is ever replaced.
using Ms_Clock = std::function<uint32_t()>;

// The two clocks that stamp records (highscore entries, new profiles), held by whoever stamps.
struct Clocks {
    Ms_Clock ms = clock_ms;                            // milliseconds since the program started
    std::function<bool(int64_t&)> wall_seconds = wall_clock_seconds; // see wall_clock_seconds
};

} // namespace platform
