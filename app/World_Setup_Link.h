#pragma once
// World_Setup_Link: the running world as the setup windows see it (sound device, device and
// joystick lists, effects volume, sound events and music).

#include "setup/Setup_World.h"

class WORLD;

class World_Setup_Link : public Setup_World {
public:
    explicit World_Setup_Link(WORLD& world) : world_(world) {}

    void reopen_audio_device(const std::string& name) override;
    std::vector<std::string> audio_device_names() override;
    std::string audio_devices_html() override;
    std::string joysticks_html() override;
    void set_effects_volume(float volume) override;
    void play_sound(const Sound_Event& event) override;
    void load_sound(Sound_Event& event, const std::vector<uint8_t>& wav_image) override;
    bool load_music_archive(const std::string& path) override;
    bool load_playlist_file(const std::string& path) override;
    std::vector<Setup_Song> songs() override;
    void play_song(int index) override;

private:
    WORLD& world_;
};
