#pragma once
// Menu_Host: what the menus ask of the window around them: starting, resuming and stopping
// games, quitting, the setup windows and the name box, and (as the Input_Mode the Gui switches
// when it shows and hides) key repeat and the input grab. The menus command the game only
// through it. The WORLD answers; tests record the calls.

#include <functional>
#include <string>

#include "input/Input_Mode.h"

class Menu_Host : public Input_Mode {
public:
    // A player's game (demo false) or the demonstration game behind the menus (demo true).
    virtual void start_game(bool demo) = 0;
    // The player's game paused behind the menus runs on (its clock moved past the pause, the
    // input grabbed as the profile asks).
    virtual void resume_game() = 0;
    // The running player's game ends as a top-out does; the game then handles its end.
    virtual void stop_game() = 0;
    // A player's game is running, paused or its end not yet handled.
    virtual bool game_pending() const = 0;
    // The joysticks open now: the first devices, whose bindings a player can play with.
    virtual int open_joysticks() const { return 0; }
    // The main loop ends after the current pass.
    virtual void quit() = 0;
    // The settings window ("Setup" of the profile menu) and the profile editor ("Edit Profile").
    virtual void show_settings_window() = 0;
    virtual void show_setup_window() = 0;
    virtual void hide_setup_window() = 0;
    // The modal text box; "ok" or Return hands the text to the callback, "cancel" does nothing.
    virtual void ask_text(const std::string& prompt, std::function<void(const std::string&)> callback) = 0;
};
