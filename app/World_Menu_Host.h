#pragma once
// World_Menu_Host: what the menus ask of the window, answered by the WORLD: games started, the
// quit flag, the name box and the setup windows, and key repeat and the input grab, which the
// game's requests reach here too.

#include "gui/Menu_Host.h"

class WORLD;

class World_Menu_Host : public Menu_Host {
public:
    explicit World_Menu_Host(WORLD& world) : world_(world) {}

    void start_game(bool demo) override;
    void resume_game() override;
    void stop_game() override;
    bool game_pending() const override;
    int open_joysticks() const override;
    void quit() override;
    void set_key_repeat(int delay_ms, int interval_ms) override;
    void grab_input(bool on) override;
    void show_settings_window() override;
    void show_setup_window() override;
    void hide_setup_window() override;
    void ask_text(const std::string& prompt, std::function<void(const std::string&)> callback) override;

private:
    WORLD& world_;
};
