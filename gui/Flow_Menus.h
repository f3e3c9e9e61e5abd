#pragma once
// The menus on the road into a game: the profile menu, the start menu, the game-profile and
// player-count menus and the start-game menu. Each is a member of the Menu_Flow, which it
// reaches to push the next menu, start games and ask the window for things.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"
#include "gui/Menu_Items.h"
#include "gui/Menu_Keys.h"

namespace imgui {

class Menu_Flow;
class Menu_Frame;

// A profile's creation date as the details panel shows it: "05.03.2009 - 07:04".
std::string creation_date_text(const int32_t date[5]);

// The four profile slots, "Setup" and "Quit"; hovering a profile makes it current.
class Select_profile_menu : public Menu_vertical_base {
public:
    explicit Select_profile_menu(Menu_Flow& flow);
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;
    // The OpenGL context that held the avatar texture is gone: upload it again when next shown.
    void forget_textures();

    int32_t last_reacted = -1; // the hot item the hover last made current

private:
    void run_profile_entries(Menu_Frame& frame);
    void draw_profile_details(Gui& gui, int slot, int x, int y, float alpha);

    Menu_Flow& flow_;
    int details_height_ = 250;        // of the content drawn in the previous frame
    uint32_t avatar_texture_ = 0;
    const uint8_t* uploaded_ = nullptr; // the avatar pixels last uploaded into the texture
};

// Ways into a game, the profile editor, the controls and about menus, and "Back".
class Startmenu : public Menu_vertical_base {
public:
    explicit Startmenu(Menu_Flow& flow);
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

private:
    Menu_Flow& flow_;
};

// The twelve game profiles in two columns; the highlighted one plays behind the menus.
class Select_game_profile_menu : public Menu_vertical_base {
public:
    explicit Select_game_profile_menu(Menu_Flow& flow);
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

    int32_t last_reacted = -1;

private:
    // The line between two columns of game profiles.
    static void draw_column_line(Gui& gui, int x, int top, int bottom, float alpha);

    Menu_Flow& flow_;
};

// Two or three players on one computer, always with game profile 0.
class Select_player_menu : public Menu_vertical_base {
public:
    explicit Select_player_menu(Menu_Flow& flow);
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

private:
    Menu_Flow& flow_;
};

// The rules of the chosen game profile, one key layout per player, "Start Game", the highscore
// list; while a player's game is paused: resume or stop it.
class Start_game_menu : public Menu_vertical_base {
public:
    explicit Start_game_menu(Menu_Flow& flow);
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

    // A player's game is paused behind the menu: only "RESUME ACTIVE GAME" and "STOP ACTIVE GAME".
    uint8_t game_active = 0;

private:
    void run_paused_game_items(Menu_Frame& frame);
    void run_rules_items(Menu_Frame& frame);
    void draw_how_to_play(Gui& gui, int x, int top);

    Menu_Flow& flow_;
};

} // namespace imgui
