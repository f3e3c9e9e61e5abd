#pragma once
// Game_Profile: the 96-byte rules of one way to play (well size, goal, piece set, gravity,
// colour rules, camera). Its first 56 bytes, the Game_Profile_Key, identify the rules of a
// score: highscores are stored, shown, uploaded and fetched per key. Stored in the settings file
// (12 per player profile) and in score records, so the layouts are fixed.

#include <cstddef>
#include <cstdint>

// Indices of the game modes (the twelve game profiles of a player profile, the mode list of
// the option tables).
constexpr int game_mode_count = 12;

// Words 0 to 13 of a Game_Profile, with the same names.
struct Game_Profile_Key {
    int32_t width;          // 0: well width in cells
    int32_t height;         // 4: well height in cells
    int32_t depth;          // 8: well depth in cells
    int32_t overall_style;  // 12: 0 normal, 1 fuse, 2 touch (mouse), 3 3D
    int32_t goal;           // 16: index into the goal list
    int32_t gravity_style;  // 20: 0 cascade, 1 classic
    int32_t environment;    // 24: index into the environment list (0 Floater ... 6 Flow Mode)
    int32_t piece_set;      // 28: index into the piece-set list
    int32_t start_level;    // 32
    int32_t colors;         // 36: number of piece colours (colour table entries 1 to colors)
    int32_t delete_lines;   // 40: delete full lines, 0 or 1
    int32_t stride_length;  // 44: colour stride length; 0 = no colour strides
    int32_t fuse_size;      // 48: fuse size; 0 = no fusing
    int32_t square_bonus;   // 52: square bonus setting
};

struct Game_Profile {
    // Words 0 to 13: the key, field for field as in Game_Profile_Key.
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t overall_style;
    int32_t goal;
    int32_t gravity_style;
    int32_t environment;
    int32_t piece_set;
    int32_t start_level;
    int32_t colors;
    int32_t delete_lines;
    int32_t stride_length;
    int32_t fuse_size;
    int32_t square_bonus;
    int32_t push_limit;           // 56: the game uses the smaller of this and the binding set's
    float gravity_direction[3];   // 60: x, y, z
    float camera_position[3];     // 72
    float camera_angles[3];       // 84: degrees

    // The rules of game mode `mode` (0 to 11; other indices get the common start values).
    void set_defaults(int mode);
    // The first 56 bytes.
    Game_Profile_Key key() const;
    // Brings every field into the range that the setup windows and the game allow; a field
    // outside it takes its value from the defaults of `mode`. Returns the number of fields changed.
    int bring_into_range(int mode);
};

// True when the first 56 bytes (the keys) of the two profiles are equal word by word.
bool game_profile_equal(const Game_Profile& a, const Game_Profile& b);

static_assert(sizeof(Game_Profile_Key) == 56, "Game_Profile_Key is 56 bytes");
static_assert(sizeof(Game_Profile) == 96, "Game_Profile is 96 bytes");
// The key's words lie where the game profile's do.
static_assert(offsetof(Game_Profile, width) == 0 && offsetof(Game_Profile_Key, width) == 0, "word 0");
static_assert(offsetof(Game_Profile, height) == 4 && offsetof(Game_Profile_Key, height) == 4, "word 1");
static_assert(offsetof(Game_Profile, depth) == 8 && offsetof(Game_Profile_Key, depth) == 8, "word 2");
static_assert(offsetof(Game_Profile, overall_style) == 12 && offsetof(Game_Profile_Key, overall_style) == 12, "word 3");
static_assert(offsetof(Game_Profile, goal) == 16 && offsetof(Game_Profile_Key, goal) == 16, "word 4");
static_assert(offsetof(Game_Profile, gravity_style) == 20 && offsetof(Game_Profile_Key, gravity_style) == 20, "word 5");
static_assert(offsetof(Game_Profile, environment) == 24 && offsetof(Game_Profile_Key, environment) == 24, "word 6");
static_assert(offsetof(Game_Profile, piece_set) == 28 && offsetof(Game_Profile_Key, piece_set) == 28, "word 7");
static_assert(offsetof(Game_Profile, start_level) == 32 && offsetof(Game_Profile_Key, start_level) == 32, "word 8");
static_assert(offsetof(Game_Profile, colors) == 36 && offsetof(Game_Profile_Key, colors) == 36, "word 9");
static_assert(offsetof(Game_Profile, delete_lines) == 40 && offsetof(Game_Profile_Key, delete_lines) == 40, "word 10");
static_assert(offsetof(Game_Profile, stride_length) == 44 && offsetof(Game_Profile_Key, stride_length) == 44, "word 11");
static_assert(offsetof(Game_Profile, fuse_size) == 48 && offsetof(Game_Profile_Key, fuse_size) == 48, "word 12");
static_assert(offsetof(Game_Profile, square_bonus) == 52 && offsetof(Game_Profile_Key, square_bonus) == 52, "word 13");
static_assert(offsetof(Game_Profile, push_limit) == 56 && offsetof(Game_Profile, gravity_direction) == 60 &&
                  offsetof(Game_Profile, camera_position) == 72 && offsetof(Game_Profile, camera_angles) == 84,
              "Game_Profile tail offsets");
