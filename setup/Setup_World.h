#pragma once
// Setup_World: what the setup windows ask of the running game. The program hands one over while
// its world exists and takes it back before the world goes; without one these requests wait.

#include <cstdint>
#include <string>
#include <vector>

#include "settings/Sound_Event.h"

// A song of the music source as the song list shows it.
struct Setup_Song {
    std::string file;
    std::string title;
    std::string description;
    std::string cover;
};

class Setup_World {
public:
    virtual ~Setup_World() = default;

    // Opens the sound output again on the device of that name ("" or "default": the default).
    virtual void reopen_audio_device(const std::string& name) = 0;
    // The names of the sound output devices, and the device list as an HTML fragment.
    virtual std::vector<std::string> audio_device_names() = 0;
    virtual std::string audio_devices_html() = 0;
    // Opens the joysticks afresh and describes them as an HTML fragment.
    virtual std::string joysticks_html() = 0;
    // Sets the running sound engine's effects volume.
    virtual void set_effects_volume(float volume) = 0;

    // Plays the sound event as it is set (gain, delays, loops, echoes).
    virtual void play_sound(const Sound_Event&) {}
    // Gives the sound event a new sound made from a WAV file image (nothing for a damaged one).
    virtual void load_sound(Sound_Event&, const std::vector<uint8_t>&) {}
    // The music: a music archive or a playlist file as the source (false when it holds no
    // playlist), its songs, and playing one of them.
    virtual bool load_music_archive(const std::string&) { return false; }
    virtual bool load_playlist_file(const std::string&) { return false; }
    virtual std::vector<Setup_Song> songs() { return {}; }
    virtual void play_song(int) {}
};
