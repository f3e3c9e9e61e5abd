// The display's refresh rate through the X server's RandR extension.
#include "platform/Display_Refresh.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace platform {

double display_refresh_hz()
{
    // A connection of its own: the window's belongs to SDL.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0.0;
    double hz = 0.0;
    int event_base = 0, error_base = 0;
    if (XRRQueryExtension(display, &event_base, &error_base)) {
        XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display));
        if (config != nullptr) {
            hz = XRRConfigCurrentRate(config);
            XRRFreeScreenConfigInfo(config);
        }
    }
    XCloseDisplay(display);
    return hz > 0.0 ? hz : 0.0;
}

} // namespace platform
