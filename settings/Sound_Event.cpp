// Defaults and range checks of a sound table entry.
#include "settings/Sound_Event.h"

#include <cmath>

#include "base/Shared_Helpers.h"
#include "base/Value_Ranges.h"

void Sound_Event::set_defaults(const char* file_name)
{
    gain = 1.0f;
    pitch = 1.0f;
    decay = 0.0f;
    delay = 0.0f;
    start_time = 0.0f;
    loops = 0;
    echoes = 0;
    echo_decay = 0.0f;
    echo_delay = 0.0f;
    set_text_field(wav_name, file_name);
}

int Sound_Event::bring_into_range()
{
    Value_Ranges r;
    r.clamp(gain, 0.0f, 1.0f, 1.0f);
    // OpenAL takes only a positive pitch; no setup widget edits it.
    if (!(std::isfinite(pitch) && pitch > 0.0f))
        r.set(pitch, 1.0f);
    r.clamp(decay, 0.0f, 2.0f, 0.0f);
    r.clamp(delay, 0.0f, 1.0f, 0.0f);
    r.clamp(loops, 0, 10);
    r.clamp(echoes, 0, 10);
    r.clamp(echo_decay, 0.0f, 1.0f, 0.0f);
    r.clamp(echo_delay, 0.0f, 0.5f, 0.0f);
    // A buffer name saved by an earlier run would name another sound's buffer, or none. Every
    // save writes the live names, so clearing them is no correction worth reporting.
    buffer = 0;
    r.terminate(wav_name);
    return r.changes();
}
