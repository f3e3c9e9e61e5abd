// The setup windows and their widgets: places, labels and tooltips.
#include "setup/Setup_Windows.h"

#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Value_Slider.H>

#include "settings/Profiles_And_Settings.h"
#include "setup/Fill_Menu_Items.h"
#include "setup/Widget_Builders.h"

namespace {

const char* const close_tooltip =
    "close the profile editor window and return to the profile selection page.";
const char* const reset_tooltip = "resets all settings, inclusive key configurations.";

// Makes an input with a drop-down list in the current group, its label above at the left; the
// tooltip is set only when one is given, and the items fill its menu button's list in their order.
Fl_Input_Choice* input_choice(int x, int y, int w, int h, const char* label, const char* tooltip,
                              const std::vector<std::string>& items)
{
    Fl_Input_Choice* choice = new Fl_Input_Choice(x, y, w, h, label);
    choice->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    if (tooltip)
        choice->tooltip(tooltip);
    fill_menu_items(*choice->menubutton(), items);
    return choice;
}

// The frame of both windows: the window and its tabs (labelled alike in both), left open for
// the pages.
Fl_Double_Window* tabbed_window(const char* title, Fl_Tabs*& tabs)
{
    // The window and then the tabs each become the current group when made, so widgets made after
    // this call go into the tabs until the caller ends them; the tabs stop at 430, leaving the
    // strip below for the buttons.
    Fl_Double_Window* window = new Fl_Double_Window(750, 465, title);
    tabs = new Fl_Tabs(0, 0, 750, 430, "edit your Profile ");
    tabs->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    return window;
}

// "OK", "close" and "reset" below the tabs of both windows.
void window_buttons(Fl_Button*& ok, Fl_Button*& close, Fl_Button*& reset)
{
    // Called only after the tabs are ended, so the three buttons land in the window beneath the
    // tabs rather than on a page.
    ok = new Fl_Button(315, 435, 120, 25, "OK");
    ok->labelfont(FL_HELVETICA_BOLD);
    close = new Fl_Button(665, 435, 80, 25, "close");
    close->tooltip(close_tooltip);
    reset = new Fl_Button(5, 435, 80, 25, "reset");
    reset->tooltip(reset_tooltip);
}

const char* const sleep_tooltip =
    "time in milliseconds the vantomel sleeps. if zero, the program runs a maximum possible frames per second. all "
    "cpu time is taken. \n this gives smoother animations under windows, but if you are running under linux or go "
    "mobile, it is better to release some cpu cycles to save battery and not get punished by the scheduler.";

void build_general_tab(Settings_Widgets& s)
{
    // Each page starts just below the tab labels at y 25.
    s.general = new Fl_Group(0, 25, 745, 400, "General");
    // framed_group leaves its group open, so the two check buttons go into it until the end call
    // below makes the page current again.
    framed_group(20, 65, 240, 60, "system settings:");
    s.create_shortcut = check_button(25, 75, 140, 20, "create shortcut",
                                     "if checked, each time plovarith is closed, a shortcut on the desktop is "
                                     "created for your convenience.");
    s.show_console = check_button(25, 95, 140, 20, "show console");
    Fl_Group::current()->end();

    // A group with no children, made only to show its label wrapped inside its box; it is ended at
    // once so later widgets stay on the page.
    Fl_Group* hint =
        new Fl_Group(295, 60, 155, 70, "hint: move mouse over an option for a detailed description / tooltip.");
    hint->align(FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    hint->end();

    framed_group(20, 185, 240, 110, "Computer speed:");
    // The four presets share one framed group, so as radio buttons only one can be on; they are
    // made from the highest number down, and preset 2 starts chosen.
    s.preset[3] = radio_button(30, 195, 230, 20, "high end (>2GHz, GPU)");
    s.preset[2] = radio_button(30, 215, 230, 20, "fast (1GHz, decent 3D card)");
    s.preset[2]->set();
    s.preset[1] = radio_button(30, 235, 210, 20, "medium (older 3D card)");
    s.preset[0] = radio_button(30, 255, 230, 20, "slow (no 3D card)");
    Fl_Group::current()->end();

    // Made after the framed group is ended, so the slider sits directly on the page; its range and
    // step are set when its row is connected.
    s.sleep = value_slider(20, 135, 240, 25, "vantomel sleep [ms]");
    s.sleep->tooltip(sleep_tooltip);
    s.general->end();
}

void build_display_tab(Settings_Widgets& s)
{
    // Each page after the first starts hidden, so General is the page shown first.
    s.display = new Fl_Group(0, 25, 740, 395, "Display");
    s.display->hide();
    framed_group(15, 60, 500, 285, "screen resolution settings:");
    s.fullscreen = check_button(25, 70, 85, 20, "fullscreen", "enable this checkbox to play in fullscreen mode.");
    // Both sizes are editable lists: an item can be picked or any number typed, and the settings
    // window reads the pair as the screen size.
    s.width = input_choice(25, 156, 95, 24, "custom (choose/edit):", "select or input width.",
                           {"320", "640", "720", "800", "1024", "1280", "1360", "1366", "1400", "1600", "1900"});
    s.height = input_choice(130, 156, 95, 24, "x", "select or input the height.",
                            {"200", "240", "480", "576", "600", "720", "768", "960", "1024", "1050", "1080", "1200",
                             "1900"});
    // "x" stands between the two sizes ("800 x 600"), not over the label of the first.
    s.height->align(FL_ALIGN_LEFT);
    // Its items are the texts of standard_resolutions in table order, so an item's number is its
    // row's index there, which the choice's callback and show_resolution rely on.
    s.standard_resolution = new Fl_Choice(25, 110, 200, 25, "standard resolutions:");
    s.standard_resolution->down_box(FL_BORDER_BOX);
    s.standard_resolution->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    s.standard_resolution->tooltip("choose among different standard fullscreen resolutions.");
    std::vector<std::string> rows;
    for (const Standard_Resolution& row : standard_resolutions)
        rows.push_back(row.text);
    fill_menu_items(*s.standard_resolution, rows);
    s.selected_resolution = new Fl_Output(25, 201, 200, 24, "selected resolution:");
    s.selected_resolution->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    s.selected_resolution->tooltip("shows the selected resolution");
    s.hardware_modes = help_view(285, 80, 225, 260, "hardware modes:");
    s.antialiasing = value_slider(25, 250, 200, 25, "fullscreen antialiasing:");
    s.antialiasing->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    s.antialiasing->tooltip("enables fullscreen antialiasing. zero turns FSAA off. 2x antialiasing is often enough.");
    // Ends the framed group opened above, which holds every widget of this page, and then the page
    // itself.
    Fl_Group::current()->end();
    s.display->end();
}

} // namespace

Fl_Double_Window* build_keyboard_window(Profile_Editor_Widgets& e)
{
    // One button per entry of on_screen_keys, placed and labelled by the entry; e.keys gets them
    // in table order.
    Fl_Double_Window* window = new Fl_Double_Window(792, 201);
    for (const On_Screen_Key& key : on_screen_keys) {
        Fl_Button* button = new Fl_Button(key.x, key.y, key.w, key.h, key.cap);
        const std::string cap = key.cap;
        // These three captions are drawn at size 11 instead of the default.
        if (cap == "print" || cap == "roll" || cap == "break")
            button->labelsize(11);
        e.keys.push_back(button);
    }
    // The layout choice: nothing reads it.
    Fl_Choice* layout = new Fl_Choice(700, 10, 85, 25, "layout:");
    layout->down_box(FL_BORDER_BOX);
    fill_menu_items(*layout, {"american", "german"});
    layout->value(0);
    // Ending the window keeps later widgets out of it.
    window->end();
    window->hide();
    return window;
}

Fl_Double_Window* build_profile_editor(Profile_Editor_Widgets& e)
{
    // The tabs stay open while build_profile_editor_tabs adds its pages, are ended before the
    // buttons so those land in the window, and the window is ended last.
    Fl_Double_Window* window = tabbed_window("edit your Profile:", e.tabs);
    build_profile_editor_tabs(e);
    e.tabs->end();
    window_buttons(e.ok, e.close, e.reset);
    window->end();
    return window;
}

Fl_Double_Window* build_settings_window(Settings_Widgets& s)
{
    Fl_Double_Window* window = tabbed_window("Game Settings", s.tabs);
    build_general_tab(s);
    build_display_tab(s);

    // The remaining pages follow the same pattern: each is hidden and ended before the next page
    // begins.
    s.audio = new Fl_Group(0, 25, 735, 395, "Audio");
    s.audio->hide();
    {
        s.audio_view = help_view(230, 60, 291, 180, "hardware modes:");
        s.audio_device = input_choice(30, 62, 180, 25, "choose audio device:", nullptr, {"default"});
    }
    s.audio->end();

    s.joystick = new Fl_Group(5, 25, 740, 390, "Joystick");
    s.joystick->hide();
    {
        s.joystick_view = help_view(20, 60, 310, 305, "joystick hardware info:");
        s.joystick_refresh = new Fl_Button(265, 370, 64, 20, "refresh");
        // A box made only for its label beside the refresh button; the page owns it, so the
        // pointer is not kept.
        Fl_Box* plug_in = new Fl_Box(181, 372, 30, 16, "plugin joysticks and");
        (void)plug_in;
    }
    s.joystick->end();

    s.credits = new Fl_Group(0, 25, 750, 405, "Credits");
    s.credits->hide();
    s.credits_view = help_view(10, 35, 725, 380, nullptr);
    s.credits->end();

    s.tabs->end();
    window_buttons(s.ok, s.close, s.reset);
    window->end();
    return window;
}
