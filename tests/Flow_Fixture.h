#pragma once
// The menu flow driven headless, key by key, with the real game driver behind it: the menus, the
// driver and the window's share of the event handling on a settings block, fully recorded.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Event_Recorder.h"
#include "Menu_Fixture.h"
#include "Test_Events.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Game_Files.h"
#include "game/Game_Input.h"
#include "game/Logic_Step.h"
#include "gui/Menu_Flow.h"
#include "tests/Test_Files.h"

// What the menus asked of the window; games start on the real driver as the window starts them.
class Recording_Host : public Menu_Host {
public:
    Recording_Host(Game_Driver& game, const uint32_t& now) : game_(game), now_(now) {}

    void start_game(bool demo_game) override
    {
        starts.push_back(demo_game ? 1 : 0);
        demo = demo_game;
        game_.start_game(demo_game ? 1 : 0, now_);
    }
    void resume_game() override { game_.resume(now_); }
    void stop_game() override { game_.stop_game(); }
    bool game_pending() const override { return game_.result_pending != 0; }
    int open_joysticks() const override { return joysticks; }
    void quit() override { quit_requested = true; }
    void set_key_repeat(int delay, int interval) override { repeats.emplace_back(delay, interval); }
    void grab_input(bool on) override { grabs.push_back(on); }
    void show_settings_window() override { ++settings_windows; }
    void show_setup_window() override { ++setup_windows; }
    void hide_setup_window() override { ++setup_hidden; }
    void ask_text(const std::string& text, std::function<void(const std::string&)> callback) override
    {
        prompts.push_back(text);
        answer = std::move(callback);
    }

    std::vector<int> starts; // 1: demonstration, 0: a player's game
    bool demo = true;
    int joysticks = 0; // open in the window
    bool quit_requested = false;
    std::vector<std::pair<int, int>> repeats;
    std::vector<bool> grabs;
    int settings_windows = 0, setup_windows = 0, setup_hidden = 0;
    std::vector<std::string> prompts;
    std::function<void(const std::string&)> answer;

private:
    Game_Driver& game_;
    const uint32_t& now_;
};

// The game's requests; the end of a player's game brings the menus back as the window does.
class Flow_Events : public Event_Recorder {
public:
    void show_menus() override
    {
        Event_Recorder::show_menus();
        if (flow)
            flow->return_from_game();
    }
    imgui::Menu_Flow* flow = nullptr;
};

// A menu that is only pushed.
struct Stand_In_Menu : imgui::Menu_vertical_base {};

// The menus, the driver and the window's share of the event handling, with fresh settings.
// The menus that other parts build: stand-ins unless a test hands in its own.
struct Other_Menus {
    imgui::Menu_base* controls = nullptr;
    imgui::Menu_base* about = nullptr;
    imgui::Menu_base* highscore = nullptr;
};

struct Flow {
    Flow() : Flow(fresh_settings()) {}
    // The menus and the game on `block` in place of the program's settings, in a window of the
    // given size.
    explicit Flow(Profiles_And_Settings& block, int width = 1024, int height = 768, Other_Menus other = {})
        : settings(block), game(settings, &events, &files, 1u, now), host(game, now),
          menus(width, height, 0.0f, &host, settings),
          flow(settings, gui, host, other.controls ? *other.controls : controls_menu,
               other.about ? *other.about : about_menu, other.highscore ? *other.highscore : highscore_menu)
    {
        events.flow = &flow;
        settings.menu_x = 40;
        settings.menu_y = 728;
        host.start_game(true);
        host.starts.clear();
        steps(60);
    }

    static Profiles_And_Settings& fresh_settings()
    {
        Profiles_And_Settings& s = profiles_and_settings();
        s.set_defaults();
        return s;
    }

    // The window's event handling: the menus take events while shown (key presses stop there);
    // a player's game gets the rest, and Escape pausing it shows the menus.
    void window_event(const SDL_Event& e)
    {
        menus.forward(e);
        if (e.type == SDL_KEYDOWN && gui.is_visible())
            return;
        if (!host.demo && handle_player_game_event(game, e, now) == escape_paused)
            flow.show_paused_game();
    }
    // One logic step and one frame, as the main loop runs them.
    void steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            now += logic_step_ms;
            game.game_step(now);
            gui.update();
            draw.clear();
            gui.run();
        }
    }
    // A key pressed and released, and a few steps for the menus to take both.
    void key(int32_t sym)
    {
        window_event(key_down(sym));
        steps(1);
        window_event(key_up(sym));
        steps(3);
    }
    void keys(std::initializer_list<int32_t> syms)
    {
        for (int32_t sym : syms)
            key(sym);
    }
    imgui::Menu_base* top() const { return gui.top(); }
    std::vector<imgui::Menu_base*> stack_of(std::initializer_list<imgui::Menu_base*> menus) const { return menus; }
    // Plays a stopped or topped-out game on until its end is handled.
    void until_end_is_handled()
    {
        for (int i = 0; i < 5000 && game.result_pending; ++i)
            steps(1);
    }
    bool printed(const std::string& text) const { return draw.find_print(text) != nullptr; }
    Player_Profile& profile() { return settings.current_profile(); }

    Profiles_And_Settings& settings;
    Flow_Events events;
    Memory_Files files;
    uint32_t now = 1000; // the game's clock: 20 ms on with every step
    Game_Driver game;
    Recording_Host host;
    // The Gui starts transparent, as the window's does; the host switches its key repeat.
    Menu_Fixture menus;
    imgui::Gui& gui = menus.gui;
    Recording_Draw& draw = menus.draw;
    Recording_Sounds& sounds = menus.sounds;
    // The menus that other parts build, where the test hands in none.
    Stand_In_Menu controls_menu, about_menu, highscore_menu;
    imgui::Menu_Flow flow;
};

// Names profile 0 "Ann" through the box and opens the start menu.
inline void choose_new_profile(Flow& f)
{
    f.key(SDLK_RETURN);
    ASSERT_EQ(f.host.prompts.size(), 1u);
    f.host.answer("Ann");
    f.steps(20);
}
