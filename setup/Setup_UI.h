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
#include "setup/Widget_Rows.h"

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Color_Chooser;
class Fl_Double_Window;
class Fl_File_Input;
class Fl_Group;
class Fl_Help_View;
class Fl_Input;
class Fl_Input_Choice;
class Fl_Multiline_Input;
class Fl_Output;
class Fl_RGB_Image;
class Fl_Round_Button;
class Fl_Secret_Input;
class Fl_Tabs;
class Fl_Value_Input;
class Fl_Value_Slider;
class Fl_Widget;
class Fl_Window;
class Setup_World;
struct Image;
struct Player_Profile;
struct Profiles_And_Settings;

// One row of the "standard resolutions:" choice.
struct Standard_Resolution {
    const char* text; // UTF-8
    int32_t width;
    int32_t height;
};
extern const Standard_Resolution standard_resolutions[14];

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

// A picture shown in a toolkit box: the toolkit image over pixels it owns.
class Box_Picture {
public:
    Box_Picture() = default;
    ~Box_Picture();
    Box_Picture(const Box_Picture&) = delete;
    Box_Picture& operator=(const Box_Picture&) = delete;

    // Shows the RGB pixels (rows top first) in the widget; the previous picture goes.
    void show(Fl_Widget& widget, const uint8_t* rgb, int width, int height);
    // Shows nothing in the widget.
    void clear(Fl_Widget& widget);
    const Fl_RGB_Image* image() const { return image_; }

private:
    Fl_RGB_Image* image_ = nullptr;
};

// The game-profile value inputs of the "Gameplay" tab, by row.
enum Game_Profile_Input { gp_width, gp_height, gp_depth, gp_colors, gp_stride, gp_squares, gp_delete_lines, gp_fuse,
                          gp_input_count };
// Its choices.
enum Game_Profile_Choice { gp_goal, gp_piece_set, gp_environment, gp_gravity_style, gp_overall_style,
                           gp_choice_count };
// The timing sliders of the "advanced" controls tab.
enum Timing_Slider { timing_entry_delay, timing_rotation_speed, timing_movement_speed, timing_lock_delay,
                     timing_auto_shift_delay, timing_auto_shift_repeat, timing_line_clear, timing_count };
// The sliders of one sound event.
enum Sound_Slider { sound_gain, sound_loops, sound_decay, sound_delay, sound_echoes, sound_echo_decay,
                    sound_echo_delay, sound_slider_count };

// One colour button of the "Colors" tab and the colour table entry it shows.
struct Colour_Button {
    Fl_Button* button;
    int index;
};

