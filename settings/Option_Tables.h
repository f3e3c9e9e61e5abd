#pragma once
// The game's vocabulary: fixed-length lists of values, names and help texts, indexed by the
// numbers that game profiles, binding sets and player profiles store; and the media file
// tables naming the world textures, sound effects and music. Texts are Latin-1 bytes; an entry
// the tables leave unset is "".

#include <array>
#include <cstdint>

struct Option_Tables {
    std::array<int32_t, 6> well_width_values;       // a game profile's width is one of these
    std::array<const char*, 6> well_width_names;
    std::array<int32_t, 4> well_height_values;
    std::array<const char*, 4> well_height_names;
    std::array<const char*, 5> piece_set_names;     // by game profile piece set
    std::array<const char*, 5> piece_set_help;
    std::array<int32_t, 5> piece_set_values;        // all 0
    std::array<const char*, 22> game_key_names;     // by binding record 0 to 21
    std::array<const char*, 22> game_key_help;
    std::array<const char*, 8> interface_key_names; // binding records 22 to 29
    std::array<const char*, 12> camera_key_names;   // binding records 30 to 41
    std::array<const char*, 16> layout_names;       // keyboard layouts of default_bindings
    std::array<const char*, 16> layout_help;
    std::array<const char*, 42> sound_event_names;  // by sound table entry
    std::array<const char*, 7> environment_names;   // by game profile environment
    std::array<const char*, 7> environment_help;
    std::array<const char*, 12> game_mode_names;    // by game mode (game profile index)
    std::array<const char*, 12> game_mode_help;
    std::array<const char*, 6> goal_names;          // by game profile goal
    std::array<const char*, 6> goal_help;
    std::array<const char*, 2> gravity_style_names; // by game profile gravity style
    std::array<const char*, 2> gravity_style_help;
    std::array<const char*, 4> overall_style_names; // by game profile overall style
};

// The option tables (constant data).
const Option_Tables& option_tables();

struct Media_File_Tables {
    std::array<const char*, 8> world_textures;
    std::array<const char*, 3> music;
    std::array<const char*, 42> sound_effects; // index = sound event
};

// Writes the names into the tables; writing again gives the same values.
void init_media_file_names(Media_File_Tables& tables);

// The media file tables, filled on first use.
const Media_File_Tables& media_file_tables();
