// Frame_Pacer: the decision whether the swap waits, and the sleep to each frame's deadline.
#include "render/Frame_Pacer.h"

#include <utility>

Frame_Pacer::Frame_Pacer(double refresh_hz, Clock clock, Sleep sleep)
    : period_(1.0 / (refresh_hz > 0.0 ? refresh_hz : fallback_hz)), clock_(std::move(clock)), sleep_(std::move(sleep))
{
}

void Frame_Pacer::frame_done()
{
    const double now = clock_();
    if (pacing_) {
        deadline_ += period_;
        // A frame that ran more than a period late starts the deadlines anew instead of making
        // the next frames up in a burst.
        if (deadline_ < now - period_)
            deadline_ = now;
        if (deadline_ > now)
            sleep_(deadline_ - now);
        return;
    }
    ++frames_;
    const double interval = now - last_;
    last_ = now;
    if (frames_ <= skipped_frames)
        return;
    ++measured_;
    if (interval < early_fraction * period_)
        ++early_;
    if (measured_ < run_frames)
        return;
    // Most of the run came faster than the display refreshes: the swap did not wait. Otherwise
    // the next run is watched (the drawing may become faster than the refresh later).
    if (early_ * 3 >= run_frames * 2) {
        pacing_ = true;
        deadline_ = now;
    }
    measured_ = 0;
    early_ = 0;
}
