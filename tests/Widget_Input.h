#pragma once
// Toolkit widgets set as the user would set them, then their callbacks run as the toolkit runs
// them (no event loop and no window shown).

#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Valuator.H>

inline void set_value(Fl_Valuator* valuator, double value)
{
    valuator->value(value);
    valuator->do_callback();
}

// A radio button set also clears the others of its group.
inline void set_checked(Fl_Button* button, bool on)
{
    if (button->type() == FL_RADIO_BUTTON && on)
        button->setonly();
    else
        button->value(on);
    button->do_callback();
}

inline void type_text(Fl_Input* input, const std::string& text)
{
    input->value(text.c_str());
    input->do_callback();
}

inline void type_text(Fl_Input_Choice* input, const std::string& text)
{
    input->value(text.c_str());
    input->do_callback();
}

inline void pick_item(Fl_Menu_* menu, int item)
{
    menu->value(item);
    menu->do_callback();
}
