// Process entry point: a write past the file size limit fails instead of ending the process, SDL
// without subsystems (they start later, video on X11), its clean-up at exit, then the program.
#include <cstdlib>

#include <SDL.h>

#include "app/Startup.h"
#include "input/Wiimote.h"
#include "platform/End_Request.h"
#include "platform/System.h"
#include "render/Sdl_Gl_Window.h"

// The Wii Remote driver, built before the program runs and released at its end; nothing
// connects it.
Wiimote wiimote;

int main(int argc, char** argv)
{
    platform::ignore_file_size_signal();
    prefer_x11_video();
    // Before SDL: a SIGTERM or SIGINT then ends the loop with everything saved.
    platform::catch_end_signals();
    SDL_Init(SDL_INIT_NOPARACHUTE);
    std::atexit(SDL_Quit);
    return startup(argc, argv);
}
