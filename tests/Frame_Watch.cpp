// Drawings of a window seen through the DAMAGE extension.
#include "tests/Frame_Watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>

Frame_Watch::Frame_Watch(unsigned long window)
{
    // The watch thread uses this connection of its own to the default display and closes it when
    // it ends.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    int event_base = 0, error_base = 0;
    // Without DAMAGE, `ok_` stays false and no thread starts, so the destructor finds nothing to
    // join.
    if (!XDamageQueryExtension(display, &event_base, &error_base)) {
        XCloseDisplay(display);
        return;
    }
    // Non-empty reports: one event when the window turns damaged, taken back after each.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // The damage object is created on the server before the constructor returns, so drawings from
    // then on are reported.
    XSync(display, False);
    ok_ = true;
    thread_ = std::thread([this, display, damage, event_base] { watch(display, damage, event_base); });
}

Frame_Watch::~Frame_Watch()
{
    // The watch loop checks `stop_` between polls of at most 20 ms, so the join waits at most
    // about that long.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

double Frame_Watch::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Frame_Watch::watch(void* display_pointer, unsigned long damage, int event_base)
{
    Display* display = static_cast<Display*>(display_pointer);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!stop_) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != event_base + XDamageNotify)
                continue;
            // Clearing the damage re-arms the non-empty report, so the next drawing sends a new
            // event.
            XDamageSubtract(display, damage, None, None);
            std::lock_guard<std::mutex> lock(mutex_);
            // Times are in seconds since `start_` and are pushed in order; `mutex_` guards them
            // against `frames` and `longest_gap`.
            times_.push_back(now());
        }
        XFlush(display);
        poll(&connection, 1, 20);
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
}

int Frame_Watch::frames(double from, double to) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(times_.begin(), times_.end(), [&](double t) { return t >= from && t <= to; }));
}

// Edges count as drawings. With `from` 0, `to` 1 and drawings at 0.2 and 0.5, the gaps are 0.2,
// 0.3 and 0.5, so the result is 0.5; with no drawings it is `to - from`.
double Frame_Watch::longest_gap(double from, double to) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    double last = from, longest = 0.0;
    for (double t : times_) {
        if (t < from || t > to)
            continue;
        longest = std::max(longest, t - last);
        last = t;
    }
    return std::max(longest, to - last);
}
