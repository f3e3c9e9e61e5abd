// The settings window's callbacks: the machine's settings (sleep, console, shortcut, presets,
// screen size, full screen, anti-aliasing, audio device, joysticks).
#include "setup/Setup_Windows.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Value_Slider.H>
#include <FL/Fl_Window.H>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "settings/Default_Settings.h"
#include "settings/Profiles_And_Settings.h"
#include "setup/Setup_World.h"

// Two rows use the multiplication sign; the menu marks "1280x1024 (4:3 LCD)" as its value, which
// a plain choice does not show.
const Standard_Resolution standard_resolutions[14] = {
    {"320x240 (mcga)", 320, 240},
    {"640x480 (vga)", 640, 480},
    {"720x486 (NTSC)", 720, 486},
    {"768x576 (PAL)", 768, 576},
    {"800x600 (svga)", 800, 600},
    {"1024x768 (CRT, Plasma)", 1024, 768},
    {"1280x720 (DLP, LCoS)", 1280, 720},
    {"1280\xC3\x97" "960 (LCD)", 1280, 960},
    {"1280x1024 (4:3 LCD)", 1280, 1024},
    {"1366x768 (LCD-TV)", 1366, 768},
    {"1400x1050 (4:3 LCD)", 1400, 1050},
    {"1900x1200 (16:10 LCD)", 1900, 1200},
    {"1600\xC3\x97" "1200 (4:3 LCD)", 1600, 1200},
    {"1920x1080 (fullHD LCD-TV)", 1920, 1080},
};


std::string display_modes_html(const Display_Modes& modes)
{
    switch (modes.kind) {
    case Display_Modes::Kind::none:
        return "<b>No modes available!</b>";
    case Display_Modes::Kind::any:
        return "<br>All resolutions available.";
    case Display_Modes::Kind::listed:
        break;
    }
    std::string html = "<br>Available Modes:\n<ul>";
    for (const Display_Modes::Size& size : modes.sizes)
        html += "<li>" + std::to_string(size.width) + "x" + std::to_string(size.height) + "</li>";
    return html + "</ul>";
}

namespace {

void mark_display_changed(Setup_UI& ui)
{
    ui.profile_changed = 1;
}

std::vector<Widget_Row> general_rows(Settings_Widgets& s)
{
    return {
        // Checked also while the question was not asked yet (-1).
        check_row(s.create_shortcut, field_of<&Profiles_And_Settings::shortcut_answer>()),
        check_row(s.show_console, field_of<&Player_Profile::show_console>()),
        // A preset stores its number, then everything it sets (shown by a refresh).
        radio_row(s.preset, {0, 1, 2, 3}, field_of<&Player_Profile::performance_preset>())
            .with_hook([](Setup_UI& ui) { ui.apply_preset(); }),
        number_row(s.sleep, field_of<&Player_Profile::sleep_ms>(), {1, 0, 60, 1}),
    };
}

std::vector<Widget_Row> display_rows(Settings_Widgets& s)
{
    // The screen size has no row: both sides are set together, from the inputs or the list.
    return {
        check_row(s.fullscreen, field_of<&Player_Profile::full_screen>()).with_hook(mark_display_changed),
        number_row(s.antialiasing, field_of<&Player_Profile::antialiasing>(), {1, 0, 16, 2})
            .with_hook(mark_display_changed),
    };
}

} // namespace

std::vector<Widget_Row> settings_window_rows(Settings_Widgets& s)
{
    std::vector<Widget_Row> rows = general_rows(s);
    for (Widget_Row& row : display_rows(s))
        rows.push_back(row);
    return rows;
}

