#pragma once
// Sound_Event: one of the 42 sound effects of a player profile: which WAV file and how to play
// it. Stored inside the settings file, so the layout is fixed. Playing and loading belong to
// the sound engine; this is only the stored record and its defaults.

#include <cstddef>
#include <cstdint>

struct Sound_Event {
    float gain;         // 0: volume of the first sound, 0 to 1
    float pitch;        // 4: OpenAL pitch factor
    float decay;        // 8: gain lost per second once the delay is over, 0 to 2
    float delay;        // 12: seconds before the sound starts, 0 to 1
    float start_time;   // 16: used by playing voices only; ignored in the profile's table
    int32_t loops;      // 20: restarts after the sound ends, 0 to 10
    int32_t echoes;     // 24: sounds in the echo pattern, 0 to 10; below 1 one sound
    float echo_decay;   // 28: gain subtracted for each further echo, 0 to 1
    float echo_delay;   // 32: seconds added to the delay for each further echo, 0 to 0.5
    uint32_t buffer;    // 36: OpenAL buffer of the loaded WAV; meaningless on disk
    char wav_name[256]; // 40: archive path of the WAV file, zero-terminated

    // Gain 1, pitch 1, no decay, delay, loops or echoes, and the given file name. The buffer is
    // left alone (it may hold a live OpenAL buffer).
    void set_defaults(const char* file_name);

    // Brings a loaded entry into the ranges of the setup window, clears the buffer name (saved
    // by an earlier run, it names no buffer of this one) and ends the name with a zero byte.
    // Returns the number of values changed.
    int bring_into_range();
};

static_assert(sizeof(Sound_Event) == 296, "Sound_Event is 296 bytes");
static_assert(offsetof(Sound_Event, loops) == 20 && offsetof(Sound_Event, echo_delay) == 32 &&
                  offsetof(Sound_Event, buffer) == 36 && offsetof(Sound_Event, wav_name) == 40,
              "Sound_Event offsets");
