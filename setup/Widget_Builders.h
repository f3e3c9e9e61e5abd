#pragma once
// Widgets made with the setup windows' common settings (framed groups, check and radio buttons,
// sliders, help views).


class Fl_Button;
class Fl_Check_Button;
class Fl_Group;
class Fl_Help_View;
class Fl_Round_Button;
class Fl_Value_Slider;

// A framed group with its label at the top left; the caller ends it.
Fl_Group* framed_group(int x, int y, int w, int h, const char* label);
Fl_Check_Button* check_button(int x, int y, int w, int h, const char* label, const char* tooltip = nullptr);
Fl_Round_Button* radio_button(int x, int y, int w, int h, const char* label, const char* tooltip = nullptr);
// A horizontal slider with its label to the right (its range and step come from its row).
Fl_Value_Slider* value_slider(int x, int y, int w, int h, const char* label);
Fl_Help_View* help_view(int x, int y, int w, int h, const char* label);

