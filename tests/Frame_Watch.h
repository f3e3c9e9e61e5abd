#pragma once
// Test helper: when a program's window was drawn, from the X server's DAMAGE extension (every
// frame a program swaps onto its window damages it), watched on a thread of its own while the
// test drives the program.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class Frame_Watch {
public:
    // Starts watching the window (the one the program draws into); ok() tells whether it could.
    explicit Frame_Watch(unsigned long window);
    ~Frame_Watch();
    Frame_Watch(const Frame_Watch&) = delete;
    Frame_Watch& operator=(const Frame_Watch&) = delete;

    bool ok() const { return ok_; }
    // Seconds since the watch started.
    double now() const;
    // The number of drawings seen between the two times (seconds since the start).
    int frames(double from, double to) const;
    // The longest time between the two times without a drawing, their edges included.
    double longest_gap(double from, double to) const;

private:
    void watch(void* display, unsigned long damage, int event_base);

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<bool> stop_{false};
    bool ok_ = false;
    mutable std::mutex mutex_;
    std::vector<double> times_;
    std::thread thread_;
};
