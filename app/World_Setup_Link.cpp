// The world's side of the setup windows.
#include "app/World_Setup_Link.h"

#include "app/WORLD.h"
#include "settings/Profiles_And_Settings.h"
#include "input/Joysticks.h"
#include "sound/AudioEngine.h"

void World_Setup_Link::reopen_audio_device(const std::string& name)
{
    // A name that does not open (another system's device) opens the default device; the effects
    // and the music are loaded again, since their buffers belonged to the old device.
    reinit_audio_device(&world_.audio, profiles_and_settings().current_profile(), name);
}

std::vector<std::string> World_Setup_Link::audio_device_names()
{
    world_.audio.list_audio_devices();
    return world_.audio.devices;
}

std::string World_Setup_Link::audio_devices_html()
{
    world_.audio.list_audio_devices();
    return ::audio_devices_html(world_.audio.devices, world_.audio.default_device);
}

std::string World_Setup_Link::joysticks_html()
{
    return init_joysticks(world_.joysticks, true);
}

void World_Setup_Link::set_effects_volume(float volume)
{
    world_.audio.master_effect_volume = volume;
}

void World_Setup_Link::play_sound(const Sound_Event& event)
{
    world_.audio.play_sound(event);
}

void World_Setup_Link::load_sound(Sound_Event& event, const std::vector<uint8_t>& wav_image)
{
    load_buffer(event, wav_image);
}

bool World_Setup_Link::load_music_archive(const std::string& path)
{
    return world_.audio.load_music_archive(path);
}

bool World_Setup_Link::load_playlist_file(const std::string& path)
{
    return world_.audio.load_playlist_file(path);
}

std::vector<Setup_Song> World_Setup_Link::songs()
{
    std::vector<Setup_Song> list;
    for (const Song& song : world_.audio.songs)
        list.push_back({song.fname, song.title, song.description, song.cover_image});
    return list;
}

void World_Setup_Link::play_song(int index)
{
    world_.audio.play_song(index);
}
