// An Xvfb of the test's own.
#include "tests/Own_X_Server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

Own_X_Server::Own_X_Server(int width, int height) : width_(width), height_(height)
{
    // The old value is kept so the destructor can put it back.
    if (const char* old = std::getenv("DISPLAY")) {
        had_display_ = true;
        saved_display_ = old;
    }
    int number[2];
    // If the pipe or the fork fails, `display_` stays empty and `running()` is false.
    if (pipe(number) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(number[0]);
        // -displayfd: the server takes the first free display number and writes it to the pipe.
        // -noreset: a server that resets when its last client leaves refuses whoever connects then.
        const std::string fd = std::to_string(number[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when `exec` fails. `_exit` leaves the parent's destructors and exit
        // handlers unrun in the child.
        _exit(127);
    }
    // With its write end closed here, the parent's read returns 0 once Xvfb exits without writing,
    // instead of waiting out the poll.
    close(number[1]);
    std::string line;
    // Each byte waits up to 30 s, and reading stops at the newline that ends the number.
    pollfd in{number[0], POLLIN, 0};
    char c = 0;
    // The server says its number once it takes connections.
    while (pid_ > 0 && poll(&in, 1, 30000) > 0 && read(number[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    close(number[0]);
    // Output that is empty or not all digits, for example from a timeout or an early exit, leaves
    // `running()` false.
    if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
        return;
    display_ = ":" + line;
    // The test's own `XOpenDisplay(nullptr)` calls and the programs it starts now reach this
    // server.
    setenv("DISPLAY", display_.c_str(), 1);
}

Own_X_Server::~Own_X_Server()
{
    if (pid_ > 0) {
        // The child is reaped after `SIGTERM`, so no finished process is left behind.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (had_display_)
        setenv("DISPLAY", saved_display_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

bool Own_X_Server::set_refresh_rate(int hz)
{
    if (!running() || hz <= 0)
        return false;
    Display* display = XOpenDisplay(display_.c_str());
    if (display == nullptr)
        return false;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    bool set = false;
    if (resources != nullptr && resources->noutput > 0 && resources->ncrtc > 0) {
        // A mode without blanking: its rate is the dot clock over the pixels of a frame.
        std::string name = std::to_string(width_) + "x" + std::to_string(height_) + "_" + std::to_string(hz);
        XRRModeInfo mode;
        std::memset(&mode, 0, sizeof mode);
        mode.name = name.data();
        mode.nameLength = static_cast<unsigned>(name.size());
        mode.width = static_cast<unsigned>(width_);
        mode.height = static_cast<unsigned>(height_);
        // With no blanking, the refresh rate is `dotClock / (hTotal * vTotal)`, which equals `hz`.
        // For example, 640x480 at 60 gives a dot clock of 18,432,000.
        mode.hTotal = mode.width;
        mode.vTotal = mode.height;
        mode.dotClock = static_cast<unsigned long>(width_) * static_cast<unsigned long>(height_) *
                        static_cast<unsigned long>(hz);
        const RRMode id = XRRCreateMode(display, root, &mode);
        // The mode goes to the first output and the first CRTC only.
        XRRAddOutputMode(display, resources->outputs[0], id);
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[0]);
        if (crtc != nullptr) {
            // The CRTC keeps its position, rotation and outputs; only its mode changes.
            set = XRRSetCrtcConfig(display, resources, resources->crtcs[0], CurrentTime, crtc->x, crtc->y, id,
                                   crtc->rotation, crtc->outputs, crtc->noutput) == RRSetConfigSuccess;
            XRRFreeCrtcInfo(crtc);
        }
    }
    if (resources != nullptr)
        XRRFreeScreenResources(resources);
    XCloseDisplay(display);
    return set;
}
