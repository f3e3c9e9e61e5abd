#pragma once
// Playfield: the one object of a running game: the well grid, the pieces of every player, the
// landed pieces and the values that the mechanics share (environment, clear accounting, hard
// landings). This file holds the grid maintenance, the passable rule above the well, gravity,
// the per-step movement, climbing, the gravity gun's search and the environments.
//
// Pointer stability: the grid points into the pieces, so landed and pending pieces live in
// lists and player pieces in a deque; appending never moves a piece that the grid points to.
// Erasing a piece, or dropping its dead cubes, leaves the grid stale until rebuild_grid().

#include <cstdint>
#include <deque>
#include <list>

#include "app/Binding_Set.h"
#include "app/Game_Profile.h"
#include "app/Player_Profile.h"
#include "app/Vec3.h"
#include "game/Cell_Cache.h"
#include "game/Game_Effects.h"
#include "game/Game_Events.h"
#include "game/Game_Files.h"
#include "game/Game_Stats.h"
#include "game/Piece.h"
#include "game/Piece_Base.h"
#include "game/Replay.h"
#include "game/Well_Grid.h"

struct Player_Profile;

constexpr int max_players = 3;

// Environment indices of the game profile.
enum Environment : int32_t {
    environment_floater = 0,
    environment_moon = 1,
    environment_earth = 2,
    environment_cyclomaster = 3,
    environment_sun = 4,
    environment_black_hole = 5,
    environment_flow = 6,
};

// Overall styles of the game profile.
enum Overall_Style : int32_t {
    style_normal = 0,
    style_fuse = 1,
    style_mouse = 2,
    style_3d = 3,
};

class Playfield {
public:
    Well_Grid grid;

    // Written by the environment (apply_environment).
    float drop_speed = 0.0f;      // constant drop speed s; 0 = the player's piece accelerates
    float entry_delay_cap = 0.0f; // seconds
    float lock_delay_cap = 0.0f;  // seconds
    float last_drop_speed = 0.0f; // the drop speed for which the sound last played
    float gravity = 9.81f;        // g, the profile's gravity value that the environment rewrites

    // Clear accounting, written by the clear finders and emptied by the scoring.
    int32_t clear_points = 0;     // the cubes of the pending clears
    int32_t clear_cube_count = 0; // cubes to add to the score record's cube counter
    int32_t pending_clears = 0;   // clears found and not yet scored
    float settle_wait = 0.0f;     // seconds before found clears are scored
    uint8_t clear_found = 0;      // a clear happened in this step

    int32_t hard_landings = 0;    // hard drops of this step (the drop distance); read by the drop sound
    int32_t level_counter = 0;    // pieces that entered the well: the score record's level counter
    float piece_rate = 0.0f;      // smoothed pieces per minute (Flow Mode reads it)
    uint32_t grid_rebuilds = 0;   // raised by every rebuild_grid; read and reset by the game step

    std::list<Piece_Base> landed_pieces;
    std::list<Piece_Base> pending_pieces; // split off by cascades, not yet merged
    std::deque<Piece> player_pieces;      // one per player

    Cell_Cache cell_cache;

    // The rules of this game: a copy taken when the game starts, so that editing the profile
    // during a game cannot change the well under it.
    Game_Profile game_profile{};
    // Each player's binding set (timings, auto jump); null falls back to player 0's.
    const Binding_Set* binding_sets[max_players] = {};
    // Profile switches read by the motion (see use_profile_switches).
    uint8_t rotation_animation = 1; // 0: display angles jump to their targets
    uint8_t billboards = 0;         // hard drops leave a trail

    // Empty grid, zero counters, empty lists.
    Playfield();
    Playfield(const Playfield&) = delete;
    Playfield& operator=(const Playfield&) = delete;

    // Frees the grid and the piece lists and logs "\nplayfield-tiles free'd.".
    void release();

    // Sizes the grid and the cell cache for a new game (every cell empty).
    void resize_well(int32_t width, int32_t height, int32_t depth);
    // Copies the profile switches the motion reads (smooth movement, billboards).
    void use_profile_switches(const Player_Profile& profile);

