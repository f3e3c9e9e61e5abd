#pragma once
// imgui::New_game_menu and imgui::Select_environment_menu: a second way into a game. The
// new-game menu lists the game modes (one: classic mode, game profile 0) and opens the planet
// menu, where the player picks the gravity environment of the current game profile before the
// start-game menu.

#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"
#include "gui/Menu_Items.h"

struct Profiles_And_Settings;

namespace imgui {

class Menu_Frame;

// The planets and "Back"; a planet writes its environment into the current game profile of the
// current profile of `settings`.
class Select_environment_menu : public Menu_vertical_base {
public:
    explicit Select_environment_menu(Profiles_And_Settings& settings);
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

    // The start-game menu a planet opens; while it is not connected a planet only logs a line.
    Menu_base* start_game_menu = nullptr;

private:
    Profiles_And_Settings& settings_;
};

class New_game_menu : public Menu_vertical_base {
public:
    // A mode chosen sets the current game profile of the current profile of `settings`.
    New_game_menu(Profiles_And_Settings& settings, Select_environment_menu& planet_menu);
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

    // Starts the demonstration game behind the menus anew with the current rules.
    std::function<void()> restart_demo;

private:
    // Draws the mode entries and acts on them.
    void draw_description(Menu_Frame& frame, int x, int y);

    Profiles_And_Settings& settings_;
    Select_environment_menu& planet_menu_;
};

// Pushes the new-game menu, which becomes the active one.
void push_new_game_menu(Gui& gui, New_game_menu& menu);

} // namespace imgui
