#pragma once
// Game_Events: everything the game sends out (sounds, effects) goes through this one narrow
// interface, so the game stays headless. The application connects it to the sound engine and
// the effects; tests put a recorder in its place.

#include <cstdint>
#include <string>

#include "app/Vec3.h"

struct Cube;
class Piece_Base;

// Entries of the profile's sound table, by what the game plays them for.
enum Game_Sound : int32_t {
    sound_move = 0,
    sound_move_repeat = 1,
    sound_blocked = 2,
    sound_jump_first = 3, // 3 to 6: the jumps of a climb, one more per climb
    sound_lock = 7,
    sound_rotate = 8,
    sound_initial_rotation = 9,
    sound_drop_first = 10, // 10 to 12: hard landings
    sound_lines_first = 13, // 13 to 16: one to four cleared lines
    sound_drop_speed = 17,  // the environment changed the drop speed
    sound_piece_name_first = 18, // 18 to 24: spoken four-cube piece names
    sound_color_delete = 25,
    sound_points = 26,
    sound_game_voice = 29,
    sound_game_over_success = 30,
    sound_game_over_failed = 31,
    sound_praise_first = 32, // 32 to 35
    sound_cheer = 37,
    sound_all_clear = 38,
};

// One sound to play: a profile entry, with optional changes for this one playing.
struct Sound_Request {
    int32_t entry = 0;
    // A negative value keeps the entry's own setting.
    float pitch = -1.0f;
    float gain = -1.0f;
    float delay = -1.0f;
    int32_t loops = -1;
    int32_t echoes = -1;

    Sound_Request(int32_t entry_ = 0) : entry(entry_) {}
};

class Game_Events {
public:
    virtual ~Game_Events() = default;

    // Plays an entry of the current profile's sound table.
    virtual void play_sound(const Sound_Request& sound) = 0;
    // A hard drop's falling trail from `from` to where the piece came to rest.
    virtual void drop_trail(const Vec3& from, const Piece_Base& piece) = 0;
    // The beam of the gravity gun from the carrying piece up to the piece it holds.
    virtual void gun_beam(const Piece_Base& /*carrier*/, const Piece_Base& /*held*/) {}
    // A timed text at a point of the well (centred coordinates, as the well is drawn), drifting
    // by `drift` window units per second for `duration` seconds.
    virtual void popup_at(const Vec3& /*point*/, const Vec3& /*drift*/, const std::string& /*text*/,
                          float /*duration*/) {}

    // A new clear effect that starts after start_delay seconds; the blocks added next join it.
    virtual void start_clear_effect(float start_delay) { (void)start_delay; }
    // A cleared cube (as it was before the clear marked it) joins the current clear effect at
    // its position in the well.
    virtual void add_clear_block(const Cube& cube, const Vec3& position)
    {
        (void)cube;
        (void)position;
    }
    // Particles for one cube: kind 0 a burst, 1 a ring, anything else sparkles; in the colour
    // of the colour-table entry.
    virtual void cube_particles(int32_t kind, uint32_t color, const Vec3& position)
    {
        (void)kind;
        (void)color;
        (void)position;
    }
};

// Sends nothing anywhere: the events of a playfield that nobody listens to.
class Null_Game_Events : public Game_Events {
public:
    void play_sound(const Sound_Request&) override {}
    void drop_trail(const Vec3&, const Piece_Base&) override {}
};
