#pragma once
// Test helper: a small X11 client that finds a program's window, reads its title and pixels and
// closes it the way a window manager does (WM_DELETE_WINDOW).

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

class X11_Client {
public:
    // Connects to $DISPLAY; connected() tells whether that worked.
    X11_Client();
    ~X11_Client();
    X11_Client(const X11_Client&) = delete;
    X11_Client& operator=(const X11_Client&) = delete;

    bool connected() const { return display_ != nullptr; }
    // The top-level window that carries the process id; 0 when there is none (yet).
    unsigned long window_of_process(pid_t pid);
    // The same, waiting for it up to the timeout.
    unsigned long wait_for_window(pid_t pid, double timeout_seconds);
    // The window's title (WM_NAME).
    std::string title(unsigned long window);
    // The window's size; false when it cannot be read.
    bool size(unsigned long window, int& width, int& height);
    // The window's pixels as R, G, B bytes, rows top to bottom; empty when they cannot be read.
    std::vector<uint8_t> pixels_rgb(unsigned long window, int& width, int& height);
    // Puts the window above the others (there is no window manager): other tests' windows on
    // the same X server would otherwise cover what a capture of the screen reads.
    void raise(unsigned long window);
    // Presses and releases the key (an X key name such as "F1") in the window.
    void send_key(unsigned long window, const char* key_name);
    // Only presses it (held down), or only releases it.
    void send_key_press(unsigned long window, const char* key_name) { send_key_event(window, key_name, true); }
    void send_key_release(unsigned long window, const char* key_name) { send_key_event(window, key_name, false); }
    // The window that a program draws into and takes the mouse in: the top-level window's first
    // child, on and on down (SDL 1.2 puts its own window inside the one the desktop manages).
    unsigned long drawing_window(unsigned long window);
    // Moves the mouse to (x, y) of the window (from its top left) and clicks the left button
    // there, as events sent to its drawing window: the X server's own pointer stays where it is.
    void send_click(unsigned long window, int x, int y);
    // Asks the window to close as a window manager does (WM_PROTOCOLS / WM_DELETE_WINDOW).
    void send_delete_window(unsigned long window);

private:
    void send_key_event(unsigned long window, const char* key_name, bool press);

    Display* display_ = nullptr;
    unsigned long key_time_ = 0; // milliseconds, the sent key events' own clock
};

// True when DISPLAY is set.
bool display_available();