// The widgets of the profile editor ("edit your Profile:") and the on-screen keyboard.
struct Profile_Editor_Widgets {
    Fl_Tabs* tabs = nullptr;
    Fl_Button* ok = nullptr;
    Fl_Button* close = nullptr;
    Fl_Button* reset = nullptr;
    // "Profile"
    Fl_Group* profile_tab = nullptr;
    Fl_Button* select_photo = nullptr;
    Fl_Box* name_box = nullptr;
    Fl_Box* avatar_box = nullptr;
    Fl_Choice* country = nullptr;
    Fl_Input* name = nullptr;
    Fl_Input* website = nullptr;
    Fl_Input* picture_link = nullptr;
    Fl_Multiline_Input* greetings = nullptr;
    Fl_Box* flag_box = nullptr;
    Fl_Box* name_hint = nullptr;
    // "Online"
    Fl_Group* online_tab = nullptr;
    Fl_Button* avatar_site = nullptr;
    Fl_Box* avatar_site_picture = nullptr;
    Fl_Input* email = nullptr;
    Fl_Secret_Input* password = nullptr;
    // "Gameplay"
    Fl_Group* gameplay_tab = nullptr;
    Fl_Check_Button* ghost_piece = nullptr;
    Fl_Check_Button* active_piece_border = nullptr;
    Fl_Check_Button* preview_sound = nullptr;
    Fl_Check_Button* preview_voice = nullptr;
    Fl_Round_Button* rotation_system[3] = {}; // super, pelumo, future
    Fl_Round_Button* guide_lines[3] = {};     // none, one, grid
    Fl_Round_Button* movement[2] = {};        // instantly, smooth
    Fl_Choice* game_profile = nullptr;
    Fl_Value_Input* gp_inputs[gp_input_count] = {};
    Fl_Choice* gp_choices[gp_choice_count] = {};
    Fl_Button* game_profile_reset = nullptr;
    Fl_Box* game_profile_note = nullptr; // "please note: ..."
    // "Controls"
    Fl_Group* controls_tab = nullptr;
    Fl_Choice* binding_set = nullptr;
    Fl_Tabs* control_tabs = nullptr;
    Fl_Button* binding_buttons[42] = {}; // by binding record; null for the records without one
    Fl_Value_Slider* timings[timing_count] = {};
    Fl_Round_Button* drop_behaviour[3] = {};
    Fl_Check_Button* auto_push = nullptr;
    Fl_Check_Button* auto_jump = nullptr;
    Fl_Check_Button* entry_delay_cancel = nullptr;
    // "Visuals"
    Fl_Group* visuals_tab = nullptr;
    Fl_Check_Button* billboards = nullptr;
    Fl_Check_Button* texture = nullptr;
    Fl_Value_Slider* bevel = nullptr;
    // "Colors"
    Fl_Group* colors_tab = nullptr;
    std::vector<Colour_Button> colour_buttons;
    Fl_Color_Chooser* colour_chooser = nullptr;
    Fl_Button* colour_reset = nullptr;
    // "Sounds Music"
    Fl_Group* sounds_tab = nullptr;
    Fl_Tabs* sound_tabs = nullptr;
    Fl_Group* effects_group = nullptr;
    Fl_Group* music_group = nullptr;
    Fl_Value_Slider* effects_volume = nullptr;
    Fl_Choice* sound_file = nullptr;
    Fl_File_Input* wav_name = nullptr;
    Fl_Button* choose_wav = nullptr;
    Fl_Button* play_sound = nullptr;
    Fl_Value_Slider* sound_sliders[sound_slider_count] = {};
    Fl_Value_Slider* music_volume = nullptr;
    Fl_File_Input* music_archive = nullptr;
    Fl_File_Input* playlist = nullptr;
    Fl_Button* open_archive = nullptr;
    Fl_Button* load_playlist = nullptr;
    Fl_Choice* song = nullptr;
    Fl_Box* song_file = nullptr;
    Fl_Box* song_description = nullptr;
    Fl_Button* cover = nullptr;
    Fl_Button* play_song = nullptr;
    Fl_Help_View* music_help = nullptr;
    // the on-screen keyboard's keys, in the order of on_screen_keys
    std::vector<Fl_Button*> keys;
};

// One key of the on-screen keyboard.
struct On_Screen_Key {
    const char* cap; // UTF-8
    int x, y, w, h;
    int32_t sym; // SDL 1.2 key symbol
};
extern const On_Screen_Key on_screen_keys[102];

// One entry of the country choice.
struct Country {
    const char* code;
    const char* name;
};
extern const Country countries[245];

// The binding-set choice of the "Controls" tab: its items and the binding set each edits.
struct Binding_Set_Item {
    const char* text;
    int32_t set;
};
extern const Binding_Set_Item binding_set_items[11];

// The host of the avatar-editor site and its page, and the game's web domain.
extern const char* const avatar_site_host;
extern const char* const avatar_site_page;
extern const char* const game_web_domain;

// The record of a capture: profile, binding set and record index (kept as indices, so that a
// change of the current profile or binding set cannot leave it pointing elsewhere); set < 0
// while none.
struct InputEvent_Slot {
    int profile = -1;
    int set = -1;
    int record = 0;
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

    // Fills every widget of both windows from the current profile (every row of every tab's
    // table, then what no row holds), redraws the windows and lets the toolkit handle its events
    // once. Never shows a window. With a world, the lists that come from the machine (display
    // modes, audio devices, joysticks, songs) are filled on the first refresh with it.
    void refresh(Setup_World* world);

    // The windows handle their pending events, between two passes of the game's main loop.
    // Open windows that show another profile than the current one (the profile menu makes the
    // slot under its highlight current) are filled from the current one first: what they show
    // is what they edit. The on-screen keyboard closes, its capture dropped, once the profile
    // editor is closed or another profile is current.
    void handle_events();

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

    // Makes profile `index` current and launches it, or keeps the editor open while it has no name.
    void launch_with_profile(int32_t index);
    // A music archive or playlist chosen or typed: taken, or a message when it is not there.
    void open_music_archive(const std::string& name);
    void open_playlist(const std::string& name);

    // The keyboard window's label while a key is captured.
    const std::string& capture_caption() const { return capture_caption_; }

