// Key capture: a binding button opens the on-screen keyboard, a click on one of its keys binds
// that key to the action.
#include "setup/Setup_UI.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"

// Caps, places and SDL 1.2 key symbols. "roll" is the Scroll Lock key (302); the navigation
// block's "up" and "down" are Page Up and Page Down.
const On_Screen_Key on_screen_keys[102] = {
    {"Esc", 10, 10, 30, 25, 27},      {"F1", 80, 10, 30, 25, 282},     {"F2", 115, 10, 30, 25, 283},
    {"F3", 150, 10, 30, 25, 284},     {"F4", 185, 10, 30, 25, 285},    {"F5", 235, 10, 30, 25, 286},
    {"F6", 270, 10, 30, 25, 287},     {"F7", 305, 10, 30, 25, 288},    {"F8", 340, 10, 30, 25, 289},
    {"F9", 390, 10, 30, 25, 290},     {"F10", 425, 10, 30, 25, 291},   {"F11", 460, 10, 30, 25, 292},
    {"F12", 495, 10, 30, 25, 293},    {"print", 540, 10, 30, 25, 316}, {"roll", 575, 10, 30, 25, 302},
    {"break", 610, 10, 30, 25, 318},

    {"`", 10, 50, 30, 25, 96},        {"1", 45, 50, 30, 25, 49},       {"2", 80, 50, 30, 25, 50},
    {"3", 115, 50, 30, 25, 51},       {"4", 150, 50, 30, 25, 52},      {"5", 185, 50, 30, 25, 53},
    {"6", 220, 50, 30, 25, 54},       {"7", 255, 50, 30, 25, 55},      {"8", 290, 50, 30, 25, 56},
    {"9", 325, 50, 30, 25, 57},       {"0", 360, 50, 30, 25, 48},      {"-", 395, 50, 30, 25, 45},
    {"=", 430, 50, 30, 25, 61},       {"<--", 465, 50, 60, 25, 8},     {"ins", 540, 50, 30, 25, 277},
    {"home", 575, 50, 30, 25, 278},   {"up", 610, 50, 30, 25, 280},    {"num", 655, 50, 30, 25, 300},
    {"/", 690, 50, 30, 25, 267},      {"*", 725, 50, 30, 25, 268},     {"-", 760, 50, 30, 25, 269},

    {"tab", 10, 80, 45, 25, 9},       {"Q", 60, 80, 30, 25, 113},      {"W", 95, 80, 30, 25, 119},
    {"E", 130, 80, 30, 25, 101},      {"R", 165, 80, 30, 25, 114},     {"T", 200, 80, 30, 25, 116},
    {"Y", 235, 80, 30, 25, 121},      {"U", 270, 80, 30, 25, 117},     {"I", 305, 80, 30, 25, 105},
    {"O", 340, 80, 30, 25, 111},      {"P", 375, 80, 30, 25, 112},     {"[", 410, 80, 30, 25, 91},
    {"]", 445, 80, 30, 25, 93},       {"return", 490, 80, 35, 55, 13}, {"del", 540, 80, 30, 25, 127},
    {"end", 575, 80, 30, 25, 279},    {"down", 610, 80, 30, 25, 281},  {"7", 655, 80, 30, 25, 263},
    {"8", 690, 80, 30, 25, 264},      {"9", 725, 80, 30, 25, 265},     {"+", 760, 80, 30, 55, 270},

    {"caps l.", 10, 110, 55, 25, 301}, {"A", 70, 110, 30, 25, 97},     {"S", 105, 110, 30, 25, 115},
    {"D", 140, 110, 30, 25, 100},     {"F", 175, 110, 30, 25, 102},    {"G", 210, 110, 30, 25, 103},
    {"H", 245, 110, 30, 25, 104},     {"J", 280, 110, 30, 25, 106},    {"K", 315, 110, 30, 25, 107},
    {"L", 350, 110, 30, 25, 108},     {";", 385, 110, 30, 25, 59},     {"'", 420, 110, 30, 25, 39},
    {"#", 455, 110, 30, 25, 35},      {"4", 655, 110, 30, 25, 260},    {"5", 690, 110, 30, 25, 261},
    {"6", 725, 110, 30, 25, 262},

    {"shift", 10, 140, 35, 25, 304},  {"<", 50, 140, 30, 25, 60},      {"Z", 85, 140, 30, 25, 122},
    {"X", 120, 140, 30, 25, 120},     {"C", 155, 140, 30, 25, 99},     {"V", 190, 140, 30, 25, 118},
    {"B", 225, 140, 30, 25, 98},      {"N", 260, 140, 30, 25, 110},    {"M", 295, 140, 30, 25, 109},
    {",", 330, 140, 30, 25, 44},      {".", 365, 140, 30, 25, 46},     {"/", 400, 140, 30, 25, 47},
    {"right shift", 435, 140, 90, 25, 303}, {"up", 575, 140, 30, 25, 273}, {"1", 655, 140, 30, 25, 257},
    {"2", 690, 140, 30, 25, 258},     {"3", 725, 140, 30, 25, 259},    {"return", 760, 140, 30, 55, 271},

    {"Strg", 10, 170, 35, 25, 306},   {"ALT", 100, 170, 40, 25, 308},  {"SPACE", 145, 170, 205, 25, 32},
    {"AltGr", 355, 170, 40, 25, 307}, {"Strg", 490, 170, 35, 25, 305}, {"left", 540, 170, 30, 25, 276},
    {"down", 575, 170, 30, 25, 274},  {"right", 610, 170, 30, 25, 275}, {"0", 655, 170, 65, 25, 256},
    {",", 725, 170, 30, 25, 266},
};

