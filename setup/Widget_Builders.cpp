// Widgets with the setup windows' common settings.
#include "setup/Widget_Builders.h"

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Value_Slider.H>

// The group becomes the current one when made, so widgets made next go into it until it is ended;
// its label stands above at the left.
Fl_Group* framed_group(int x, int y, int w, int h, const char* label)
{
    Fl_Group* group = new Fl_Group(x, y, w, h, label);
    group->box(FL_DOWN_BOX);
    group->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    return group;
}

// The tooltip is set only when one is given.
Fl_Check_Button* check_button(int x, int y, int w, int h, const char* label, const char* tooltip)
{
    Fl_Check_Button* button = new Fl_Check_Button(x, y, w, h, label);
    button->down_box(FL_DOWN_BOX);
    if (tooltip)
        button->tooltip(tooltip);
    return button;
}

Fl_Round_Button* radio_button(int x, int y, int w, int h, const char* label, const char* tooltip)
{
    Fl_Round_Button* button = new Fl_Round_Button(x, y, w, h, label);
    // As radio buttons, setting one turns off the others of the same parent group.
    button->type(FL_RADIO_BUTTON);
    button->down_box(FL_ROUND_DOWN_BOX);
    if (tooltip)
        button->tooltip(tooltip);
    return button;
}

// The slider runs horizontally, its value shown at size 14 and its label to its right.
Fl_Value_Slider* value_slider(int x, int y, int w, int h, const char* label)
{
    Fl_Value_Slider* slider = new Fl_Value_Slider(x, y, w, h, label);
    slider->type(FL_HOR_SLIDER);
    slider->textsize(14);
    slider->align(FL_ALIGN_RIGHT);
    return slider;
}

Fl_Help_View* help_view(int x, int y, int w, int h, const char* label)
{
    Fl_Help_View* view = new Fl_Help_View(x, y, w, h, label);
    view->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    return view;
}
