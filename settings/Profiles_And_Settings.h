#pragma once
// Profiles_And_Settings: the one global settings block, 383,500 bytes, that is the settings file
// as a raw byte image: four player profiles and a few program-wide values. Everything reads the
// current profile as profiles[current_profile_index]; the setup windows and the menus write it;
// the game never does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "settings/Player_Profile.h"

constexpr int profile_count = 4;

struct Profiles_And_Settings {
    uint8_t fresh;                   // 0: 1 when made from defaults, 0 when loaded from the file
    uint8_t reserved_1[3];
    Player_Profile profiles[profile_count]; // 4
    int32_t menu_x;                  // 383476: menu position in pixels; -1 = not placed
    int32_t menu_y;                  // 383480
    int32_t current_profile_index;   // 383484: 0 to 3
    int32_t shortcut_answer;         // 383488: desktop shortcut: -1 not asked, 0 no, 1 yes
    uint8_t unread_383492;           // 1
    uint8_t reserved_383493[3];
    uint32_t version;                // 383496: 20090305

    // Every profile and field at its default (logs the initialisation).
    Profiles_And_Settings();

    // Defaults for the four profiles and the fields above; logs "\nProfiles and Settings initialized.".
    void set_defaults();

    // Reads the block from the file. A missing file leaves the block as it is, silently. A file
    // of the wrong size or version is renamed to "<file>.bad" (".bad1", ".bad2", ... when that
    // is taken), the player told where and why (tell_player), and the block reset to defaults.
    // A file that is there but cannot be read (or changes size while it is read) leaves the block
    // as it is and is kept unwritten for the rest of the run (platform::keep_unwritten, with the
    // reason), with a log line. A loaded block has its
    // values brought into range. True when the block came from the file.
    bool load(const std::string& file_name);

    // Writes the block to a temporary file readable by its owner only and renames it over the
    // file, so an interrupted save never leaves a damaged file. False, with a log line, on failure
    // and for a file this run keeps unwritten; the line and `why` (when given) tell the reason.
    bool save(const std::string& file_name, std::string* why = nullptr) const;

    // Brings every value into the range that the setup windows and the game allow (see
    // Player_Profile::bring_into_range). Returns the number of values changed.
    int bring_into_range();

    Player_Profile& current_profile() { return profiles[current_profile_index]; }
    const Player_Profile& current_profile() const { return profiles[current_profile_index]; }
};

// The program's settings block, built with defaults on first use.
Profiles_And_Settings& profiles_and_settings();

static_assert(sizeof(Profiles_And_Settings) == 383500, "Profiles_And_Settings is 383,500 bytes");
static_assert(offsetof(Profiles_And_Settings, profiles) == 4 && offsetof(Profiles_And_Settings, menu_x) == 383476 &&
                  offsetof(Profiles_And_Settings, menu_y) == 383480 &&
                  offsetof(Profiles_And_Settings, current_profile_index) == 383484 &&
                  offsetof(Profiles_And_Settings, shortcut_answer) == 383488 &&
                  offsetof(Profiles_And_Settings, unread_383492) == 383492 &&
                  offsetof(Profiles_And_Settings, version) == 383496,
              "Profiles_And_Settings offsets");
// A plain byte image: copied, written and read as it stands.
static_assert(std::is_trivially_copyable_v<Profiles_And_Settings> && std::is_standard_layout_v<Profiles_And_Settings>,
              "the settings block is a byte image");
static_assert(std::is_trivially_copyable_v<Player_Profile> && std::is_standard_layout_v<Player_Profile> &&
                  std::is_trivially_copyable_v<Binding_Set> && std::is_trivially_copyable_v<Game_Profile> &&
                  std::is_trivially_copyable_v<Sound_Event> && std::is_trivially_copyable_v<InputEvent>,
              "the profile records are byte images");
