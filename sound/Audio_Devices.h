#pragma once
// The sound output devices as OpenAL names them, and the device that a stored name opens.

#include <string>
#include <vector>

// OpenAL's output devices in its order, at most 16; empty when it cannot list them. `default_name`
// (when given) receives the name of the system's default device, "" when unknown.
std::vector<std::string> openal_device_names(std::string* default_name = nullptr);

// The device name to hand to alcOpenDevice for a stored name: "" (the default device) for "",
// "default" and every name that is not among `devices` (names of other systems' devices
// included); the name itself otherwise.
std::string openal_device_to_open(const std::string& stored_name, const std::vector<std::string>& devices);

// The device list as an HTML fragment for the settings window, the default device marked.
std::string audio_devices_html(const std::vector<std::string>& devices, const std::string& default_name);
