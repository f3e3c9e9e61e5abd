#pragma once
// Player_Profile: everything of one player, 95,868 bytes: identity and online data
// (Profile_online, the leading 50,725 bytes, uploaded with a score), options, 12 game profiles,
// 16 binding sets, the sound table and the visual and display settings. Four of them form the
// settings file, saved as they stand: every field is a fixed-width integer, float, byte or text
// array (little-endian, texts zero-terminated).
//
// Fields named unread_<offset> are kept at their defaults and places; nothing reads them.

#include <cstddef>
#include <cstdint>

#include "input/Binding_Set.h"
#include "settings/Game_Profile.h"
#include "settings/Sound_Event.h"
#include "platform/Clock.h"

constexpr int profile_color_count = 13;
constexpr int binding_set_count = 16;
constexpr int sound_event_count = 42;
constexpr int avatar_size = 128; // pixels per side, 3 bytes (R, G, B) each, rows in order

// Colour table entries: 0 none, 1 Z, 2 S, 3 J, 4 O, 5 I, 6 T, 7 L piece, 8 border and flash,
// 9 no named use, 10 4x4 square, 11 4x8 square, 12 8x8 square.
struct Profile_Colors {
    float rgba[profile_color_count][4];

    void set_defaults();
};

// The leading 50,725 bytes of a profile. Packed, because the avatar flag at 1569 is unaligned;
// read and write its fields by value (no pointers or references to them).
#pragma pack(push, 1)
struct Profile_online {
    uint32_t version;           // 0: 20090305
    int32_t creation_date[5];   // 4: year, month (1 to 12), day, hour, minute
    uint32_t creation_seconds;  // 24: seconds since 1 January 2008; 0 = not yet stamped
    uint32_t creation_clock;    // 28: milliseconds since the program started, at creation
    uint32_t volume_serial;     // 32: 1234 when it cannot be read
    uint32_t avatar_jpeg_size;  // 36: set when a score is uploaded
    char country[3];            // 40: ISO 3166-1 code, e.g. "EA"
    char name[16];              // 43: at most 15 characters
    char email[151];            // 59
    char picture_link[151];     // 210
    char website[151];          // 361
    char greetings[1024];       // 512
    char password_md5[33];      // 1536: MD5 digest in 32 lower-case hex digits, or ""
    uint32_t avatar_present;    // 1569: 1 once a picture was taken into the avatar
    uint8_t avatar[avatar_size * avatar_size * 3]; // 1573
};
#pragma pack(pop)

// One auto-repeat slot of the player control (used at run time only).
struct Auto_Repeat_Slot {
    float interval;
    float timer;
};

// The largest screen side kept: a window line of 16384 pixels or more cannot be opened (its
// four-byte pixels pass the 65535-byte line limit of the video layer).
constexpr int32_t max_screen_side = 16383;
// The smallest window the game is laid out for.
constexpr int32_t min_window_width = 320;
constexpr int32_t min_window_height = 240;

// A window size asked for (typed or stored) brought within reach: each side at least 320 x 240
// and at most the desktop's (where its size is known, above 0). A side of 0 (the window chooses
// it) stays 0. True when a side changed.
bool keep_window_size_within(int32_t& width, int32_t& height, int32_t desktop_width, int32_t desktop_height);

