#pragma once
// Frame_Pacer: keeps the main loop from drawing frames that the display never shows. The window
// asks for a buffer swap that waits for the display's refresh; where the driver ignores that (a
// virtual X server, many software set-ups) the swap returns at once and only the profile's
// sleep time would limit the drawing. The pacer watches how fast the loop's frames come: when
// most of a run of frames come faster than the refresh (which a waiting swap cannot do), the
// swap does not wait, and from then on each frame is made to last one refresh period by
// sleeping to a deadline, as a waiting swap would. Where the swap waits, it never sleeps.
//
// Per-frame animations (those that advance once per drawn frame) then run at the refresh rate
// there too, as they do where the swap waits.

#include <functional>

class Frame_Pacer {
public:
    static constexpr double fallback_hz = 60.0; // when the display's rate cannot be read
    static constexpr int skipped_frames = 5;    // the first frames load and settle: not measured
    static constexpr int run_frames = 30;       // frames measured for one decision
    // A frame this much shorter than the period cannot have waited for the display.
    static constexpr double early_fraction = 0.8;

    using Clock = std::function<double()>;      // seconds, monotonic
    using Sleep = std::function<void(double)>;  // sleeps that many seconds

    // refresh_hz: the display's rate; 0 or less when it is not known (60 is used).
    Frame_Pacer(double refresh_hz, Clock clock, Sleep sleep);

    // Called once per frame, after the swap and the profile's sleep: measures the frame and,
    // once pacing, sleeps to the frame's deadline.
    void frame_done();

    bool pacing() const { return pacing_; }
    double period() const { return period_; }

private:
    double period_;
    Clock clock_;
    Sleep sleep_;
    bool pacing_ = false;
    int frames_ = 0;      // frames seen while not pacing
    int early_ = 0;       // frames of the current run shorter than early_fraction periods
    int measured_ = 0;    // frames of the current run
    double last_ = 0.0;   // when the last frame was done
    double deadline_ = 0.0;
};
