// The menu flow: the stack at the start, the hand-over between the menus and a player's game.
#include "gui/Menu_Flow.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"
#include "settings/Player_Layouts.h"
#include "settings/Profiles_And_Settings.h"

namespace imgui {

Menu_Flow::Menu_Flow(Profiles_And_Settings& settings, Gui& gui_, Menu_Host& host_, Menu_base& controls,
                     Menu_base& about, Menu_base& highscores)
    : gui(gui_), host(host_), profile_menu(*this), start_menu(*this), game_profile_menu(*this),
      player_menu(*this), start_game_menu(*this), controls_menu(controls), about_menu(about),
      highscore_menu(highscores), settings_(&settings)
{
    gui.push(&profile_menu);
}

Player_Profile& Menu_Flow::profile() const { return settings_->current_profile(); }

int32_t Menu_Flow::player_layout(int player) const { return player_binding_set_index(*settings_, player); }

void Menu_Flow::set_player_layout(int player, int32_t layout, int step)
{
    // A refused start's reason goes with the change; the next start tells anew.
    start_refusal.clear();
    choose_multi_player_layout(*settings_, player, layout, step, host.open_joysticks());
}

void Menu_Flow::part_player_rows()
{
    const auto rows = [this] {
        std::vector<int32_t> v;
        for (int row = 0; row < std::clamp(profile().player_count, 0, multi_player_rows); ++row)
            v.push_back(multi_player_layout(profile(), row));
        return v;
    };
    if (rows().size() < 2 || rows() == unparted_rows_)
        return;
    part_multi_player_layouts(*settings_, host.open_joysticks());
    unparted_rows_.clear();
    if (row_without_keys_after_parting(*settings_, host.open_joysticks()) >= 0)
        unparted_rows_ = rows();
}

void Menu_Flow::start_players_game()
{
    // A player whom the parting leaves without keys of their own does not start: the menu says
    // which row to change.
    const int row = row_without_keys_after_parting(*settings_, host.open_joysticks());
    if (row >= 0) {
        start_refusal = "Input Player " + std::to_string(row) + " has no keys of its own:\nchoose another layout.";
        log_info("\nthe game does not start: " + start_refusal);
        return;
    }
    start_refusal.clear();
    gui.hide();
    host.hide_setup_window();
    start_game_menu.game_active = 0;
    last_game_ = {settings_->current_profile_index, profile().player_count, profile().current_game_profile_index};
    host.start_game(false);
}

void Menu_Flow::repeat_last_game()
{
    if (last_game_.slot == settings_->current_profile_index) {
        profile().player_count = last_game_.players;
        profile().current_game_profile_index = last_game_.game_profile;
    }
    // The game runs from the start-game menu, as one started there does: pausing it meets its
    // resume and stop items, and its end comes back to the same rules.
    push(start_game_menu);
    start_players_game();
}

void Menu_Flow::resume_game()
{
    gui.hide();
    host.hide_setup_window();
    start_game_menu.game_active = 0;
    host.resume_game();
}

void Menu_Flow::stop_game()
{
    start_game_menu.game_active = 0;
    host.stop_game();
}

void Menu_Flow::restart_demo()
{
    if (host.game_pending()) {
        log_info("\na player's game is not over: the demonstration waits.");
        return;
    }
    host.start_game(true);
}

void Menu_Flow::show_paused_game()
{
    gui.show();
    // Whatever menu started the game, the paused game is met where it can be resumed or stopped
    // (and nowhere a hover could start another game in its place).
    if (gui.top() != &start_game_menu)
        gui.push(&start_game_menu);
    start_game_menu.game_active = 1;
    start_game_menu.hot = 0;
}

void Menu_Flow::return_from_game()
{
    gui.show();
    start_game_menu.game_active = 0;
}

void set_profile_name(Profiles_And_Settings& settings, int slot, const std::string& text)
{
    if (slot < 0 || slot >= profile_count)
        return;
    char name[16] = {};
    std::memcpy(name, text.data(), std::min<size_t>(text.size(), 15));
    // The record is packed: the field is written by bytes.
    std::memcpy(settings.profiles[slot].online.name, name, sizeof name);
}

} // namespace imgui
