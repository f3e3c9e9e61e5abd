#pragma once
// Setup_World: what the setup windows ask of the running game. The program hands one over while
// its world exists and takes it back before the world goes; without one these requests wait.

#include <string>
#include <vector>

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
};
