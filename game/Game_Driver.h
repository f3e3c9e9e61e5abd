#pragma once
// Game_Driver: the running game. It starts games (the demonstration behind the menus and the
// player's games), runs one fixed logic step of 0.02 s at a time (game_step), keeps the pause
// and the game time, and handles the end of a game: end sounds and fireworks, the settling of
// the well, the replay files and the highscore entry.
//
// States: running -> (paused -> running)* -> over (the well is full, or the goal is met) ->
// handled (the well has settled: a demonstration restarts, a player's result is handed on).
// A game stays over until the next start.
//
// The driver owns the game's generator: every draw of its games comes from it, and each game
// reseeds it with its own seed. It reads no clock: the time (milliseconds of a monotonic clock)
// is handed in with the step and with every start, pause and resume. So the window hands in the
// real clock and a seed taken at start-up, and a test its own seed and time.

#include <cstdint>
#include <vector>

#include <SDL_events.h>

#include "settings/Profiles_And_Settings.h"
#include "game/Computer_Player.h"
#include "game/Playfield_Control.h"
#include "game/Playfield.h"
#include "input/InputEvent.h"
#include "base/Random.h"

class Game_Events;
class Game_Files;
class Player_Input;

class Game_Driver {
public:
    InputEvent last_input_event;   // the last key press seen by the pause handling
    uint8_t result_pending = 0;    // a player's game runs, or has ended and is not yet handled
    uint8_t highscore_entry = 0;   // the finished game earns an entry (also: end sounds played)
    uint8_t demonstration = 0;     // the computer players' game behind the menus
    uint32_t start_clock = 0;      // clock at the game's start, moved forward by every pause
    uint32_t pause_start = 0;      // clock when the current pause began
    uint8_t paused = 0;
    // When set (1 to 10,000), the next game start uses this seed instead of drawing one, and
    // clears it: replays and the headless runner start games from a known seed.
    int32_t next_seed = 0;
    // One per player of the running game; they steer the pieces of a demonstration game.
    std::vector<Computer_Player> computer_players;
    // The game's generator. Declared before the playfield, which draws from it.
    Random_Generator random;
    Playfield field{random};
    // The stored results that the live rank counts among (the window's list of the running
    // variant); null: the rank is not kept.
    const std::vector<Score_Record>* ranked_among = nullptr;
    // The joysticks open now (the first devices): a player's set that needs another cannot be
    // played, and the start parts it.
    int open_joysticks = 0;

    // Seeds the generator with random_seed and starts a game of the current game profile at
    // once (init_new_game) at the time now_ms. Events and files may be null: sounds and the
    // like go nowhere, files into the working directory.
    Game_Driver(Profiles_And_Settings& settings, Game_Events* events, Game_Files* files, uint32_t random_seed,
                uint32_t now_ms);
    Game_Driver(const Game_Driver&) = delete;
    Game_Driver& operator=(const Game_Driver&) = delete;

    // Where recorded input events go for the players' pieces: the player control unless
    // another input is given; null: recorded only.
    void set_player_input(Player_Input* input) { player_input_ = input; }

    // A fresh game of the current profile's rules with no result pending (the first game).
    void init_new_game(uint32_t now_ms);
    // Starts a game at the time now_ms: a demonstration (1) or a player's game (0), whose
    // players are first parted onto sets that can be played and share no key
    // (part_multi_player_layouts; a popup then names the sets). The window's own part (the
    // camera) follows through Game_Events::game_started.
    void start_game(uint8_t demo, uint32_t now_ms);
    // Starts a game of the current rules for the current players at the time now_ms.
    void start_game_from_menu(uint32_t now_ms);
    // Sizes the well, draws the seed and reseeds the game's generator, resets every counter
    // (the statistics at the time now_ms) and brings in the first pieces.
    void restart_arenas(int32_t depth, int32_t height, int32_t width, uint32_t now_ms);

    // One logic step at the time now_ms (clock milliseconds): the goal, the computer players,
    // the rules of the well and the game time, or the end of the game; then the effects and
    // particles age by the step, paused or not, and the live rank follows the record. This is
    // the whole of the game's tick: the window, the headless runner and the tests all run it,
    // so that a game runs the same in each.
    void game_step(uint32_t now_ms);
    // The rules of one step of the well at the time now_ms, in their fixed order.
    void update_game(uint32_t now_ms);

    // Records the event in the replay (unless its type is 0) and hands it to every player's
    // piece (not in the mouse-only style).
    void record_and_dispatch_event(const SDL_Event& event);

    // The game stops at the time now_ms; resume moves the game's start past the paused time.
    void pause(uint32_t now_ms);
    void resume(uint32_t now_ms);
    // A box held the window (and the game) for held_ms: that time does not count in the
    // game's time, as a pause's does not.
    void hold(uint32_t held_ms);
    // Ends the running game as a full well does (the menus' "stop"), paused or not (it is
    // paused no more); the step then handles its end.
    void stop_game();
    // Frees the playfield's lists (with its log line).
    void release();

    // The number of players of the running game (1 to 3).
    uint32_t players() const { return players_; }
    Profiles_And_Settings& settings() { return settings_; }

private:
    // The game step without the ageing of the effects and the rank.
    void rules_step(uint32_t now_ms);
    Player_Profile& profile() { return settings_.current_profile(); }
    Game_Events& events() { return field.events(); }

    Profiles_And_Settings& settings_;
    Player_Control_Input control_input_;
    Player_Input* player_input_ = &control_input_;
    uint32_t players_ = 1;
};