    // Sounds and effects go here; null (the default) sends them nowhere.
    void set_events(Game_Events* events) { events_ = events; }
    Game_Events& events() { return events_ ? *events_ : null_events_; }

    // The binding set of a piece's owner.
    const Binding_Set& binding_set(uint32_t owner) const;
    // The game profile's gravity direction: the up axis.
    Vec3 up_axis() const;

    // Writes the piece's cubes into the grid (visit mark 0, cube, piece, solid flag). Cubes
    // outside the grid are skipped; true when every cube lay inside. Cells are overwritten
    // whatever they held: the collision tests keep pieces apart.
    bool place_piece(Piece_Base& piece);
    // Empties the cells of the piece's cubes that hold this piece.
    void remove_piece(const Piece_Base& piece);
    // The rule for a cell outside the grid: above the well (along the up axis) a piece may stand
    // out by up to the largest extent; below the floor and beyond the walls is wall.
    bool cell_passable_outside(int32_t x, int32_t y, int32_t z) const;
    // Every cell empty, then the landed pieces and the player pieces placed again.
    void rebuild_grid();
    // Appends a copy of the piece to the landed pieces and places it; returns the copy.
    Piece_Base& add_landed_piece(const Piece_Base& piece);

    // Gravity on a piece: with no constant drop speed the piece feels g along the up axis (the
    // movement step pulls it back down); its velocity becomes the constant drop speed.
    void apply_gravity(Piece_Base& piece);
    // One logic step of motion of one piece: clear timers, entry timer, gravity, the move in
    // sub-steps of at most one cell per axis, the landing, and the drawing's glide.
    void move_piece_step(Piece_Base& piece);
    // A blocked player move may climb: lifts the piece by climb counter + 1 cells.
    bool climb_step(Piece& piece, int climbs);
    // The piece held by the gravity gun: the first piece below the carrying piece's footprint.
    // It is returned unlanded and recentred; null when the carry flag is clear or none is found.
    Piece_Base* find_piece_below_footprint(Piece& piece);

    // The environment of the game profile: writes gravity, the drop speed and the two caps,
    // and plays the drop-speed sound when the drop speed changes.
    void apply_environment();

    // -----------------------------------------------------------------------------------------
    // The game's course: level, settling, the end, the replay, scoring and effects.

    float level = 0.0f;          // pieces that entered the well (the start level before the first)
    int32_t mouse_counter = 0;   // mouse style: pending clears + 1 when scored, counted down per step
    uint8_t settled = 0;         // no landed piece moves any more
    uint8_t game_over = 0;       // the well is full
    float step_length = 0.02f;   // seconds per logic step
    Replay replay;               // seed, rules and input events of this game
    Game_Stats stats;            // the live score record and the displayed score
    Game_Effects effects;        // running block effects and particles
    // The auto-repeat slots of each player: left, right, fore, back, up, down.
    Auto_Repeat_Slot auto_repeat[max_players][6] = {};

    // The game's files go here; null (the default) writes them into the working directory.
    void set_files(Game_Files* files) { files_ = files; }
    Game_Files& files() { return files_ ? *files_ : working_directory_; }

    // Brings the player's next piece into the well: the level rises by one. When it does not
    // fit the game ends (end_game). True when the piece entered.
    bool spawn_next_or_end(uint32_t player);
    // The well is full: the record's level integer is set, game over, and the replay saved.
    void end_game();

    // Scores the pending clears: their cubes times their number, the clear statistics, the
    // voices, popup and coin sound; the clear accounting is emptied.
    void score_clear();
    // Finds and scores squares of one colour in the front layer (4x4, 4x8, 8x4, 8x8).
    void score_squares();

    // One step of a player's piece: auto push, the gravity gun's pull, the movement step, the
    // lock timer and the auto-repeat moves.
    void update_player_piece(uint32_t player);

private:
    Game_Events* events_ = nullptr;
    Null_Game_Events null_events_;
    Game_Files* files_ = nullptr;
    Directory_Files working_directory_;
};