struct Player_Profile {
    Profile_online online;           // 0
    uint8_t show_console;            // 50725
    uint8_t reserved_50726[2];
    float sleep_ms;                  // 50728: sleep per frame in milliseconds, 0 to 60
    int32_t performance_preset;      // 50732: 0 slow, 1 medium, 2 fast, 3 high end
    Profile_Colors colors;           // 50736
    float unread_50944;              // 0.08
    float gravity;                   // 50948: rewritten per piece by the environment
    Game_Profile game_profiles[game_mode_count]; // 50952
    int32_t current_game_profile_index; // 52104: 0 to 11
    int32_t player_count;            // 52108: 1 to 3
    uint8_t grab_mouse;              // 52112
    uint8_t reserved_52113[3];
    Binding_Set binding_sets[binding_set_count]; // 52116
    int32_t current_binding_set_index; // 82516: 0 to 15
    int32_t second_binding_set_index;  // 82520: shown by the start-game menu in overall style 3
    uint8_t ghost_piece;             // 82524
    // 82525: the binding set of each player of a game of two or three, plus 1 (0: the player's
    // default); apart from the single-player indices above (settings/Player_Layouts.h)
    uint8_t multi_player_layouts[3];
    uint32_t rotation_system;        // 82528: 0 flat side down, 1 flat side up
    Auto_Repeat_Slot auto_repeat[6]; // 82532: left, right, fore, back, up, down
    int32_t players_times_ten;       // 82580: written by the player-count menu; not read
    int32_t unread_82584[2];         // 1, 1
    uint8_t unread_82592;            // 1
    uint8_t reserved_82593[3];
    float unread_82596;              // 15.0
    float unread_82600;              // 0
    char sound_device[128];          // 82604: OpenAL device; "" or "default" = the default device
    int32_t unread_82732;            // 1024
    uint8_t gravity_gun_rotation;    // 82736: tested when a piece held by the gravity gun turns
    uint8_t unread_82737[3];         // 1, 1, 1
    float music_volume;              // 82740: 0 to 1
    float effects_volume;            // 82744: 0 to 1
    char music_archive[255];         // 82748
    char playlist[255];              // 83003: XML playlist on disk, used first when it exists
    uint8_t unread_83258;            // 1
    uint8_t preview_sound;           // 83259: sound effects in the piece preview
    uint8_t preview_voice;           // 83260: voices in the piece preview
    uint8_t reserved_83261[3];
    Sound_Event sounds[sound_event_count]; // 83264: entry i plays sound event i
    uint8_t draw_billboards;         // 95696
    uint8_t full_screen;             // 95697
    uint8_t reserved_95698[2];
    int32_t antialiasing;            // 95700: full-screen anti-aliasing samples, 0 to 16
    int32_t effect_detail;           // 95704: 10, 20 or 30 by preset
    int32_t guide_lines;             // 95708: 0 none, 1 one, 2 grid
    uint8_t smooth_movement;         // 95712: 0 moves instantly
    uint8_t draw_previews;           // 95713
    uint8_t draw_second_preview;     // 95714: one player only
    uint8_t unread_95715;            // 1
    uint8_t draw_well_walls;         // 95716
    uint8_t skybox;                  // 95717
    uint8_t reserved_95718[2];
    int32_t block_style;             // 95720: 3 = one joined mesh per piece
    uint8_t unread_95724;            // 1
    uint8_t reserved_95725[3];
    int32_t unread_95728;            // 2 (set by the presets)
    uint8_t textures;                // 95732
    uint8_t active_piece_border;     // 95733
    uint8_t reserved_95734[2];
    float bevel;                     // 95736: bevel size of the cubes, 0 to 1
    int32_t sphere_detail;           // 95740: slices of the sphere block style
    int32_t screen_width;            // 95744: 0 = chosen by the window
    int32_t screen_height;           // 95748: 0 = chosen by the window
    uint8_t mipmaps;                 // 95752: mipmapped world textures
    uint8_t unread_95753;            // 0 (set by the presets)
    uint8_t reserved_95754[2];
    int32_t reflection_mode;         // 95756: 2 = environment reflections with cube maps
    float light0_ambient[4];         // 95760: RGBA
    float light0_specular[4];        // 95776
    float light0_diffuse[4];         // 95792
    float material_ambient[4];       // 95808: front and back
    float material_specular[4];      // 95824
    float material_diffuse[4];       // 95840
    float material_shininess;        // 95856
    uint8_t unread_95860;            // 1 (set by the presets)
    uint8_t back_face_culling;       // 95861
    uint8_t motion_blur;             // 95862
    uint8_t billboards;              // 95863: spawned by drops and clears
    uint8_t reserved_95864[4];

