#pragma once
// Playfield: the one object of a running game: the well grid, the pieces of every player, the
// landed pieces and the values that the mechanics share (environment, clear accounting, hard
// landings). This file holds the grid maintenance, the passable rule above the well, gravity,
// the per-step movement, climbing, the gravity gun's search and the environments.
//
// Every random draw of the game comes from the generator that the playfield is given (the game
// driver's own), in a fixed order, so that a game is fixed by its seed, rules and input.
//
// Pointer stability: the grid points into the pieces, so landed and pending pieces live in
// lists and player pieces in a deque; appending never moves a piece that the grid points to.
// Erasing a piece, or dropping its dead cubes, leaves the grid stale until rebuild_grid().

#include <cstdint>
#include <deque>
#include <list>
#include <vector>

#include "input/Binding_Set.h"
#include "settings/Game_Profile.h"
#include "settings/Player_Profile.h"
#include "base/Vec3.h"
#include "game/Cell_Cache.h"
#include "game/Game_Effects.h"
#include "game/Game_Events.h"
#include "game/Game_Files.h"
#include "game/Game_Stats.h"
#include "game/Logic_Step.h"
#include "game/Playfield_Mouse.h"
#include "game/Piece.h"
#include "game/Piece_Base.h"
#include "game/Piece_Queue.h"
#include "game/Playfield_Control.h"
#include "game/Replay.h"
#include "game/Well_Grid.h"
#include "base/Random.h"

