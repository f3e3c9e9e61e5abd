#pragma once
// Menu_Host: what the menus ask of the window around them: starting games, quitting, the setup
// windows and the name box, and (as the Input_Mode the Gui switches when it shows and hides)
// key repeat and the input grab. The WORLD answers; tests record the calls.

#include <functional>
#include <string>

#include "input/Input_Mode.h"

class Menu_Host : public Input_Mode {
public:
    // A player's game (demo false) or the demonstration game behind the menus (demo true).
    virtual void start_game(bool demo) = 0;
    // The main loop ends after the current pass.
    virtual void quit() = 0;
    // The settings window ("Setup" of the profile menu) and the profile editor ("Edit Profile").
    virtual void show_settings_window() = 0;
    virtual void show_setup_window() = 0;
    virtual void hide_setup_window() = 0;
    // The modal text box; "ok" or Return hands the text to the callback, "cancel" does nothing.
    virtual void ask_text(const std::string& prompt, std::function<void(const std::string&)> callback) = 0;
};
