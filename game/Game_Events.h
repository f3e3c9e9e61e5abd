#pragma once
// Game_Events: everything the game sends out (sounds, effects) goes through this one narrow
// interface, so the game stays headless. The application connects it to the sound engine and
// the effects; tests put a recorder in its place.

#include <cstdint>
#include <string>

#include "base/Vec3.h"

class Piece_Base;
struct Game_Profile_Key;
struct Score_Record;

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
    // A hard drop left a falling trail from `from` to where the piece came to rest (the game has
    // spawned its particles already). Only a notice: nothing needs to act on it.
    virtual void drop_trail(const Vec3& /*from*/, const Piece_Base& /*piece*/) {}

    // A popup text drifting by `drift` (window units per second) for `size` seconds, shown at
    // the well point `where`, or at the top of the screen when `where` is null.
    virtual void show_popup(const std::string& /*text*/, const Vec3& /*drift*/, const Vec3* /*where*/,
                            float /*size*/)
    {
    }
    // Plays a music file of the data archive in place of the current song.
    virtual void play_music(const std::string& /*archive_name*/) {}
    // A game started (demonstration 1: the computer players' game behind the menus). The
    // window sets its camera to the game profile's view.
    virtual void game_started(uint8_t /*demonstration*/) {}
    // The keyboard's auto-repeat (SDL's key repeat); 0, 0 switches it off.
    virtual void set_key_repeat(int /*delay_ms*/, int /*interval_ms*/) {}
    // Grabs or releases the mouse and keyboard.
    virtual void grab_input(uint8_t /*on*/) {}
    // Shows the menus (a player's game has ended).
    virtual void show_menus() {}
    // The finished game earned a place in the highscore table: open the highscore menu for it.
    virtual void push_highscore(const Score_Record& /*record*/) {}
    // A new game of these rules started: the highscore table shows their list.
    virtual void select_highscore_variant(const Game_Profile_Key& /*key*/) {}
};

// Sends nothing anywhere: the events of a playfield that nobody listens to.
class Null_Game_Events : public Game_Events {
public:
    void play_sound(const Sound_Request&) override {}
};