void Setup_UI::connect_settings_actions()
{
    Settings_Widgets& s = game_settings;
    s.standard_resolution->callback([](Fl_Widget* w, void*) {
        const int item = static_cast<Fl_Choice*>(w)->value();
        if (item >= 0 && item < static_cast<int>(std::size(standard_resolutions)))
            Setup_UI::of(w).set_resolution(standard_resolutions[item].width, standard_resolutions[item].height);
    });
    // A typed side is taken on Enter or when the focus leaves: set_resolution shows the size in
    // both inputs, which at each keystroke would rewrite what is being typed.
    for (Fl_Input_Choice* side : {s.width, s.height}) {
        side->input()->when(Fl_When(toolkit_when(Apply::on_enter)));
        side->callback([](Fl_Widget* w, void*) { Setup_UI::of(w).read_typed_resolution(); });
    }

    // The device opens again on Enter or when the input loses the focus, not on every key: each
    // opening closes the sound output and its context. A menu item puts the device's name (not
    // the item's escaped label) into the input.
    s.audio_device->input()->when(Fl_When(toolkit_when(Apply::on_enter)));
    s.audio_device->callback([](Fl_Widget* w, void*) {
        Setup_UI::of(w).set_audio_device(static_cast<Fl_Input_Choice*>(w)->value());
    });
    s.audio_device->menubutton()->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = Setup_UI::of(w);
        const int item = static_cast<Fl_Menu_Button*>(w)->value();
        if (item < 0 || item >= static_cast<int>(ui.audio_devices_.size()))
            return;
        ui.game_settings.audio_device->value(ui.audio_devices_[item].c_str());
        ui.set_audio_device(ui.audio_devices_[item]);
    });
    s.joystick_refresh->callback([](Fl_Widget* w, void*) { Setup_UI::of(w).refresh_joysticks(); });

    s.ok->callback([](Fl_Widget* w, void*) { Setup_UI::of(w).save_and_close_settings(); });
    s.close->callback([](Fl_Widget* w, void*) { Setup_UI::of(w).save_and_close_settings(); });
    s.reset->callback([](Fl_Widget* w, void*) { Setup_UI::of(w).confirm_reset_general_settings(); });
}

void Setup_UI::set_resolution(int32_t width, int32_t height)
{
    profile().screen_width = width;
    profile().screen_height = height;
    show_resolution();
    profile_changed = 1;
}

void Setup_UI::show_resolution()
{
    // Both sides in their inputs too, so that a side typed next goes with the other one shown.
    Settings_Widgets& s = game_settings;
    const std::string width = std::to_string(profile().screen_width);
    const std::string height = std::to_string(profile().screen_height);
    s.width->value(width.c_str());
    s.height->value(height.c_str());
    s.selected_resolution->value((width + "x" + height).c_str());
    // The list shows the stored size's row, or none when no row has it.
    int item = -1;
    for (int i = 0; i < static_cast<int>(std::size(standard_resolutions)); ++i)
        if (standard_resolutions[i].width == profile().screen_width &&
            standard_resolutions[i].height == profile().screen_height)
            item = i;
    s.standard_resolution->value(item);
}

void Setup_UI::read_typed_resolution()
{
    int32_t width = typed_screen_side(game_settings.width->value());
    int32_t height = typed_screen_side(game_settings.height->value());
    // A typed size must leave the window within reach: at most the screen's work area, at least
    // 320 x 240. The inputs then show the size taken.
    const Work_Area area = seams_.work_area ? seams_.work_area() : Work_Area{};
    const int32_t typed_width = width;
    const int32_t typed_height = height;
    if (keep_window_size_within(width, height, area.w, area.h))
        log_error("\nthe typed window size " + to_string(typed_width) + "x" + to_string(typed_height) +
                  " is not between " + to_string(min_window_width) + "x" + to_string(min_window_height) +
                  " and the screen's " + to_string(area.w) + "x" + to_string(area.h) + ": taken as " +
                  to_string(width) + "x" + to_string(height));
    set_resolution(width, height);
}

void Setup_UI::apply_preset()
{
    Player_Profile& p = profile();
    const Player_Profile before = p;
    apply_performance_preset(p, p.performance_preset);
    // A preset may change the screen size or the anti-aliasing: the window must open anew.
    if (display_settings_differ(p, before))
        profile_changed = 1;
    // Show what the preset changed in the other widgets.
    refresh(world_);
}

void Setup_UI::set_audio_device(const std::string& name)
{
    if (world_)
        world_->reopen_audio_device(name);
    // The device's name is kept as OpenAL gives it (it is handed back to OpenAL), cut to the field.
    set_text_field(profile().sound_device, name.c_str());
}

void Setup_UI::refresh_joysticks()
{
    if (world_)
        game_settings.joystick_view->value(world_->joysticks_html().c_str());
}
