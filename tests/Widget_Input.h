#pragma once
// Toolkit widgets set as the user would set them, then their callbacks run as the toolkit runs
// them (no event loop and no window shown); and keys pressed as the toolkit hands them to the
// widget with the keyboard focus, one by one.

#include <string>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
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

// A key pressed and released in the window, as the toolkit delivers it from the X server: the
// widget with the focus (then its groups) gets it. `text` is what the key types.
inline void press_key(Fl_Window* window, int key, const std::string& text = "", int state = 0)
{
    Fl::e_keysym = key;
    Fl::e_state = state;
    Fl::e_text = const_cast<char*>(text.c_str());
    Fl::e_length = static_cast<int>(text.size());
    Fl::handle(FL_KEYDOWN, window);
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
    Fl::handle(FL_KEYUP, window);
    Fl::e_state = 0;
}

// The text typed key by key (ASCII).
inline void type_keys(Fl_Window* window, const std::string& text)
{
    for (char c : text)
        press_key(window, static_cast<unsigned char>(c), std::string(1, c));
}

// The widget clicked into and its text wiped (Ctrl+A, Backspace), as before typing anew.
inline void clear_by_keys(Fl_Window* window, Fl_Widget* widget)
{
    widget->take_focus();
    press_key(window, 'a', "\x01", FL_CTRL);
    press_key(window, FL_BackSpace, "\b");
}
