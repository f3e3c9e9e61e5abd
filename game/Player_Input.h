#pragma once
// Player_Input: where the game hands each recorded input event for a player's piece. The player
// control implements it (key presses and releases, auto-repeat slots, drops, rotations); tests
// put scripted players in its place.

#include <cstdint>

#include <SDL_events.h>

class Playfield;

class Player_Input {
public:
    virtual ~Player_Input() = default;

    // One input event for the piece of player `player`, after it was recorded in the replay.
    virtual void dispatch_player_event(Playfield& field, uint32_t player, const SDL_Event& event) = 0;
};
