// The settings block: defaults, load and save of the settings file.
#include "settings/Profiles_And_Settings.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "base/Player_Notices.h"
#include "base/Shared_Helpers.h"
#include "base/Value_Ranges.h"
#include "base/Version.h"
#include "platform/Files.h"

namespace {

constexpr uint32_t block_size = sizeof(Profiles_And_Settings);

// The settings file holds the password digest and the e-mail address: owner only.
constexpr unsigned settings_file_mode = 0600;

// Keeps a file that could not be used beside the new one, so that a later save does not
// destroy what may still be the user's only copy of the settings. An earlier one kept so stays.
// The player is told where it went and why (`why`); one that could not be moved is never
// written over in this run.
void keep_as_bad(const std::string& file_name, const std::string& why)
{
    const std::string bad_name = platform::move_aside_as_bad(file_name);
    if (!bad_name.empty()) {
        log_error("\nthe unusable settings file was kept as " + bad_name);
        tell_player("The settings file " + file_name + " could not be used: " + why +
                    ".\nThe profiles in it were set aside as " + bad_name +
                    "; this run starts with new profiles.");
        return;
    }
    log_error("\ncould not keep the unusable " + file_name + " aside");
    platform::keep_unwritten(file_name, "it could not be used (" + why + ") nor set aside");
}

} // namespace

Profiles_And_Settings::Profiles_And_Settings()
{
    // The profiles are built by their own constructor; set_defaults writes every other field
    // but the reserved bytes.
    std::memset(reserved_1, 0, sizeof reserved_1);
    std::memset(reserved_383493, 0, sizeof reserved_383493);
    set_defaults();
}

void Profiles_And_Settings::set_defaults()
{
    for (Player_Profile& profile : profiles)
        profile.set_defaults();
    fresh = 1;
    current_profile_index = 0;
    menu_x = -1;
    menu_y = -1;
    shortcut_answer = -1;
    version = static_cast<uint32_t>(quillmarn_version);
    unread_383492 = 1;
    log_info("\nProfiles and Settings initialized.");
}

bool Profiles_And_Settings::load(const std::string& file_name)
{
    fresh = 1;
    if (!platform::file_exists(file_name))
        return false;

    // A file that is there but cannot be read may hold every profile the player made: this run
    // goes on with defaults and never writes over it.
    const auto unreadable = [&file_name](const std::string& why) {
        log_error("\ncould not open and load " + file_name + ": " + why);
        platform::keep_unwritten(file_name, "it could not be read (" + why + ")");
        log_error("\n" + file_name + " is left as it is: this run does not save the settings");
        return false;
    };
    uint64_t size = 0;
    if (!platform::file_size(file_name, size))
        return unreadable("it is not a regular file");
    auto defaults = [this, &file_name](const std::string& why) {
        keep_as_bad(file_name, why);
        // A fresh block, not only set_defaults: nothing of the unusable file may remain.
        *this = *std::make_unique<Profiles_And_Settings>();
    };
    if (size != block_size) {
        log_error("\nfilesize of " + file_name + " differs from needed size of " + to_string(block_size) +
                  " bytes. Probably you have updated to a newer version of Quillmarn. Resetting everything "
                  "to default. Simply re-adjust your settings and restart.");
        defaults("it holds " + to_string(size) + " bytes, where a settings file has " + to_string(block_size));
        return false;
    }

    std::vector<uint8_t> bytes;
    errno = 0;
    if (!read_file_to_vector(file_name, bytes))
        return unreadable(errno != 0 ? platform::error_text(errno) : "a read failed");
    if (bytes.size() != block_size)
        return unreadable("its size changed while it was read");
    log_info("\nProfiles and Settings loaded from " + file_name);

    uint32_t stored_version = 0;
    std::memcpy(&stored_version, bytes.data() + offsetof(Profiles_And_Settings, version), sizeof stored_version);
    if (stored_version != static_cast<uint32_t>(quillmarn_version)) {
        log_error("\ncurrent Quillmarn version (" + to_string(quillmarn_version) +
                  ") differs from version signature in the config file (" + to_string(stored_version) +
                  ").\nResetting to default values.");
        defaults("its version signature is " + to_string(stored_version) + ", where this version of Quillmarn "
                 "writes " + to_string(quillmarn_version));
        return false;
    }

    std::memcpy(static_cast<void*>(this), bytes.data(), block_size);
    fresh = 0;
    const int changes = bring_into_range();
    if (changes > 0)
        log_error("\n" + to_string(changes) + " values out of range in " + file_name + " were corrected.");
    return true;
}

bool Profiles_And_Settings::save(const std::string& file_name, std::string* why) const
{
    log_info("\nsize of profiles:" + to_string(block_size));
    const std::string kept = platform::why_kept_unwritten(file_name);
    if (!kept.empty()) {
        log_error("\nprofiles not saved to " + file_name + ": " + kept);
        if (why)
            *why = kept;
        return false;
    }
    if (!platform::write_file_atomic(file_name, this, sizeof *this, settings_file_mode)) {
        const std::string error = platform::error_text(errno);
        log_error("\ncould NOT save profiles to " + file_name + ": " + error);
        if (why)
            *why = error;
        return false;
    }
    log_info("\nprofiles saved to " + file_name);
    return true;
}

int Profiles_And_Settings::bring_into_range()
{
    Value_Ranges r;
    r.index(current_profile_index, profile_count, 0);
    if (shortcut_answer < -1 || shortcut_answer > 1)
        r.set(shortcut_answer, -1);
    int changes = 0;
    for (Player_Profile& profile : profiles)
        changes += profile.bring_into_range();
    return changes + r.changes();
}

Profiles_And_Settings& profiles_and_settings()
{
    static Profiles_And_Settings block;
    return block;
}
