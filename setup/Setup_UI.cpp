// The setup windows' object: building, refreshing from the profile, showing and centring.
#include "setup/Setup_UI.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Output.H>

#include "base/Program_Context.h"
#include "settings/Profiles_And_Settings.h"
#include "platform/System.h"
#include "setup/Fill_Menu_Items.h"
#include "setup/Setup_Windows.h"
#include "setup/Setup_World.h"

namespace {

// Builds and runs the setup windows' object. The constructor builds three windows outside any open
// group, ties each one to this object through its user data, and connects the widget rows and
// actions once. refresh pushes the current profile into every row and the remaining widgets, and
// fills the lists that come from the machine only once per world. handle_events runs from the
// game's loop: it refreshes when the current profile changed and otherwise just lets the toolkit
// process its events. The open functions show a window, centre it, then refresh it.
const char* const credits_page =
    "<center><h1>Credits</h1></center>"
    "<p>Thanks to everybody who played the early versions, sent in bug reports and ideas, "
    "built new game profiles and key layouts, and tried the game on machines of every kind.</p>"
    "<p>Thanks to the people behind the free libraries this game is built with: "
    "SDL, OpenGL and Mesa, OpenAL Soft, Ogg Vorbis, FLTK, libcurl, libpng, libjpeg, bzip2, "
    "zlib, TinyXML and GLEW, and to the makers of the DejaVu fonts and the espeak-ng voices.</p>"
    "<p>And thanks to you for playing!</p>";

const char* const audio_tip =
    "<b>Tipp:</b><br>If you do not hear sounds or music, or have any adio troubles(cracks, stuttering etc.) please "
    "try <b>Generic Software</b> audio device. Thisone works with most audio cards.<p>";

} // namespace

Setup_UI::Setup_UI(Profiles_And_Settings& settings, uint8_t& restart_flag, std::function<std::string()> settings_file,
                   Setup_Seams seams)
    : settings_(settings), restart_flag_(restart_flag), settings_file_(std::move(settings_file)),
      seams_(std::move(seams))
{
    // Building widgets needs no display; nothing here may open one (the toolkit would end the
    // process when there is none).
    Fl_Group* const outer = Fl_Group::current();
    // Cleared so the new windows do not become children of whatever group the caller is building;
    // the outer group is put back afterwards.
    Fl_Group::current(nullptr);
    keyboard_window = build_keyboard_window(profile_editor);
    setup_window = build_profile_editor(profile_editor);
    settings_window = build_settings_window(game_settings);
    Fl_Group::current(outer);
    // A callback finds this object through its widget's window.
    for (Fl_Double_Window* window : {keyboard_window, setup_window, settings_window})
        window->user_data(this);
    connect_widgets();
}

Setup_UI::~Setup_UI()
{
    // Each window deletes its child widgets with it, since toolkit groups own their children.
    delete settings_window;
    delete setup_window;
    delete keyboard_window;
}

Setup_UI& Setup_UI::of(Fl_Widget* widget)
{
    // Valid only for widgets inside one of the three windows, whose user data the constructor set.
    return *static_cast<Setup_UI*>(widget->top_window()->user_data());
}

Player_Profile& Setup_UI::profile()
{
    return settings_.current_profile();
}

void Setup_UI::set_world(Setup_World* world)
{
    // A different world, null included, makes the next refresh that has a world fill the machine
    // lists again.
    if (world != world_)
        lists_filled_ = false;
    world_ = world;
}

void Setup_UI::connect_widgets()
{
    rows_ = settings_window_rows(game_settings);
    for (Widget_Row& row : profile_editor_rows(profile_editor))
        rows_.push_back(row);
    // The callbacks point at the rows: from here on rows_ does not change.
    connect_rows(rows_);
    connect_settings_actions();
    connect_profile_actions();
    connect_media_actions();
}

void Setup_UI::refresh(Setup_World* world)
{
    set_world(world);
    // Recorded so handle_events can tell when the current profile has moved since this refresh.
    shown_profile_ = settings_.current_profile_index;
    // Sound event 0 is the one shown.
    profile_editor.sound_file->value(0);
    const Edit_Target target = edit_target();
    for (const Widget_Row& row : rows_)
        fill_row(row, target);
    refresh_settings_widgets();
    refresh_profile_editor();
    // These lists query the machine, so they are filled once per world. The first song is shown
    // after the music widgets are filled.
    if (world_ && !lists_filled_) {
        lists_filled_ = true;
        fill_machine_lists();
        fill_music_widgets();
        show_song(0);
    }
    setup_window->redraw();
    settings_window->redraw();
    Fl::check();
}

void Setup_UI::handle_events()
{
    // The capture slot names a profile by index. Once that profile is no longer current, or the
    // editor is closed, the keyboard closes so no key lands in the wrong profile.
    if (keyboard_window->shown() &&
        (!setup_window->shown() || binding_slot_.profile != settings_.current_profile_index))
        close_key_capture();
    const bool open = setup_window->shown() || settings_window->shown();
    if (open && settings_.current_profile_index != shown_profile_)
        refresh(world_); // handles the waiting events too
    else
        Fl::check();
}

void Setup_UI::refresh_settings_widgets()
{
    Settings_Widgets& s = game_settings;
    s.audio_device->value(profile().sound_device);
    show_resolution();
    s.credits_view->value(credits_page);
}

void Setup_UI::fill_machine_lists()
{
    Settings_Widgets& s = game_settings;
    s.hardware_modes->value(display_modes_html(seams_.display_modes()).c_str());
    s.joystick_view->value(world_->joysticks_html().c_str());
    s.audio_view->value((world_->audio_devices_html() + audio_tip).c_str());
    // Menu item 0 is always "default" and the world's devices follow in its order, so a menu index
    // is an index into audio_devices_.
    audio_devices_ = {"default"};
    for (const std::string& name : world_->audio_device_names())
        audio_devices_.push_back(name);
    fill_menu_items(*s.audio_device->menubutton(), audio_devices_);
}

void Setup_UI::open_settings_window()
{
    setup_open = 1;
    settings_window->show();
    center_window_in_work_area(*settings_window, seams_.work_area());
    refresh(world_);
}

void Setup_UI::open_profile_editor()
{
    setup_open = 1;
    setup_window->show();
    center_window_in_work_area(*setup_window, seams_.work_area());
    refresh(world_);
}

void Setup_UI::hide_profile_editor()
{
    if (setup_window)
        setup_window->hide();
    if (keyboard_window)
        close_key_capture();
}

void centred_in_work_area(const Work_Area& area, int w, int h, int& x, int& y)
{
    // The work area starts at (area.x, area.y) and is area.w x area.h large.
    x = area.x + (area.w - w) / 2;
    // Example: an area at 0,0 of 1920 x 1040 and an 800 x 600 window give x = 560, y = 220. A
    // window larger than the area starts before the area's edge.
    y = area.y + (area.h - h) / 2;
}

void center_window_in_work_area(Fl_Window& window, const Work_Area& area)
{
    int x = 0;
    int y = 0;
    centred_in_work_area(area, window.w(), window.h(), x, y);
    window.position(x, y);
}

Setup_UI& setup_ui()
{
    // Built on the first call from the program's settings block and the desktop seams, and
    // destroyed at program exit.
    static Setup_UI ui(profiles_and_settings(), restart_flag(), settings_file_name, Setup_Seams::desktop());
    return ui;
}

