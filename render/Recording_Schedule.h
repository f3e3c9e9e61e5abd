#pragma once
// Recording_Schedule: which drawn frames go into a recording, and how often, so that a file of a
// fixed rate plays as long as the game was played. Frames fall due at `rate` per second of wall
// time from the first drawn frame; a drawn frame is written once for each frame that fell due
// since the last one (none when the drawing runs faster than the rate, several when slower).

#include "game/Logic_Step.h"

#include <cstdint>

class Recording_Schedule {
public:
    // A longer pause between two drawn frames counts as the longest pass of the main loop's
    // logic: the game slowed down, and so does the recording, instead of a still picture of the
    // whole pause.
    static constexpr double max_gap_seconds = max_pass_seconds;

    explicit Recording_Schedule(int32_t rate) : rate_(rate) {}

    // How many times the frame drawn at `now` (seconds of a monotonic clock) is written: 1 for
    // the first frame, then the frames that fell due since the last drawn frame.
    int32_t frames_due(double now);
    // Frames handed out so far.
    int64_t scheduled() const { return scheduled_; }

private:
    int32_t rate_;
    double start_ = 0.0; // the first frame's time, moved on by the part of each long pause beyond the gap
    double last_ = 0.0;
    int64_t scheduled_ = 0;
};
