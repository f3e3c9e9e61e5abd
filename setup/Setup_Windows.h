#pragma once
// The setup windows built, all unshown: places, labels, tooltips and menu items of their widgets
// (no callbacks: Setup_UI connects them), and their tables, one per tab, pairing each value
// widget with its field.

#include <vector>

#include "setup/Setup_UI.h"

class Fl_Double_Window;

// The on-screen keyboard (its keys into widgets.keys).
Fl_Double_Window* build_keyboard_window(Profile_Editor_Widgets& widgets);
// The profile editor ("edit your Profile:") and its seven tabs.
Fl_Double_Window* build_profile_editor(Profile_Editor_Widgets& widgets);
void build_profile_editor_tabs(Profile_Editor_Widgets& widgets);
// The settings window ("Game Settings").
Fl_Double_Window* build_settings_window(Settings_Widgets& widgets);

// The tables of the two windows' tabs, in the order of the tabs.
std::vector<Widget_Row> settings_window_rows(Settings_Widgets& widgets);
std::vector<Widget_Row> profile_editor_rows(Profile_Editor_Widgets& widgets);