// Opens key capture for game action index, whose record lies at binding_game_first + index in the
// current binding set. An index outside 0 to binding_game_count - 1 does nothing.
void Setup_UI::select_key_for_game(int index)
{
    if (index < 0 || index >= binding_game_count)
        return;
    // An arrow key bound now is marked on the keyboard: its on-screen key takes the focus.
    const int32_t sym = profile().current_binding_set().bindings[binding_game_first + index].key.sym;
    // Only the symbols 273 to 276 move the focus; in the table these are the up, down, right and
    // left keys. Each of the four has one table entry, so at most one key is focused, and any
    // other bound key leaves the focus where it was.
    for (size_t i = 0; i < std::size(on_screen_keys); ++i)
        if (sym >= 273 && sym <= 276 && on_screen_keys[i].sym == sym)
            Fl::focus(profile_editor.keys[i]);
    // The action's name comes from the game-key name table at the same index and becomes part of
    // the window caption.
    start_capture(binding_game_first + index, option_tables().game_key_names[size_t(index)]);
}

// Works as select_key_for_game does, for interface actions with records from
// binding_interface_first, but without moving the keyboard focus.
void Setup_UI::select_key_for_interface(int index)
{
    if (index < 0 || index >= binding_interface_count)
        return;
    start_capture(binding_interface_first + index, option_tables().interface_key_names[size_t(index)]);
}

// Works as select_key_for_interface does, for camera actions with records from
// binding_camera_first.
void Setup_UI::select_key_for_camera(int index)
{
    if (index < 0 || index >= binding_camera_count)
        return;
    start_capture(binding_camera_first + index, option_tables().camera_key_names[size_t(index)]);
}

// Remembers the profile, binding set and record as they are when the capture starts, so a key
// clicked later goes to that record. The window caption names the action.
void Setup_UI::start_capture(int record, const char* action)
{
    binding_slot_.profile = settings_.current_profile_index;
    binding_slot_.set = profile().current_binding_set_index;
    binding_slot_.record = record;
    // The caption is built in Latin-1, as the action name is, and converted to UTF-8 for the
    // window title.
    capture_caption_ = latin1_to_utf8(std::string("select key for ") + action);
    // The window keeps only the pointer: the caption lives as long as this object.
    keyboard_window->label(capture_caption_.c_str());
    // The keyboard stays open until inject_key or close_key_capture runs.
    keyboard_window->show();
}

// Binds sym to the remembered record and ends the capture. InputEvent::from_key(sym) replaces the
// record whole, so whatever it bound before is gone.
void Setup_UI::inject_key(int32_t sym)
{
    // Only into the profile the capture began in.
    if (binding_slot_.set >= 0 && binding_slot_.profile == settings_.current_profile_index) {
        // The set comes from the slot, not from the profile's current set, so the key lands in the
        // set where the capture began.
        InputEvent& record = profile().binding_sets[binding_slot_.set].bindings[binding_slot_.record];
        record = InputEvent::from_key(sym);
    }
    // The window closes and the labels are redrawn after every click, also when the key was
    // dropped because the profile changed.
    close_key_capture();
    refresh_binding_labels();
}

// Resets the slot to InputEvent_Slot's default and hides the keyboard. inject_key writes only
// while the slot's set is zero or more.
void Setup_UI::close_key_capture()
{
    binding_slot_ = InputEvent_Slot();
    keyboard_window->hide();
}
