// The X11 CLIPBOARD reader: its own display connection and hidden window, so that SDL's event
// loop never sees the selection traffic.
#include "platform/Clipboard.h"

#include <poll.h>

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

constexpr int answer_timeout_ms = 200;

// Waits for the owner's SelectionNotify to our window; false on timeout.
bool wait_for_notify(Display* display, Window window, XEvent& out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_timeout_ms);
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &out);
            if (out.type == SelectionNotify && out.xselection.requestor == window)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

// Asks the owner for the selection as `target`; the bytes, or false when it refuses.
bool convert(Display* display, Window window, Atom selection, Atom target, size_t max_bytes, std::string& out,
             Atom& type)
{
    const Atom property = XInternAtom(display, "QM_CLIPBOARD", False);
    XConvertSelection(display, selection, target, property, window, CurrentTime);
    XEvent event;
    if (!wait_for_notify(display, window, event) || event.xselection.property == None)
        return false;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Lengths are in 32-bit units; ask for a little more than the cap so the converter sees where
    // a character ends.
    const long units = static_cast<long>(max_bytes / 4 + 2);
    const int status = XGetWindowProperty(display, window, property, 0, units, True, AnyPropertyType, &type, &format,
                                          &count, &remaining, &data);
    if (status != Success) {
        if (data)
            XFree(data);
        return false;
    }
    // An owner that sends a large text in parts (INCR) is not followed: nothing is pasted.
    const bool ok = data && format == 8 && type != XInternAtom(display, "INCR", False);
    if (ok)
        out.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return ok;
}

bool kept_latin1(unsigned code) { return (code >= 32 && code < 127) || (code >= 160 && code <= 255); }

} // namespace

std::string utf8_to_latin1(const std::string& utf8, size_t max_bytes, bool keep_line_breaks)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size() && out.size() < max_bytes) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        unsigned code = lead;
        if (lead >= 0x80 && lead < 0xC0) {
            ++i; // a stray continuation byte
            continue;
        }
        if (lead >= 0xF8) {
            ++i;
            continue;
        }
        if (lead >= 0xF0) {
            extra = 3;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            code = lead & 0x1Fu;
        }
        size_t k = 1;
        bool whole = true;
        for (; k <= static_cast<size_t>(extra); ++k) {
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0u) != 0x80u) {
                whole = false;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        i += k;
        if (whole && (kept_latin1(code) || (keep_line_breaks && code == '\n')))
            out.push_back(static_cast<char>(code));
    }
    return out;
}

std::string clipboard_text(size_t max_bytes)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return "";
    std::string result;
    const Atom selection = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, selection) != None) {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        std::string bytes;
        Atom type = None;
        if (convert(display, window, selection, utf8, max_bytes * 4, bytes, type)) {
            result = utf8_to_latin1(bytes, max_bytes);
        } else if (convert(display, window, selection, XA_STRING, max_bytes, bytes, type)) {
            // STRING is Latin-1 already: only the control bytes go.
            for (char c : bytes)
                if (kept_latin1(static_cast<unsigned char>(c)) && result.size() < max_bytes)
                    result.push_back(c);
        }
        XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
    return result;
}

} // namespace platform
