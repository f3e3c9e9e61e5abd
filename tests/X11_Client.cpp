// The test X11 client.
#include "tests/X11_Client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {

// X errors (a window that went away between two calls) must not end the test.
int ignore_x_error(Display*, XErrorEvent*)
{
    // Any error is ignored; the constructor installs this handler for the whole process.
    return 0;
}

bool window_pid(Display* display, Window window, Atom pid_atom, pid_t& pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Asks for one 32-bit CARDINAL at offset 0; a missing property can still return Success, so
    // found also checks the data, type, format and count.
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success)
        return false;
    const bool found = data && type == XA_CARDINAL && format == 32 && count == 1;
    if (found)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return found;
}

} // namespace

bool display_available()
{
    const char* display = std::getenv("DISPLAY");
    // True only when DISPLAY is set to a non-empty value.
    return display && *display;
}

X11_Client::X11_Client()
{
    // The handler is set before the first connection attempt.
    XSetErrorHandler(ignore_x_error);
    // A busy X server now and then drops a new connection: a few attempts.
    for (int attempt = 0; attempt < 10 && !display_; ++attempt) {
        // Up to 10 attempts, 20 ms apart; display_ stays null if all of them fail, and the methods
        // below check for that.
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display_ = XOpenDisplay(nullptr);
    }
}

X11_Client::~X11_Client()
{
    if (display_)
        XCloseDisplay(display_);
}

unsigned long X11_Client::window_of_process(pid_t pid)
{
    if (!display_)
        return 0;
    // With only_if_exists True the atom is None when no client has set _NET_WM_PID, and then no
    // window can match.
    const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", True);
    if (pid_atom == None)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only the root's direct children are searched; the first that carries the pid and is viewable
    // is returned.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        pid_t owner = 0;
        XWindowAttributes attributes;
        if (window_pid(display_, children[i], pid_atom, owner) && owner == pid &&
            XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

unsigned long X11_Client::wait_for_window(pid_t pid, double timeout_seconds)
{
    using namespace std::chrono;
    const auto end = steady_clock::now() + duration<double>(timeout_seconds);
    for (;;) {
        // The lookup comes before the deadline check, so a timeout of 0 still makes one attempt;
        // later attempts come every 20 ms.
        if (const unsigned long window = window_of_process(pid))
            return window;
        if (steady_clock::now() > end)
            return 0;
        std::this_thread::sleep_for(milliseconds(20));
    }
}

std::string X11_Client::title(unsigned long window)
{
    if (!display_)
        return "";
    char* name = nullptr;
    if (!XFetchName(display_, window, &name) || !name)
        return "";
    std::string text = name;
    XFree(name);
    return text;
}

void X11_Client::raise(unsigned long window)
{
    if (!display_)
        return;
    XRaiseWindow(display_, window);
    // XSync waits until the server has handled the raise.
    XSync(display_, False);
}

bool X11_Client::size(unsigned long window, int& width, int& height)
{
    XWindowAttributes attributes;
    if (!display_ || !XGetWindowAttributes(display_, window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::vector<uint8_t> X11_Client::pixels_rgb(unsigned long window, int& width, int& height)
{
    std::vector<uint8_t> rgb;
    if (!size(window, width, height))
        return rgb;
    // Reads the whole window area with all planes.
    XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return rgb;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            uint8_t* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Each channel is masked and then shifted by 16, 8 and 0 bits: with masks 0xFF0000,
            // 0xFF00 and 0xFF, pixel 0x336699 gives 0x33, 0x66 and 0x99, stored row by row at 3
            // bytes per pixel.
            out[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return rgb;
}

void X11_Client::send_key(unsigned long window, const char* key_name)
{
    // A full keystroke is a press followed by a release.
    send_key_event(window, key_name, true);
    send_key_event(window, key_name, false);
}

void X11_Client::send_key_event(unsigned long window, const char* key_name, bool press)
{
    if (!display_)
        return;
    // The key is given as an X keysym name and mapped to this display's keycode.
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(key_name));
    const int type = press ? KeyPress : KeyRelease;
    XEvent event{};
    // Times of their own: a release and the next press at one time read as a held key's
    // repeat to SDL, which would then drop both.
    key_time_ += press ? 100 : 20;
    event.xkey.time = key_time_;
    event.xkey.type = type;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.keycode = code;
    event.xkey.same_screen = True;
    // With propagate True the event can pass up to ancestors that select it.
    XSendEvent(display_, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display_);
}

unsigned long X11_Client::drawing_window(unsigned long window)
{
    if (!display_)
        return window;
    // Descends through the first child at each level until a window has no children or the query
    // fails, and returns that deepest window.
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, window, &root, &parent, &children, &count) || count == 0) {
            if (children)
                XFree(children);
            return window;
        }
        window = children[0];
        XFree(children);
    }
}

void X11_Client::send_click(unsigned long window, int x, int y)
{
    if (!display_)
        return;
    // Clicks go to the deepest first descendant, at coordinates relative to it.
    const Window target = drawing_window(window);
    // The motion and the button events share their first fields (XButtonEvent's layout).
    const std::pair<int, long> events[] = {
        {MotionNotify, PointerMotionMask}, {ButtonPress, ButtonPressMask}, {ButtonRelease, ButtonReleaseMask}};
    for (const auto& [type, mask] : events) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display_;
        event.xbutton.window = target;
        event.xbutton.root = DefaultRootWindow(display_);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.same_screen = True;
        // Only the press and the release name a button; the motion leaves it at 0.
        if (type != MotionNotify)
            event.xbutton.button = Button1;
        XSendEvent(display_, target, True, mask, &event);
    }
    XFlush(display_);
}

void X11_Client::send_delete_window(unsigned long window)
{
    if (!display_)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is the close request a window manager
    // sends, and the empty event mask delivers it to the client that created the window.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}
