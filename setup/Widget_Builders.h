#pragma once
// Widgets made with the setup windows' common settings (framed groups, check and radio buttons,
// sliders, help views), and values read back from widgets safely.

#include <cstdint>

class Fl_Button;
class Fl_Check_Button;
class Fl_Group;
class Fl_Help_View;
class Fl_Round_Button;
class Fl_Valuator;
class Fl_Value_Slider;
class Fl_Widget;

// A framed group with its label at the top left; the caller ends it.
Fl_Group* framed_group(int x, int y, int w, int h, const char* label);
Fl_Check_Button* check_button(int x, int y, int w, int h, const char* label, const char* tooltip = nullptr);
Fl_Round_Button* radio_button(int x, int y, int w, int h, const char* label, const char* tooltip = nullptr);
// A horizontal slider with its label to the right.
Fl_Value_Slider* value_slider(int x, int y, int w, int h, const char* label, double low, double high, double step);
Fl_Help_View* help_view(int x, int y, int w, int h, const char* label);

// A valuator's value as the widget itself can hold it: rounded to its step and inside its range
// (a typed or outside value may be neither, or not a number), so a conversion to an integer is
// defined.
double valuator_value(Fl_Valuator& valuator);
// 1 when the button is set, else 0.
uint8_t checked(const Fl_Widget* widget);
