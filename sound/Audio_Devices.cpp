// OpenAL's device list.
#include "sound/Audio_Devices.h"

#include <algorithm>

#include <AL/alc.h>

namespace {

constexpr size_t max_devices = 16;

} // namespace

// The default name is cleared first, so a caller gets "" whenever the enumeration extension is
// missing or OpenAL reports no default device.
std::vector<std::string> openal_device_names(std::string* default_name)
{
    std::vector<std::string> names;
    if (default_name)
        default_name->clear();
    // Without the enumeration extension the device list cannot be read, and an empty vector is
    // returned.
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") != ALC_TRUE)
        return names;
    // A list of zero-terminated names that ends with an empty one.
    const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    // Each step moves past a name and its terminating zero. The loop stops at the empty name that
    // ends the list, at a null list, or once 16 names are kept. For "A\0B\0\0" it keeps "A" and
    // "B".
    for (const ALCchar* name = list; name && *name && names.size() < max_devices;
         name += std::char_traits<char>::length(name) + 1)
        names.emplace_back(name);
    const ALCchar* standard = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    if (default_name && standard)
        *default_name = standard;
    return names;
}

std::string openal_device_to_open(const std::string& stored_name, const std::vector<std::string>& devices)
{
    // "", "default" and any name not in the current list all map to the default device. A stored
    // name is handed on only while OpenAL still lists it.
    if (stored_name.empty() || stored_name == "default" ||
        std::find(devices.begin(), devices.end(), stored_name) == devices.end())
        return "";
    return stored_name;
}

namespace {

// A device name is the system's text: it goes into the page as text, not as markup.
std::string html_text(const std::string& text)
{
    std::string html;
    // Only the three characters that can begin markup or an entity are replaced; every other byte
    // is copied unchanged.
    for (const char c : text) {
        if (c == '&')
            html += "&amp;";
        else if (c == '<')
            html += "&lt;";
        else if (c == '>')
            html += "&gt;";
        else
            html += c;
    }
    return html;
}

} // namespace

std::string audio_devices_html(const std::vector<std::string>& devices, const std::string& default_name)
{
    std::string html = "available openAL audio devices:<br><ul>";
    for (const std::string& name : devices)
        html += "<li>" + html_text(name) + (!name.empty() && name == default_name ? " (default)" : "") + "</li>\n";
    return html + "</ul>";
}
