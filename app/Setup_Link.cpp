// The world's side of the setup windows.
#include "app/Setup_Link.h"

#include "app/WORLD.h"
#include "sound/Audio_Devices.h"

void Setup_Link::reopen_audio_device(const std::string& name)
{
    world_.audio.init_device(openal_device_to_open(name, openal_device_names()));
}

std::vector<std::string> Setup_Link::audio_device_names()
{
    return openal_device_names();
}

std::string Setup_Link::audio_devices_html()
{
    std::string default_name;
    const std::vector<std::string> devices = openal_device_names(&default_name);
    return ::audio_devices_html(devices, default_name);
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
