#pragma once
// Test helper: an X server of the test's own (Xvfb, on a display number it picks itself), for a
// test that times a program's drawing and reads its window: no other test's window can cover it
// there. While the object lives, DISPLAY names it.

#include <sys/types.h>

#include <string>

class Own_X_Server {
public:
    // Starts the server with one screen of the size; running() tells whether it came up.
    Own_X_Server(int width, int height);
    // Stops the server and gives DISPLAY its old value back.
    ~Own_X_Server();
    Own_X_Server(const Own_X_Server&) = delete;
    Own_X_Server& operator=(const Own_X_Server&) = delete;

    bool running() const { return !display_.empty(); }
    // ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }
    // Gives the screen a mode of its size that refreshes `hz` times a second (through RandR), so
    // that a program reading the display's rate finds it; false when the server refused.
    bool set_refresh_rate(int hz);

private:
    pid_t pid_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::string display_;
    std::string saved_display_;
    bool had_display_ = false;
};
