// Monotonic clocks on CLOCK_MONOTONIC.
#include "platform/Clock.h"

#include <time.h>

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

} // namespace platform
