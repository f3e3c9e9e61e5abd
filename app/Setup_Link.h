#pragma once
// Setup_Link: the running world as the setup windows see it (sound device, device and joystick
// lists, effects volume).

#include "setup/Setup_World.h"

class WORLD;

class Setup_Link : public Setup_World {
public:
    explicit Setup_Link(WORLD& world) : world_(world) {}

    void reopen_audio_device(const std::string& name) override;
    std::vector<std::string> audio_device_names() override;
    std::string audio_devices_html() override;
    std::string joysticks_html() override;
    void set_effects_volume(float volume) override;

private:
    WORLD& world_;
};