struct Letter_Font;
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
    // Each player's own profile, whose switches (the landing preview) are that player's: the
    // current profile with one player, the profile in slot i for player i with several; null:
    // the profile the drawing is given.
    const Player_Profile* player_profiles[max_players] = {};
    // Profile switches read by the motion (see use_profile_switches).
    uint8_t rotation_animation = 1; // 0: display angles jump to their targets
    uint8_t billboards = 0;         // hard drops leave a trail

    // Empty grid, zero counters, empty lists; the game's draws come from `random`, which must
    // outlive the playfield.
    explicit Playfield(Random_Generator& random);
    Playfield(const Playfield&) = delete;
    Playfield& operator=(const Playfield&) = delete;

    // Frees the grid and the piece lists and logs "\nplayfield-tiles free'd.".
    void release();

    // Sizes the grid and the cell cache for a new game (every cell empty).
    void resize_well(int32_t width, int32_t height, int32_t depth);
    // Copies the profile switches the game reads (smooth movement, billboards, the sound of
    // turning a piece held by the gravity gun).
    void use_profile_switches(const Player_Profile& profile);

    // Sounds and effects go here; null (the default) sends them nowhere.
    void set_events(Game_Events* events) { events_ = events; }
    Game_Events& events() { return events_ ? *events_ : null_events_; }
    // The generator every draw of the game comes from. Not reachable from a const playfield:
    // what only reads the game (the drawing) cannot shift its draws.
    Random_Generator& random() { return random_; }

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

    // Phases of the rules of one step, which the game driver's update_game runs in order among
    // the others (fixtures that run a slice of the step call them too).
    // 1. to 3.: every acceleration cleared, the environment, gravity on the players' pieces.
    void pull_pieces();
    // 4.: each player's piece, followed by its preview.
    void step_player_pieces();
    // 5.: the landed pieces fall (classic gravity holds them where they are); settled is set
    // when every one of them is at rest.
    void fall_landed_pieces();
    // 17. and 18.: broken pieces split into their parts (cascades), dead cubes go, the grid and
    // the cell cache follow.
    void tidy_after_step();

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

    // Player control (Playfield_Control.cpp).
    Player_Control controls[max_players]; // one per player: auto-repeat slots, latches, held keys
    uint8_t axis_held = 0;                // 1 after a joystick-axis press, 0 once it is centred
    uint8_t gun_turn_sound = 0;           // the profile's switch: turning a gun-held piece sounds

    // The control state of a piece's owner (player 0's for an owner out of range).
    Player_Control& control(uint32_t owner);
    // Every player's control state and the mouse play as at the start of a game: nothing held
    // in one game acts in the next.
    void reset_player_controls();
    // The lock delay of a player's pieces: the environment's cap or the player's own lock
    // delay, whichever is smaller.
    float player_lock_delay(uint32_t owner) const;
    // One logic step of a player's piece: auto push, the gravity gun's pull, the movement step,
    // the lock timer, auto-repeat and the single-button timer.
    void update_player_piece(uint32_t player);
    // A new piece of a player whose keys are still held turns, starts repeating or slides at once.
    void apply_held_inputs(Piece& piece);
    // Once per step after update_player_piece: the queue's preview position follows its next
    // piece, the player's preview glide settles once the piece is inside the well; in the letter
    // mode the end of the message ends the game.
    void update_preview(uint32_t player);
    int32_t game_mode = 0; // the index of the game profile (the mode) of this game

    // Mouse play (Playfield_Mouse.cpp).
    Mouse_Play mouse_play;
    // Keeps a mouse event (motion, button) of the running game for the next frame's mouse play.
    void queue_mouse_event(const SDL_Event& event);
    // Once per drawn frame: plays every queued event with the mouse (landed pieces in the
    // mouse-only style, player 0's piece in the others) and fills the marker to draw.
    void handle_mouse_drag(const Mouse_Ray_Source& rays, Mouse_Marker& marker);
    // The landed piece with a cube in the cell (column, row) of layer 0; null when none.
    Piece_Base* landed_piece_at(int32_t column, int32_t row);
    // Whether the pointer is one of the landed pieces now.
    bool is_landed_piece(const Piece_Base* piece) const;

    // ---- Piece queues and spawning (Playfield_Spawning.cpp) --------------------------------
    std::vector<Piece_Queue> piece_queues;   // one per player, entry i for player i
    // The letter pieces' font; null (no font) gives letters without cubes.
    const Letter_Font* letter_font = nullptr;
    int32_t letter_position = 0;  // the next character of the letter message
    // Set when a spawn failed: the next piece did not fit, or a piece came to rest with a cube
    // outside the grid (the well overflowed); or when the game was stopped (stop_game of the
    // game driver). The game is over.
    uint8_t topped_out = 0;

    // A new game: empties the queues, starts the letter message again and zeroes topped_out,
    // the last clear position, the effect style and the settle timer.
    void reset_pieces_and_clears();
    // Builds the player's queue for this game's rules; queues are added in player order.
    Piece_Queue& add_piece_queue(int32_t player, uint32_t rotation_system);
    // The piece in the player's slot (a locked piece) goes to the landed pieces; then the next
    // piece of the player's queue enters the well at the top (sliding sideways when needed).
    // False when the well is full: the locked piece stands out of the grid or the new piece
    // fits nowhere. topped_out is then set and the slot is left without cubes.
    bool spawn_piece(int32_t player);
    // The voice (and preview sound) of a piece entering the well, as the profile enables them.
    void play_piece_sounds(const Piece& piece);
    // The mouse style's start: up to 10 of player 0's pieces dropped at random places (at most
    // 40 tries), each starting below row_limit.
    void prefill_random(int32_t row_limit);
    // The profile's switches that play_piece_sounds reads (see use_profile_switches).
    uint8_t play_preview_sounds = 1;
    uint8_t play_preview_voices = 0;

    // ---- Clear detection (Playfield_Clears.cpp) -------------------------------------------
    // Clears mark their cubes (clearing, with the clear duration) and leave the removal to the
    // movement step and drop_cleared_cubes. They count in the clear accounting above.
    Vec3 last_clear_position;     // where the last full line or plane was (the score popup)
    int32_t effect_style = 0;     // 0, 1 or 2: the particles of bursts; redrawn by the detectors

    // The seconds a cleared cube takes to vanish (player 0's binding set).
    float clear_duration() const;
    // Draws a new effect style (one draw from the game's generator).
    void redraw_effect_style();
    // A new clear effect of a random class (one draw) that starts after start_delay seconds;
    // the blocks added next join it.
    void start_clear_effect(float start_delay);
    // A cleared cube (as it was before the clear marked it) joins the current clear effect at
    // its position in the well.
    void add_clear_block(const Cube& cube, const Vec3& position);
    // Particles for one cube: kind 0 a burst, 1 a ring, anything else sparkles; in the colour
    // of the colour-table entry.
    void cube_particles(int32_t kind, uint32_t color, const Vec3& position);
    // Full rows of layer 0 whose cubes all count for lines.
    bool clear_full_lines();
    // Full layers (the 3D style, where the up axis is z).
    bool clear_full_planes();
    // Runs of at least the profile's stride length of one colour, along a row, a column or a
    // diagonal of layer 0.
    bool clear_color_strides();
    // True when the n cells from (x, y) in steps of (dx, dy) lie in the well, are solid and hold
    // cubes of the colour.
    bool stride_run_matches(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t n, uint32_t color) const;
    // Landed pieces at rest that touch a piece of their colour absorb it (never beyond 64
    // cubes); a piece that reaches the profile's fuse size, or spans the well's width, clears.
    bool fuse_pieces();
    // A w x h rectangle of layer 0 at (x, y) whose cells are all solid and whose pieces lie
    // wholly inside it becomes one piece of the colour (10, 11 or 12); with clear set its cubes
    // are cleared. A rectangle that is already one such square piece is not found again.
    bool find_squares(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color, bool clear);
    // The mouse style's click: the group of solid cubes of one colour joined through sides
    // around (x, y) in layer 0 clears when it holds at least min_size cubes.
    bool clear_group_at(int32_t x, int32_t y, int32_t min_size);
    // The clear sound, rising in pitch with the clears already pending, and the voice of 3 or
    // more lines.
    void play_clear_sound(int32_t n);
    // The sound of this step's hard landings; the counter goes back to 0.
    void play_drop_sound();

    // ---- Cascades, settling and removal (Playfield_Cascades.cpp) --------------------------
    float settle_timer = 0.0f;    // seconds to the next explosion after the game has ended

    // Drops the dead cubes of every landed piece and erases the pieces left without cubes.
    // The grid is stale until rebuild_grid().
    void drop_cleared_cubes();
    // Splits every changed landed piece whose cubes no longer hang together; the parts go to
    // the pending pieces. True when a piece was split.
    bool split_broken_pieces();
    // The pending pieces join the landed pieces and the grid.
    void merge_pending_pieces();
    // The classic gravity: every solid cube of layer 0 drops by the number of empty rows below.
    void collapse_empty_rows();
    // After the end of a game, once per step: the landed pieces fall and settle, and one of
    // them explodes every 0.1 s. False when no landed piece is left.
    bool settle_step();
    // Hands every cube of the piece to a clear effect with a burst and lets it die.
    void explode_piece(Piece_Base& piece);

    // -----------------------------------------------------------------------------------------
    // The game's course: level, settling, the end, the replay, scoring and effects.

    float level = 0.0f;          // pieces that entered the well (the start level before the first)
    int32_t mouse_counter = 0;   // mouse style: pending clears + 1 when scored, counted down per step
    uint8_t settled = 0;         // no landed piece moves any more
    float step_length = frame_time; // seconds per logic step
    Replay replay;               // seed, rules and input events of this game
    Game_Stats stats;            // the live score record and the displayed score
    Game_Effects effects;        // running block effects and particles
    std::shared_ptr<SPECIAL_EFFECT_BASE> clear_effect; // the effect that cleared cubes join

    // The game's files go here; null (the default) writes them into the working directory.
    void set_files(Game_Files* files) { files_ = files; }
    Game_Files& files() { return files_ ? *files_ : working_directory_; }

    // Brings the player's next piece into the well at the time now_ms (clock milliseconds, for
    // the piece rate): the level rises by one. When it does not fit the game ends (end_game).
    // True when the piece entered.
    bool spawn_next_or_end(uint32_t player, uint32_t now_ms);
    // The well is full: the record's level integer is set, the game is over (topped_out) and
    // the replay saved.
    void end_game();

    // Scores the pending clears: their cubes times their number, the clear statistics, the
    // voices, popup and coin sound; the clear accounting is emptied.
    void score_clear();
    // Finds and scores squares of one colour in the front layer (4x4, 4x8, 8x4, 8x8).
    void score_squares();

private:
    // One event (or none) of a frame's mouse play.
    void mouse_step(const SDL_Event* event, const Mouse_Ray_Source& rays, Mouse_Marker& marker);
    // The hold of the player's piece by the mouse in the styles with a player's piece.
    void mouse_holds_player_piece(const SDL_Event* event, Piece& piece, int32_t column, int32_t row);

    Random_Generator& random_;
    Game_Events* events_ = nullptr;
    Null_Game_Events null_events_;
    Game_Files* files_ = nullptr;
    Directory_Files working_directory_;
};
