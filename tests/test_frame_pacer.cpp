// The frame pacer on an injected clock, without a window: where the buffer swap waits for the
// display it never sleeps; where it returns at once, frames come at the display's refresh rate
// (60 a second when the rate is unknown), and a drawing slower than the refresh is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/Frame_Pacer.h"

namespace {

// The main loop's frames on a clock of its own: each frame's drawing takes `work` seconds, then
// the swap either waits for the display's next refresh or returns at once, then the pacer.
struct Loop {
    explicit Loop(double refresh_hz)
        : display_period(1.0 / (refresh_hz > 0 ? refresh_hz : 60.0)),
          pacer(refresh_hz, [this] { return now; }, [this](double s) {
              now += s;
              slept += s;
          })
    {
    }

    void frame(double work, bool swap_waits, double jitter = 0.0)
    {
        now += work;
        if (swap_waits)
            now = std::ceil(now / display_period) * display_period + jitter;
        pacer.frame_done();
        done.push_back(now);
    }
    // Frames done in the last `seconds` of the run.
    int frames_in_last(double seconds) const
    {
        int n = 0;
        for (double t : done)
            n += t > now - seconds;
        return n;
    }

    double now = 1000.0;
    double slept = 0.0;
    double display_period;
    std::vector<double> done;
    Frame_Pacer pacer;
};

} // namespace

TEST(Frame_Pacer, PacesOnlyWhereTheSwapDoesNotWait)
{
    struct Case {
        const char* name;
        double refresh_hz;  // what the display says (0: not known)
        double work;        // seconds of drawing a frame
        bool swap_waits;
        bool paced;
        int per_second;     // frames per second in the end
    };
    const Case cases[] = {
        {"waiting swap, quick drawing", 60, 0.005, true, false, 60},
        {"waiting swap, slow drawing", 60, 0.025, true, false, 30},
        {"waiting swap on a 75 Hz display", 75, 0.004, true, false, 75},
        {"swap at once, quick drawing", 60, 0.006, false, true, 60},
        {"swap at once, about 95 frames a second", 60, 0.0105, false, true, 60},
        {"swap at once, rate unknown", 0, 0.005, false, true, 60},
        {"swap at once on a 75 Hz display", 75, 0.005, false, true, 75},
        {"swap at once, drawing slower than the refresh", 60, 0.025, false, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop loop(c.refresh_hz);
        // Ten seconds of frames.
        while (loop.now < 1010.0)
            loop.frame(c.work, c.swap_waits);
        EXPECT_EQ(loop.pacer.pacing(), c.paced);
        if (!c.paced) {
            EXPECT_EQ(loop.slept, 0.0);
        }
        EXPECT_NEAR(loop.frames_in_last(5.0), 5 * c.per_second, 1);
    }
}

TEST(Frame_Pacer, AWaitingSwapsJitterNeverStartsPacing)
{
    Loop loop(60);
    for (int k = 0; k < 3000; ++k)
        loop.frame(0.004, true, k % 2 ? 0.0015 : -0.0015);
    EXPECT_FALSE(loop.pacer.pacing());
    EXPECT_EQ(loop.slept, 0.0);
}

TEST(Frame_Pacer, DecidesAfterTheFirstFramesAndLaterWhenTheDrawingBecomesQuick)
{
    // The first frames (loading) are not measured: one slow run of frames and then quick ones.
    Loop loop(60);
    for (int k = 0; k < Frame_Pacer::skipped_frames; ++k)
        loop.frame(0.5, false);
    for (int k = 0; k < Frame_Pacer::run_frames; ++k)
        loop.frame(0.004, false);
    EXPECT_TRUE(loop.pacer.pacing()) << "one run of quick frames decides";

    Loop later(60);
    for (int k = 0; k < 100; ++k)
        later.frame(0.030, false);
    EXPECT_FALSE(later.pacer.pacing());
    for (int k = 0; k < 2 * Frame_Pacer::run_frames; ++k)
        later.frame(0.004, false);
    EXPECT_TRUE(later.pacer.pacing());
}

TEST(Frame_Pacer, AFrameThatRunsLateIsNotMadeUpInABurst)
{
    Loop loop(60);
    while (!loop.pacer.pacing())
        loop.frame(0.004, false);
    for (int k = 0; k < 60; ++k)
        loop.frame(0.004, false);
    loop.frame(0.3, false); // a stall
    const size_t stall = loop.done.size() - 1;
    for (int k = 0; k < 120; ++k)
        loop.frame(0.004, false);
    for (size_t k = stall + 1; k < loop.done.size(); ++k)
        EXPECT_GE(loop.done[k] - loop.done[k - 1], loop.pacer.period() * 0.999) << "frame " << k - stall << " after";
    EXPECT_NEAR(loop.frames_in_last(1.0), 60, 1);
}