    // Every tab's table, in the order of the tabs.
    const std::vector<Widget_Row>& rows() const { return rows_; }
    // What the rows edit: the current profile and the chosen sound event.
    Edit_Target edit_target();
    // The rows' fill direction: every row of a part of the block, or the row of one widget.
    void fill_rows(Field_Part part);
    void fill_row_of(const Fl_Widget* widget);
    // The binding set's rows and the binding buttons' labels (after a change of set or key).
    void refresh_binding_labels();
    // What a new name changes beside its field: name box, hint, "OK" colour, creation stamp.
    void show_name_changed();
    // Sets what the stored performance preset sets, and shows it.
    void apply_preset();

    // The pictures shown: the flag, the avatar, the avatar site's, the song's cover.
    Box_Picture flag_picture;
    Box_Picture avatar_picture;
    Box_Picture avatar_site_picture;
    Box_Picture cover_picture;

    // The object of a widget's window (the window's user data).
    static Setup_UI& of(Fl_Widget* widget);

    Player_Profile& profile();

    Fl_Double_Window* keyboard_window = nullptr;
    Fl_Double_Window* setup_window = nullptr;    // "edit your Profile:"
    Fl_Double_Window* settings_window = nullptr; // "Game Settings"
    Settings_Widgets game_settings;
    Profile_Editor_Widgets profile_editor;

    uint8_t setup_open = 0;      // set by the menu entries, cleared when the game is launched
    uint8_t profile_changed = 0; // a setting changed that needs a new window or context

private:
    // Connecting the tables' rows, then the widgets that are no field (the actions).
    void connect_widgets();
    void connect_profile_actions();
    void connect_media_actions();
    void connect_settings_actions();

    // Filling what no row holds.
    void refresh_settings_widgets();
    void refresh_profile_editor();
    void fill_sound_widgets();
    void show_binding_labels();
    void fill_machine_lists();
    void refresh_colour_buttons();
    void select_colour(int index);

    // The settings window (System_Settings.cpp).
    void set_resolution(int32_t width, int32_t height);
    void show_resolution();
    void read_typed_resolution();
    void set_audio_device(const std::string& name);
    void refresh_joysticks();

    // The buttons (Window_Buttons.cpp).
    bool save();
    void save_and_close_settings();
    void confirm_reset_general_settings();
    void save_and_launch();
    void save_and_close_profile_editor();
    void confirm_reset_profile();

    // Key capture (Key_Capture.cpp).
    void select_key_for_game(int index);
    void select_key_for_interface(int index);
    void select_key_for_camera(int index);
    void start_capture(int record, const char* action);
    void inject_key(int32_t sym);
    void close_key_capture();

    // The choosers (Choosers.cpp).
    void set_country(const char* code);
    void choose_avatar_picture();
    void focus_name_input();
    bool reload_avatar(const std::string& file_name);
    void load_avatar_image();
    void show_picture_file(Fl_Widget& box, Box_Picture& picture, const std::string& name);
    void open_avatar_site();
    void choose_wav_file();
    void play_chosen_sound();
    void choose_music_archive();
    void choose_playlist();
    void fill_music_widgets();
    // The stored music archive in its input.
    void show_music_archive();
    void fill_song_list();
    void show_song(int index);
    void play_chosen_song();

    Profiles_And_Settings& settings_;
    uint8_t& restart_flag_;
    std::function<std::string()> settings_file_;
    Setup_Seams seams_;
    Setup_World* world_ = nullptr;
    bool lists_filled_ = false;
    int32_t shown_profile_ = -1;             // the profile the last refresh showed
    std::vector<std::string> audio_devices_{"default"}; // the audio menu's items, by index
    std::vector<Widget_Row> rows_;           // every tab's table, in place while the widgets live

    InputEvent_Slot binding_slot_;             // the record the next on-screen key replaces
    std::string capture_caption_;              // the keyboard window's label while capturing
    std::vector<std::string> binding_labels_;  // the binding buttons' labels, by record
    std::string name_box_label_;
    int colour_index_ = 5;                     // the colour being edited
};

// The program's setup windows over the program's settings block, built on first use.
Setup_UI& setup_ui();

// Where a window of size w x h goes so that it is centred in the work area.
void centred_in_work_area(const Work_Area& area, int w, int h, int& x, int& y);
// Moves the window there; its size is kept.
void center_window_in_work_area(Fl_Window& window, const Work_Area& area);

// The "hardware modes:" text of the display tab.
std::string display_modes_html(const Display_Modes& modes);


