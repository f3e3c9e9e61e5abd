#pragma once
// Game_Input: the game's side of the input of a running player's game. Every SDL event that the
// window's event handler passes on goes to handle_player_game_event, which owns pausing (Escape and
// the pause binding), records and dispatches the events of a running game, and keeps the mouse
// events for the frame's mouse play.

#include <cstdint>

#include <SDL_events.h>

class Game_Driver;
class Mouse_Ray_Source;
struct Mouse_Marker;

// What handle_player_game_event did with the event.
enum Escape_Result : int {
    escape_none = 0,
    escape_paused = 1,  // Escape paused the game: the caller shows the menus (with the running
                        // game's items of the start-game menu) and switches key repeat on
    escape_resumed = 2, // Escape or the pause binding resumed the game
    escape_pause_toggled = 3, // the pause binding paused the game (no menus)
};

// The first receiver of an SDL event while a player's game runs (result pending); other events
// are left alone. A key press is kept as the driver's last input event; Escape pauses (or
// resumes) the game, the pause binding of player 0's set or the Pause key toggles the pause.
// While the game runs the event is recorded in the replay, dispatched to the players and, when
// it is a mouse event, kept for the mouse play. While it is paused only releases (key up,
// button up, an axis back to the centre) get through, so that no key stays held after resuming;
// presses are dropped. now_ms is the time of the event (clock milliseconds): a pause starts or
// ends then.
Escape_Result handle_player_game_event(Game_Driver& driver, const SDL_Event& event, uint32_t now_ms);

// Once per drawn frame while no demonstration game runs: the mouse play of the playfield
// (Playfield::handle_mouse_drag). While the game is paused, or no player's game runs, nothing
// is played and the marker is empty.
void play_mouse(Game_Driver& driver, const Mouse_Ray_Source& rays, Mouse_Marker& marker);
