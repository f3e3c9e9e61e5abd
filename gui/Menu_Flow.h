#pragma once
// Menu_Flow: the menus on the road into a game and the moves between them and the game: the
// stack starts with the profile menu; "Start Game" and "Repeat last" hide the menus and start a
// player's game; Escape in the game pauses it and shows the start-game menu with resume and stop;
// the end of a player's game brings the menus back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/Flow_Menus.h"
#include "gui/Menu_Host.h"

struct Player_Profile;
struct Profiles_And_Settings;

namespace imgui {

class Menu_Flow {
public:
    // Pushes the profile menu, active, onto the Gui's stack. The menus read and write `settings`.
    // The controls, about and highscore menus are built by others; the flow pushes them from its
    // items.
    Menu_Flow(Profiles_And_Settings& settings, Gui& gui, Menu_Host& host, Menu_base& controls_menu,
              Menu_base& about_menu, Menu_base& highscore_menu);
    Menu_Flow(const Menu_Flow&) = delete;
    Menu_Flow& operator=(const Menu_Flow&) = delete;

    // Pushes the menu; the Gui makes it the active one.
    void push(Menu_base& menu) { gui.push(&menu); }
    // Hides the menus and starts a player's game with the current profile's rules and players;
    // a game of several players in which a row would be left without keys of its own does not
    // start, and start_refusal names the row.
    void start_players_game();
    // "Repeat last": the start-game menu goes on the stack and a player's game starts with the
    // game profile and the number of players of the current profile's last player's game (a
    // choice made in the menus and then left by Escape does not count); before the profile has
    // started a game, with those the profile holds.
    void repeat_last_game();
    // Hides the menus and lets a paused player's game run on.
    void resume_game();
    // Ends the running player's game as a top-out does; the driver then handles its end.
    void stop_game();
    // The demonstration game behind the menus starts again with the current rules. A player's
    // game that is running, paused or not yet handled is never replaced by it.
    void restart_demo();

    // Escape paused a player's game: the menus show the start-game menu on top with its
    // running-game items and the first highlighted.
    void show_paused_game();
    // A player's game has ended and its end is handled: the menus come back, the menu that
    // started the game on top. The highscore screen, once there, is pushed from here.
    void return_from_game();

    // The settings block the menus read and write, and its current profile.
    Profiles_And_Settings& settings() const { return *settings_; }
    Player_Profile& profile() const;
    // The binding set that player p plays with, as the start-game menu's row p shows and edits
    // it: the profile's current set with one player, the game's own row p with several (a row
    // chosen there moves on, by `step`, to what can be played, and the other rows part from it).
    int32_t player_layout(int player) const;
    void set_player_layout(int player, int32_t layout, int step = 1);
    // The rows of a game of several players parted as the start would part them, so that the
    // start-game menu shows what will be played.
    void part_player_rows();

    Gui& gui;
    Menu_Host& host;

    Select_profile_menu profile_menu;
    Startmenu start_menu;
    Select_game_profile_menu game_profile_menu;
    Select_player_menu player_menu;
    Start_game_menu start_game_menu;

    // The menus the flow reaches but others build.
    Menu_base& controls_menu;
    Menu_base& about_menu;
    Menu_base& highscore_menu;
    // Why the last "Start Game" did not start ("" when it did): the start item's tooltip.
    std::string start_refusal;
    // Selects the stored scores of the current game variant before the highscore menu opens.
    std::function<void()> select_variant_scores;

private:
    Profiles_And_Settings* settings_;
    // The last player's game started: the profile slot that started it (-1: none yet), its
    // number of players and its game profile.
    struct Last_Game {
        int32_t slot = -1;
        int32_t players = 1;
        int32_t game_profile = 0;
    };
    Last_Game last_game_;
    // The rows that the last parting could not part (their log line is written once).
    std::vector<int32_t> unparted_rows_;
};

// Profile `slot`'s name field from the entered text: at most 15 characters, the rest zeros.
void set_profile_name(Profiles_And_Settings& settings, int slot, const std::string& text);

} // namespace imgui