    // A cleared record (reserved bytes and run-time fields 0) with every default set.
    Player_Profile();

    // The defaults of every field, sound table included (its buffers are left alone).
    void set_defaults();
    // The same, but the machine's settings (copy_machine_settings) stay as they are: a slot that
    // becomes a player's profile keeps what the settings window stored in it before.
    void set_defaults_keeping_machine_settings();

    // Brings every loaded value into the range that the setup windows and the game allow,
    // forces a zero at the end of every text and clears the run-time fields (sound buffers,
    // auto-repeat slots, axis latches). Returns the number of values changed.
    int bring_into_range();

    Game_Profile& current_game_profile() { return game_profiles[current_game_profile_index]; }
    const Game_Profile& current_game_profile() const { return game_profiles[current_game_profile_index]; }
    Binding_Set& current_binding_set() { return binding_sets[current_binding_set_index]; }
    const Binding_Set& current_binding_set() const { return binding_sets[current_binding_set_index]; }
};

// Copies the settings of the machine rather than of its player, those of the settings window
// ("Game Settings"): console, sleep, performance preset, full screen, anti-aliasing, screen size
// and sound device.
void copy_machine_settings(const Player_Profile& from, Player_Profile& to);

// Stamps the creation: clock reading, seconds since 2008 (with a progress line), volume serial,
// then year, month, day, hour and minute of the local time. The clocks are the program's own
// unless others are handed in (tests).
void stamp_profile_creation(Player_Profile& profile, const platform::Clocks& clocks = platform::Clocks());

// Seconds from 1 January 2008 00:00:00 local time to the clocks' now; 0 when the time cannot be
// had.
double seconds_since_2008(const platform::Clocks& clocks = platform::Clocks());

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the settings file is little-endian");
static_assert(sizeof(Profile_Colors) == 208, "colour table");
static_assert(sizeof(Profile_online) == 50725, "Profile_online is 50,725 bytes");
static_assert(offsetof(Profile_online, version) == 0 && offsetof(Profile_online, creation_date) == 4 && offsetof(Profile_online, creation_seconds) == 24 &&
                  offsetof(Profile_online, creation_clock) == 28 && offsetof(Profile_online, volume_serial) == 32 &&
                  offsetof(Profile_online, avatar_jpeg_size) == 36 && offsetof(Profile_online, country) == 40 &&
                  offsetof(Profile_online, name) == 43 && offsetof(Profile_online, email) == 59 &&
                  offsetof(Profile_online, picture_link) == 210 && offsetof(Profile_online, website) == 361 &&
                  offsetof(Profile_online, greetings) == 512 && offsetof(Profile_online, password_md5) == 1536 &&
                  offsetof(Profile_online, avatar_present) == 1569 && offsetof(Profile_online, avatar) == 1573,
              "Profile_online offsets");
static_assert(sizeof(Player_Profile) == 95868, "Player_Profile is 95,868 bytes");
static_assert(offsetof(Player_Profile, show_console) == 50725 && offsetof(Player_Profile, sleep_ms) == 50728 &&
                  offsetof(Player_Profile, performance_preset) == 50732 && offsetof(Player_Profile, colors) == 50736 &&
                  offsetof(Player_Profile, unread_50944) == 50944 && offsetof(Player_Profile, gravity) == 50948 &&
                  offsetof(Player_Profile, game_profiles) == 50952 &&
                  offsetof(Player_Profile, current_game_profile_index) == 52104 &&
                  offsetof(Player_Profile, player_count) == 52108 && offsetof(Player_Profile, grab_mouse) == 52112 &&
                  offsetof(Player_Profile, binding_sets) == 52116,
              "Player_Profile offsets up to the binding sets");
