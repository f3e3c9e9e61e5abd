// OpenAL needs no process-wide start as a shared library; the utility layer starts without a
// context (the sound engine makes its own when it opens a device).
#include "sound/Sound_Library.h"

#include <AL/alut.h>

#include <string>

#include "base/Log.h"

void start_sound_libraries(int* argc, char** argv)
{
    log_info("\nOpenAlSoft thread starting..");
    log_info("\nALUT initialization..");
    alutInitWithoutContext(argc, argv);
    const ALenum error = alutGetError();
    if (error != ALUT_ERROR_NO_ERROR) {
        const char* text = alutGetErrorString(error);
        if (text)
            log_error(std::string("\nalut error:") + text);
    }
}

void stop_sound_libraries()
{
    alutExit();
}
