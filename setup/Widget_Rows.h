#pragma once
// Widget_Row: one row of a tab's table: a widget of the setup windows, the stored value it shows
// and edits, how it shows it (unit, range, step) and when it stores it. Both directions go by
// the row: filling (stored value into the widget) and storing (the widget's value into the block,
// by the widget's callback).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "setup/Setup_Fields.h"

class Fl_Button;
class Fl_Choice;
class Fl_Input;
class Fl_Round_Button;
class Fl_Valuator;
class Fl_Widget;
class Setup_UI;

// What a row does once it has stored a value.
using Row_Hook = void (*)(Setup_UI& ui);

struct Widget_Row {
    enum class Kind {
        number, // a slider or value input: the field in the spec's unit, range and step
        check,  // a check button: the flag (and a second flag set with it)
        one_of, // a choice, or a group of radio buttons: item i stores values[i]
        text,   // a text input: the profile's text field, cut to its size, in Latin-1
    };
    Kind kind = Kind::number;
    std::vector<Fl_Widget*> widgets; // the widget; for radio buttons, the group's in order
    Stored_Field field;
    Stored_Field also;               // check: a second flag, set with the first, never shown
    Number_Spec spec;                // number
    std::vector<int32_t> values;     // one_of: the stored value of each item (none: its index)
    Text_Field text;                 // text
    // text: what the field is called, for a field that takes a text whole or not at all: a text
    // with a character its Latin-1 cannot hold is refused with a message, the stored one kept.
    const char* whole_latin1 = nullptr;
    Apply when = Apply::on_release;
    Row_Hook then = nullptr;

    // The same row with a hook that runs after each store.
    Widget_Row with_hook(Row_Hook hook) const;
    // The same text row, refusing a text its Latin-1 field cannot hold (see whole_latin1).
    Widget_Row taken_whole(const char* what) const;
};

Widget_Row number_row(Fl_Valuator* widget, Stored_Field field, Number_Spec spec, Apply when = Apply::on_change);
Widget_Row check_row(Fl_Button* widget, Stored_Field field, Stored_Field also = {});
Widget_Row radio_row(Fl_Round_Button* const* radios, size_t count, std::vector<int32_t> values, Stored_Field field);
template <size_t N>
Widget_Row radio_row(Fl_Round_Button* (&radios)[N], std::vector<int32_t> values, Stored_Field field)
{
    return radio_row(radios, N, std::move(values), field);
}
Widget_Row choice_row(Fl_Choice* widget, Stored_Field field, std::vector<int32_t> values = {},
                      Apply when = Apply::on_release);
Widget_Row text_row(Fl_Input* widget, Text_Field text, Apply when = Apply::on_release);

// Gives each row's widgets the row's range, step and timing, and a callback that stores by the
// row (nothing is stored while the row's record is missing, or no item is chosen; the hook runs
// only after a store). The rows must stay in place as long as the widgets live.
void connect_rows(std::vector<Widget_Row>& rows);

// Shows the stored value in the row's widgets; a missing record leaves them as they are.
void fill_row(const Widget_Row& row, const Edit_Target& target);

// The toolkit's timing flags for a row's timing.
int toolkit_when(Apply when);
