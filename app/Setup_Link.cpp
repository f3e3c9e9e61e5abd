// The world's side of the setup windows.
#include "app/Setup_Link.h"

#include "app/WORLD.h"
#include "app/settings/Profiles_And_Settings.h"
#include "sound/AudioEngine.h"

void Setup_Link::reopen_audio_device(const std::string& name)
{
    // A name that does not open (another system's device) opens the default device; the effects
    // and the music are loaded again, since their buffers belonged to the old device.
    reinit_audio_device(&world_.audio, profiles_and_settings().current_profile(), name);
}

std::vector<std::string> Setup_Link::audio_device_names()
{
    world_.audio.list_audio_devices();
    return world_.audio.devices;
}

std::string Setup_Link::audio_devices_html()
{
    world_.audio.list_audio_devices();
    return ::audio_devices_html(world_.audio.devices, world_.audio.default_device);
}

std::string Setup_Link::joysticks_html()
{
    // TODO: describe the joysticks once the joystick set-up (re)opens them; until then the world
    // opens none.
    return "";
}

void Setup_Link::set_effects_volume(float volume)
{
    world_.audio.master_effect_volume = volume;
}
