#pragma once
// FrameTimer: the high-resolution clock from which the main loop takes the elapsed time of
// every pass.

class FrameTimer {
public:
    // Starts counting from now.
    void init();
    // Milliseconds since init. The difference is taken in double, so only the float result
    // itself limits the resolution.
    float elapsed_ms() const;

private:
    double start_seconds_ = 0.0;
};
