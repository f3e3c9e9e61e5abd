#pragma once
// The refresh rate of the X display the program draws on.

namespace platform {

// Frames per second that the display named by DISPLAY shows (its RandR rate); 0 when it cannot
// be read (no display, no RandR, or a virtual display that gives none, as Xvfb).
double display_refresh_hz();

} // namespace platform
