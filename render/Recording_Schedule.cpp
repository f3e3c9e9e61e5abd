// Recording_Schedule: frames due at a fixed rate of wall time.
#include "render/Recording_Schedule.h"

#include <cmath>

int32_t Recording_Schedule::frames_due(double now)
{
    if (scheduled_ == 0) {
        start_ = last_ = now;
        scheduled_ = 1;
        return 1;
    }
    // A clock that stands still or runs back gives nothing new.
    if (!(now > last_))
        return 0;
    if (now - last_ > max_gap_seconds)
        start_ += now - last_ - max_gap_seconds;
    last_ = now;
    // A frame that falls due exactly now is due: times read from a millisecond clock in seconds
    // are not exact, and without the allowance 40 ms at 25 per second could count as 0.9999 frames.
    const int64_t due = static_cast<int64_t>(std::floor((now - start_) * rate_ + 1e-6)) + 1;
    if (due <= scheduled_)
        return 0;
    const int64_t copies = due - scheduled_;
    scheduled_ = due;
    return static_cast<int32_t>(copies);
}