static_assert(offsetof(Player_Profile, current_binding_set_index) == 82516 &&
                  offsetof(Player_Profile, second_binding_set_index) == 82520 &&
                  offsetof(Player_Profile, ghost_piece) == 82524 &&
                  offsetof(Player_Profile, multi_player_layouts) == 82525 &&
                  offsetof(Player_Profile, rotation_system) == 82528 &&
                  offsetof(Player_Profile, auto_repeat) == 82532 && offsetof(Player_Profile, players_times_ten) == 82580 &&
                  offsetof(Player_Profile, unread_82584) == 82584 && offsetof(Player_Profile, unread_82592) == 82592 &&
                  offsetof(Player_Profile, unread_82596) == 82596 && offsetof(Player_Profile, unread_82600) == 82600 &&
                  offsetof(Player_Profile, sound_device) == 82604 && offsetof(Player_Profile, unread_82732) == 82732 &&
                  offsetof(Player_Profile, gravity_gun_rotation) == 82736 && offsetof(Player_Profile, unread_82737) == 82737,
              "Player_Profile offsets up to the volumes");
static_assert(offsetof(Player_Profile, music_volume) == 82740 && offsetof(Player_Profile, effects_volume) == 82744 &&
                  offsetof(Player_Profile, music_archive) == 82748 && offsetof(Player_Profile, playlist) == 83003 &&
                  offsetof(Player_Profile, unread_83258) == 83258 && offsetof(Player_Profile, preview_sound) == 83259 &&
                  offsetof(Player_Profile, preview_voice) == 83260 && offsetof(Player_Profile, sounds) == 83264 &&
                  offsetof(Player_Profile, draw_billboards) == 95696 && offsetof(Player_Profile, full_screen) == 95697 &&
                  offsetof(Player_Profile, antialiasing) == 95700 && offsetof(Player_Profile, effect_detail) == 95704 &&
                  offsetof(Player_Profile, guide_lines) == 95708,
              "Player_Profile offsets up to the guide lines");
static_assert(offsetof(Player_Profile, smooth_movement) == 95712 && offsetof(Player_Profile, draw_previews) == 95713 &&
                  offsetof(Player_Profile, draw_second_preview) == 95714 && offsetof(Player_Profile, unread_95715) == 95715 &&
                  offsetof(Player_Profile, draw_well_walls) == 95716 && offsetof(Player_Profile, skybox) == 95717 &&
                  offsetof(Player_Profile, block_style) == 95720 && offsetof(Player_Profile, unread_95724) == 95724 &&
                  offsetof(Player_Profile, unread_95728) == 95728 && offsetof(Player_Profile, textures) == 95732 &&
                  offsetof(Player_Profile, active_piece_border) == 95733 && offsetof(Player_Profile, bevel) == 95736 &&
                  offsetof(Player_Profile, sphere_detail) == 95740 && offsetof(Player_Profile, screen_width) == 95744 &&
                  offsetof(Player_Profile, screen_height) == 95748 && offsetof(Player_Profile, mipmaps) == 95752 &&
                  offsetof(Player_Profile, unread_95753) == 95753 && offsetof(Player_Profile, reflection_mode) == 95756,
              "Player_Profile display offsets");
static_assert(offsetof(Player_Profile, light0_ambient) == 95760 && offsetof(Player_Profile, light0_specular) == 95776 &&
                  offsetof(Player_Profile, light0_diffuse) == 95792 && offsetof(Player_Profile, material_ambient) == 95808 &&
                  offsetof(Player_Profile, material_specular) == 95824 && offsetof(Player_Profile, material_diffuse) == 95840 &&
                  offsetof(Player_Profile, material_shininess) == 95856 && offsetof(Player_Profile, unread_95860) == 95860 &&
                  offsetof(Player_Profile, back_face_culling) == 95861 && offsetof(Player_Profile, motion_blur) == 95862 &&
                  offsetof(Player_Profile, billboards) == 95863 && offsetof(Player_Profile, reserved_95864) == 95864,
              "Player_Profile lighting offsets");
