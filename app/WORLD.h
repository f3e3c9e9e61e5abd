#pragma once
// WORLD: the one object of a running game. It is the window with its OpenGL context, owns the
// resources of every part of the game and ties them together: construction (once per run of
// the game), draw (once per frame; the first frame and the first after a resize also set up
// OpenGL and load the resources), handle_event (the global keys, the menus, the camera and the
// game) and start_game.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/Globals.h"
#include "gui/Sdl_Glm.h"
#include "app/World_Game_Events.h"
#include "app/World_Menu_Host.h"
#include "game/Game_Driver.h"
#include "game/Letter_Font.h"
#include "gui/Gui.h"
#include "gui/HIGHSCORE.h"
#include "gui/Logo_Intro.h"
#include "gui/Menu_Flow.h"
#include "gui/Menu_Sounds.h"
#include "gui/Config_player_menu.h"
#include "gui/Menu_sport.h"
#include "gui/Menu_update_check.h"
#include "gui/New_game_menu.h"
#include "gui/Server_Wait.h"
#include "gui/Stats_Panel.h"
#include "input/Stale_Keys.h"
#include "online/Highscore_List.h"
#include "platform/Clock.h"
#include "render/AviRecorder.h"
#include "render/Block_List_Cache.h"
#include "render/Camera_base.h"
#include "render/Mouse_Picking.h"
#include "render/Skybox.h"
#include "render/Vector_Font.h"
#include "settings/Profiles_And_Settings.h"

struct Player_Profile;

class WORLD : public Globals, public Sdl_Glm {
public:
    // Opens the window (position (0, 0) centres it; size 0 is chosen from the desktop) and builds
    // everything but the OpenGL resources, which the first frame loads. The game's generator
    // starts from game_seed and the music's choice of songs from a seed mixed from music_clock:
    // the main loop hands in wall-clock readings (seconds, and nanoseconds for the music, so
    // that starts a few seconds apart open with other songs); the defaults make a window built
    // by a test the same each time.
    WORLD(const std::string& exe_path, int32_t x, int32_t y, int32_t width, int32_t height, bool fullscreen,
          int32_t multisample_count, const std::string& caption, uint32_t game_seed = 1, uint64_t music_clock = 0);
    // Releases everything, the OpenGL objects while the window's context still exists.
    ~WORLD() override;

    void draw() override;
    void handle_event(SDL_Event& event) override;

    std::unique_ptr<AviRecorder> recorder; // null while not recording
    std::vector<uint8_t> frame_buffer;     // the frame read back for the recorder
    Skybox skybox;
    Block_List_Cache block_lists;          // the pieces' meshes that repeat from frame to frame
    float sky_angle = 110.0f;              // degrees, advanced by every logic step
    std::vector<SDL_Joystick*> joysticks;
    std::string exe_path;                  // saves the settings on the boss key
    uint8_t demo = 0;                      // the computer player's demonstration game runs
    bool closed_from_outside = false;      // the window manager closed the window
    Vector_Font stroke_font;
    Mouse_Picking picking;
    World_Game_Events game_events;         // the running game's sounds, popups and requests
    // What the menus' own actions say (the online results): drawn over the menus, where the
    // game's popups lie under them.
    Gl_Strings menu_popups;
    Stale_Keys stale_keys;                 // keys of the ended game kept from the comment entry
    // Before the game: starting its first game already selects the highscore variant.
    Highscore_List highscores;             // "highscore.dat" in the working directory
    // The stored results of the running game's variant, best first, which the game's live rank
    // and the statistics panel's ranking table count among: taken from `highscores` at every
    // start of a game (so before the game, whose first start is in its construction).
    std::vector<Score_Record> stored_scores;
    Letter_Font letter_font;               // the letter pieces' shapes, read once from the archive
    // The time of the game (its steps, starts, pauses and resumes): the real clock, or a test's.
    platform::Ms_Clock clock = platform::clock_ms;
    Game_Driver game;                      // the running game with its playfield
    std::shared_ptr<Camera_base> camera;   // may be empty: the default view
    Logo_Intro intro;
    // What the menus ask of the window, key repeat and the input grab among it (the game's
    // requests for those two come here as well).
    World_Menu_Host menu_host;
    Profile_Menu_Sounds menu_sounds{audio, profiles_and_settings()};
    imgui::Gui gui;
    imgui::Menu_update_check about_menu;   // "About & Update" of the start menu
    // "Controls" of the start menu
    imgui::Config_player_menu controls_menu{profiles_and_settings(), menu_system, joysticks};
    imgui::HIGHSCORE highscore_screen;     // shows `highscores`; its "repeat" starts a player's game
    imgui::Menu_Flow menus;                // the menus on the road into a game, on the Gui's stack
    // Pushed by no item, as the game gives them: the new-game menu with its planets, and the
    // study's questionnaire.
    imgui::Select_environment_menu planet_menu{profiles_and_settings()};
    imgui::New_game_menu new_game_menu{profiles_and_settings(), planet_menu};
    imgui::Menu_sport_fragebogen1 questionnaire_menu;
    imgui::Menu_sport_start study_menu{questionnaire_menu};
    // A click of the menus that talks to the score server: its frame says so, then it runs.
    Server_Wait server_wait;
    Stats_Panel stats_panel; // the running game's statistics in the upper right corner

    // After the frame is on screen: runs the requests of a click that wait there and drops the
    // input that came while they ran. False when no requests were waiting.
    bool run_server_wait();

    // Places the camera as the game profile says and gives it the binding set's camera keys
    // (every game start).
    void aim_camera_at_game();

    // The views F2 to F5 choose: a camera of each kind, or none (the default view).
    enum class View_Kind { none, mouse_look_toggle, mouse_look, border_push, keys };
    View_Kind view_kind() const;
    // At every game start, before the camera is aimed: a game of several players starts from
    // the view of the one-player games and keeps what F2 to F5 make of it to itself; the next
    // game of one player starts with the view the one-player games had.
    void keep_game_views_apart();

private:
    void set_up_gl();
    // The frame's mouse play in a player's game, with the outline of the cell under the mouse.
    void play_mouse_frame(const Player_Profile& profile);
    void toggle_recording();
    // Finishes a running recording (its file plays) and logs it.
    void stop_recording();
    // Reads the frame back into the recording; a failed write or a resized window ends it.
    void record_frame();
    // Prints the list's popups with its font (inside the 2D pass).
    static void draw_popups(Gl_Strings& list, int window_width);
    // Makes a new camera (of the given constructor arguments) current, places it as the first
    // camera and gives it the camera keys.
    template <class Camera, class... Args>
    void replace_camera(Args&... args);
    void place_camera();
    void copy_camera_bindings();
    void make_view(View_Kind kind);
    // While games of several players run: the view of the one-player games.
    std::optional<View_Kind> single_player_view_;
    float view_factor() const;
};

// Where a game's camera starts: a single player's game at its game profile's camera position;
// a game of n players (2 or 3) further away, at (0, 5n, 20n), so that every well shows. The
// game profile itself keeps the single player's position.
std::array<float, 3> game_camera_position(const Game_Profile& rules, uint32_t players);

// Starts a game at the world's clock: the demonstration game behind the menus (demo) or a
// player's game.
void start_game(WORLD& world, bool demo);

// Whether the event ends a hold of the player's piece by the mouse: a key event (with a key
// symbol). Mouse motion does not, or the held piece could never follow the mouse.
bool ends_mouse_hold(const SDL_Event& event);
