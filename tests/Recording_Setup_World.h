#pragma once
// The running game's side of the setup windows, recorded: what the windows asked of it, with
// device and song lists a test sets.

#include <string>
#include <vector>

#include "setup/Setup_World.h"

struct Recording_Setup_World : Setup_World {
    void reopen_audio_device(const std::string& name) override { reopened.push_back(name); }
    std::vector<std::string> audio_device_names() override
    {
        ++device_lists;
        return devices;
    }
    std::string audio_devices_html() override { return "<ul><li>devices</li></ul>"; }
    // Numbered, so that a test sees each time the joysticks were opened afresh.
    std::string joysticks_html() override
    {
        ++joystick_lists;
        return "<b>joysticks " + std::to_string(joystick_lists) + "</b>";
    }
    void set_effects_volume(float volume) override { effects_volume = volume; }
    void play_sound(const Sound_Event& event) override { played.push_back(event); }
    void load_sound(Sound_Event& event, const std::vector<uint8_t>& wav) override
    {
        loaded_into.push_back(&event);
        loaded.push_back(wav);
    }
    bool load_music_archive(const std::string& path) override
    {
        archives.push_back(path);
        return true;
    }
    bool load_playlist_file(const std::string& path) override
    {
        playlists.push_back(path);
        return true;
    }
    std::vector<Setup_Song> songs() override { return song_list; }
    void play_song(int index) override { songs_played.push_back(index); }

    std::vector<std::string> devices;
    std::vector<Setup_Song> song_list;

    std::vector<std::string> reopened;
    int device_lists = 0;
    int joystick_lists = 0;
    float effects_volume = -1;
    std::vector<Sound_Event> played;
    std::vector<Sound_Event*> loaded_into;
    std::vector<std::vector<uint8_t>> loaded;
    std::vector<std::string> archives;
    std::vector<std::string> playlists;
    std::vector<int> songs_played;
};
