#pragma once
// Setup_UI: the toolkit windows in which the player edits the current profile and the program's
// settings: the on-screen keyboard, the profile editor ("edit your Profile:") and the settings
// window ("Game Settings"). Every widget writes straight into the current profile of the settings
// block the moment it changes; only the windows' buttons save the block. The windows never run an
// event loop of their own: the game's main loop pumps them between two passes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "setup/Setup_Seams.h"

class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Double_Window;
class Fl_Group;
class Fl_Help_View;
class Fl_Input_Choice;
class Fl_Output;
class Fl_Round_Button;
class Fl_Tabs;
class Fl_Value_Slider;
class Fl_Widget;
class Fl_Window;
class Setup_World;
struct Player_Profile;
struct Profiles_And_Settings;

// One row of the "standard resolutions:" choice.
struct Standard_Resolution {
    const char* text; // UTF-8
    int32_t width;
    int32_t height;
};
extern const Standard_Resolution standard_resolutions[14];

constexpr int32_t max_screen_side = 16384; // larger sizes are not kept (see the settings load)

// The widgets of the "Game Settings" window that a callback or the refresh reads or writes.
struct Settings_Widgets {
    Fl_Tabs* tabs = nullptr;
    // "General"
    Fl_Group* general = nullptr;
    Fl_Check_Button* create_shortcut = nullptr;
    Fl_Check_Button* show_console = nullptr;
    Fl_Round_Button* preset[4] = {}; // by preset number: 0 slow .. 3 high end
    Fl_Value_Slider* sleep = nullptr;
    // "Display"
    Fl_Group* display = nullptr;
    Fl_Check_Button* fullscreen = nullptr;
    Fl_Input_Choice* width = nullptr;
    Fl_Input_Choice* height = nullptr;
    Fl_Choice* standard_resolution = nullptr;
    Fl_Output* selected_resolution = nullptr;
    Fl_Help_View* hardware_modes = nullptr;
    Fl_Value_Slider* antialiasing = nullptr;
    // "Audio"
    Fl_Group* audio = nullptr;
    Fl_Help_View* audio_view = nullptr;
    Fl_Input_Choice* audio_device = nullptr;
    // "Joystick"
    Fl_Group* joystick = nullptr;
    Fl_Help_View* joystick_view = nullptr;
    Fl_Button* joystick_refresh = nullptr;
    // "Credits"
    Fl_Group* credits = nullptr;
    Fl_Help_View* credits_view = nullptr;
    // below the tabs
    Fl_Button* ok = nullptr;
    Fl_Button* close = nullptr;
    Fl_Button* reset = nullptr;
};

// The frame of the profile editor; its tabs are added to `tabs`.
struct Profile_Editor_Widgets {
    Fl_Tabs* tabs = nullptr;
    Fl_Button* ok = nullptr;
    Fl_Button* close = nullptr;
    Fl_Button* reset = nullptr;
};

class Setup_UI {
public:
    // Builds the windows, all unshown, over the given settings block. `settings_file` names the
    // file the buttons save to; `restart_flag` is the flag that makes the game start again.
    Setup_UI(Profiles_And_Settings& settings, uint8_t& restart_flag, std::function<std::string()> settings_file,
             Setup_Seams seams);
    ~Setup_UI();
    Setup_UI(const Setup_UI&) = delete;
    Setup_UI& operator=(const Setup_UI&) = delete;

    // Fills every widget from the current profile, redraws the windows and lets the toolkit
    // handle its events once. Never shows a window. With a world, the lists that come from the
    // machine (display modes, audio devices, joysticks) are filled on the first refresh with it.
    void refresh(Setup_World* world);

    // The "Setup" entry of the profile menu: the settings window, centred and refreshed.
    void open_settings_window();
    // The "Edit Profile" entry of the start menu: the profile editor, centred and refreshed.
    void open_profile_editor();
    // A game starts from the menus: the profile editor goes out of the way.
    void hide_profile_editor();

    // The running game's side, or null while there is no world. Changing it lets the next
    // refresh fill the machine's lists again.
    void set_world(Setup_World* world);
    Setup_World* world() const { return world_; }

    // Stores and shows a screen size and marks the profile changed.
    void set_resolution(int32_t width, int32_t height);

    // The buttons.
    void save_and_close_settings();       // settings window: "OK" and "close"
    void confirm_reset_general_settings(); // settings window: "reset"
    void save_and_launch();               // profile editor: "OK"
    void save_and_close_profile_editor(); // profile editor: "close"
    void confirm_reset_profile();         // profile editor: "reset"
    // Makes profile `index` current and launches it, or keeps the editor open while it has no name.
    void launch_with_profile(int32_t index);

    // The object of a widget's window (the window's user data).
    static Setup_UI& of(Fl_Widget* widget);

    Player_Profile& profile();
    Profiles_And_Settings& settings() { return settings_; }

    Fl_Double_Window* keyboard_window = nullptr;
    Fl_Double_Window* setup_window = nullptr;    // "edit your Profile:"
    Fl_Double_Window* settings_window = nullptr; // "Game Settings"
    Settings_Widgets game_settings;
    Profile_Editor_Widgets profile_editor;

    uint8_t setup_open = 0;      // set by the menu entries, cleared when the game is launched
    uint8_t profile_changed = 0; // a setting changed that needs a new window or context

private:
    void build_keyboard_window();
    void build_profile_editor();
    void build_settings_window();
    void connect_settings_callbacks();
    void refresh_settings_widgets();
    void fill_machine_lists();
    void set_audio_device(const std::string& name);
    void refresh_joysticks();
    void apply_preset(int preset);
    void read_typed_resolution();
    bool save();

    Profiles_And_Settings& settings_;
    uint8_t& restart_flag_;
    std::function<std::string()> settings_file_;
    Setup_Seams seams_;
    Setup_World* world_ = nullptr;
    bool lists_filled_ = false;
    std::vector<std::string> audio_devices_; // the audio menu's items, by index
};

// True when the two profiles differ in a setting that needs a new window or context (screen
// size, full screen, anti-aliasing).
bool display_settings_differ(const Player_Profile& a, const Player_Profile& b);

// The program's setup windows over the program's settings block, built on first use.
Setup_UI& setup_ui();

// The refresh of the program's setup windows.
void refresh_setup_windows(Setup_World* world);

// Where a window of size w x h goes so that it is centred in the work area.
void centred_in_work_area(const Work_Area& area, int w, int h, int& x, int& y);
// Moves the window there; its size is kept.
void center_window_in_work_area(Fl_Window& window, const Work_Area& area);

// The "hardware modes:" text of the display tab.
std::string display_modes_html(const Display_Modes& modes);

// A typed screen side: a decimal number (leading blanks and sign allowed, text after the digits
// ignored), brought into 0 .. max_screen_side; 0 when there is no number.
int32_t typed_screen_side(const std::string& text);

// Runs that are scripted by tests open a setup window at start: QM_OPEN_SETUP_WINDOW is
// "settings" or "profile". Acts once per process.
void open_setup_window_for_scripted_run();
