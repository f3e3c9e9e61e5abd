// FrameTimer on the platform's monotonic clock (nanosecond resolution, never steps back).
#include "render/FrameTimer.h"

#include "platform/Clock.h"

void FrameTimer::init()
{
    start_seconds_ = platform::monotonic_seconds();
}

float FrameTimer::elapsed_ms() const
{
    return static_cast<float>((platform::monotonic_seconds() - start_seconds_) * 1000.0);
}
