// Monotonic clocks on CLOCK_MONOTONIC.
#include "platform/Clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

namespace {

double now_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Taken during static initialisation, so clock_ms() counts from the program's start.
const double start_seconds = now_seconds();

} // namespace

uint32_t clock_ms()
{
    return static_cast<uint32_t>((now_seconds() - start_seconds) * 1000.0);
}

double monotonic_seconds()
{
    return now_seconds();
}

uint64_t wall_clock_ns()
{
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0)
        return 0;
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

void sleep_seconds(double seconds)
{
    if (!(seconds > 0.0))
        return;
    if (seconds > 3600.0) // beyond what a time_t conversion must hold
        seconds = 3600.0;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    // A signal cuts the sleep short; the rest is slept on.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

} // namespace platform
