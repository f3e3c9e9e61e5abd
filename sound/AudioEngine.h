#pragma once
// AudioEngine: the game's sound system: the OpenAL device and context, the voices of the sound
// effects, the music stream and the playlist, advanced once per logic step.
// Incomplete by design: it opens no device yet, so sound stays off and nothing plays.

#include <cstdint>
#include <string>
#include <vector>

struct Sound_Event;

class AudioEngine {
public:
    ~AudioEngine() { cleanup(); }

    // (Re)opens the output device of that name ("" or "default": the system's default).
    void init_device(const std::string& device_name) { (void)device_name; }
    // Closes everything; logs it.
    void cleanup();
    // Once per logic step.
    void update() {}
    void play_sound(const Sound_Event& event) { (void)event; }
    void load_playlist_file(const std::string& path) { (void)path; }
    void load_music_archive(const std::string& path) { (void)path; }

    float master_effect_volume = 1.0f;
    uint8_t sound_on = 0; // 1 only while a device and a context are open
};

// (Re)makes the event's OpenAL buffer from a WAV file image.
inline void load_buffer(Sound_Event& event, const std::vector<uint8_t>& wav_image)
{
    (void)event;
    (void)wav_image;
}
