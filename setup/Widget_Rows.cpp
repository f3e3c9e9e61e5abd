// The rows of the setup windows' tables: connecting their widgets, storing and filling by them.
#include "setup/Widget_Rows.h"

#include <algorithm>
#include <string>

#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Valuator.H>

#include "base/Log.h"
#include "setup/Message_Box.h"
#include "setup/Setup_UI.h"

namespace {

// A row with more than one widget is a group of radio buttons; a one-of row with a single widget
// is read as an Fl_Choice.
bool is_radio_group(const Widget_Row& row)
{
    return row.widgets.size() > 1;
}

// The number of items (or radio buttons) of a one-of row.
int item_count(const Widget_Row& row)
{
    if (!row.values.empty())
        return static_cast<int>(row.values.size());
    if (is_radio_group(row))
        return static_cast<int>(row.widgets.size());
    // Fl_Choice::size counts the menu's closing entry, so 14 items give 15 and this returns 14.
    return static_cast<const Fl_Choice*>(row.widgets[0])->size() - 1; // the menu's end counts
}

// The item or radio chosen in a one-of row, or -1.
int chosen_item(const Widget_Row& row, const Fl_Widget& widget)
{
    if (is_radio_group(row)) {
        // The radio's place among the row's widgets is its item; the widget passed is the one
        // whose callback fired.
        const auto radio = std::find(row.widgets.begin(), row.widgets.end(), &widget);
        return static_cast<int>(radio - row.widgets.begin());
    }
    const int item = static_cast<const Fl_Choice&>(widget).value();
    // No chosen item, or one past the counted items, gives -1, so nothing is stored.
    return item >= 0 && item < item_count(row) ? item : -1;
}

double item_value(const Widget_Row& row, int item)
{
    // Without listed values the item number itself is the value.
    return row.values.empty() ? item : row.values[size_t(item)];
}

// Stores the widget's value by the row; false when nothing was stored.
bool store(const Widget_Row& row, Fl_Widget& widget, Edit_Target& target)
{
    if (row.kind == Widget_Row::Kind::text) {
        Player_Profile& profile = target.settings.current_profile();
        Fl_Input& input = static_cast<Fl_Input&>(widget);
        const std::string typed = input.value();
        // A row made by taken_whole holds the name of what it stores; a text with a character
        // beyond Latin-1 is refused, the input shows the stored text again and false keeps the
        // hook from running.
        if (row.whole_latin1 && !latin1_holds(typed)) {
            const std::string what = row.whole_latin1;
            input.value(shown_text(row.text.place(profile), row.text.size).c_str());
            log_error("\na " + what + " with a character beyond Latin-1 was refused; the stored " + what + " is kept");
            show_message("The " + what + " \"" + typed + "\" cannot be stored: it may hold only the letters of " +
                         "Latin-1 (those of Western European languages). The stored " + what + " is kept.");
            return false;
        }
        store_text(row.text.place(profile), row.text.size, typed.c_str());
        return true;
    }
    // A field absent from the current target stores nothing, which also skips the hook.
    if (!field_present(row.field, target))
        return false;
    switch (row.kind) {
    case Widget_Row::Kind::number: {
        // The widget shows what is stored: a typed value out of range goes back to its end.
        Fl_Valuator& valuator = static_cast<Fl_Valuator&>(widget);
        const double shown = shown_in_range(row.spec, valuator.value());
        valuator.value(shown);
        // stored_from_shown turns the ranged value into the form the field keeps, by the row's
        // spec.
        row.field.write(target, stored_from_shown(row.spec, shown));
        return true;
    }
    case Widget_Row::Kind::check: {
        // A check stores 1 or 0, and the same value into the second field when the row has one.
        const double on = static_cast<Fl_Button&>(widget).value() ? 1 : 0;
        row.field.write(target, on);
        if (row.also)
            row.also.write(target, on);
        return true;
    }
    case Widget_Row::Kind::one_of: {
        const int item = chosen_item(row, widget);
        if (item < 0)
            return false;
        row.field.write(target, item_value(row, item));
        return true;
    }
    case Widget_Row::Kind::text:
        break;
    }
    return false;
}

// The callback of each row widget: data is the row's address from connect_rows, and the edit
// target is fetched at each call; the hook runs only after a value was stored.
void store_by_row(Fl_Widget* widget, void* data)
{
    const Widget_Row& row = *static_cast<const Widget_Row*>(data);
    Setup_UI& ui = Setup_UI::of(widget);
    Edit_Target target = ui.edit_target();
    if (store(row, *widget, target) && row.then)
        row.then(ui);
}

} // namespace

// Returns a changed copy, so calls can be chained on a row as the tables do.
Widget_Row Widget_Row::with_hook(Row_Hook hook) const
{
    Widget_Row row = *this;
    row.then = hook;
    return row;
}

// Names what the row stores for the refusal messages and, being set, turns on the Latin-1 check in
// store.
Widget_Row Widget_Row::taken_whole(const char* what) const
{
    Widget_Row row = *this;
    row.whole_latin1 = what;
    return row;
}

namespace {

Widget_Row row_of(Widget_Row::Kind kind, std::vector<Fl_Widget*> widgets, Stored_Field field, Apply when)
{
    Widget_Row row;
    row.kind = kind;
    row.widgets = std::move(widgets);
    row.field = field;
    row.when = when;
    return row;
}

} // namespace

Widget_Row number_row(Fl_Valuator* widget, Stored_Field field, Number_Spec spec, Apply when)
{
    Widget_Row row = row_of(Widget_Row::Kind::number, {widget}, field, when);
    row.spec = spec;
    return row;
}

Widget_Row check_row(Fl_Button* widget, Stored_Field field, Stored_Field also)
{
    // Check rows always apply on release.
    Widget_Row row = row_of(Widget_Row::Kind::check, {widget}, field, Apply::on_release);
    row.also = also;
    return row;
}

Widget_Row radio_row(Fl_Round_Button* const* radios, size_t count, std::vector<int32_t> values, Stored_Field field)
{
    // The radios keep the order given, so a radio's item is its index in the array.
    const std::vector<Fl_Widget*> group(radios, radios + count);
    Widget_Row row = row_of(Widget_Row::Kind::one_of, group, field, Apply::on_release);
    row.values = std::move(values);
    return row;
}

Widget_Row choice_row(Fl_Choice* widget, Stored_Field field, std::vector<int32_t> values, Apply when)
{
    Widget_Row row = row_of(Widget_Row::Kind::one_of, {widget}, field, when);
    row.values = std::move(values);
    return row;
}

Widget_Row text_row(Fl_Input* widget, Text_Field text, Apply when)
{
    // A text row has no stored field: store and fill_row handle text before the field is checked.
    Widget_Row row = row_of(Widget_Row::Kind::text, {widget}, Stored_Field{}, when);
    row.text = text;
    return row;
}

int toolkit_when(Apply when)
{
    switch (when) {
    case Apply::on_change:
        return FL_WHEN_CHANGED;
    case Apply::on_release:
        return FL_WHEN_RELEASE;
    case Apply::on_enter:
        // For an input this fires on the Enter key and when the focus leaves, not at each
        // keystroke.
        return FL_WHEN_ENTER_KEY | FL_WHEN_RELEASE;
    }
    return FL_WHEN_RELEASE;
}

void connect_rows(std::vector<Widget_Row>& rows)
{
    // Each widget keeps a pointer to its row, so the vector must stay alive and unresized while
    // the widgets can call back.
    for (Widget_Row& row : rows) {
        if (row.kind == Widget_Row::Kind::number) {
            Fl_Valuator& valuator = static_cast<Fl_Valuator&>(*row.widgets[0]);
            // A number widget takes its range and step from the row's spec.
            valuator.range(row.spec.low, row.spec.high);
            valuator.step(row.spec.step);
        }
        for (Fl_Widget* widget : row.widgets) {
            widget->when(Fl_When(toolkit_when(row.when)));
            widget->callback(store_by_row, &row);
        }
    }
}

void fill_row(const Widget_Row& row, const Edit_Target& target)
{
    if (row.kind == Widget_Row::Kind::text) {
        Player_Profile& profile = target.settings.current_profile();
        static_cast<Fl_Input*>(row.widgets[0])->value(shown_text(row.text.place(profile), row.text.size).c_str());
        return;
    }
    if (!field_present(row.field, target))
        return;
    const double stored = row.field.read(target);
    switch (row.kind) {
    case Widget_Row::Kind::number:
        static_cast<Fl_Valuator*>(row.widgets[0])->value(shown_from_stored(row.spec, stored));
        break;
    case Widget_Row::Kind::check:
        // Any nonzero value shows checked, so a stored -1 does too.
        static_cast<Fl_Button*>(row.widgets[0])->value(stored != 0);
        break;
    case Widget_Row::Kind::one_of: {
        // The first item of the stored value; none for a value no item stores.
        int shown = -1;
        // Counting down makes the lowest matching item the last one assigned, so it wins when
        // several items store the same value.
        for (int item = item_count(row) - 1; item >= 0; --item)
            if (item_value(row, item) == stored)
                shown = item;
        if (is_radio_group(row)) {
            // Only the radio at the shown index is on; -1 turns them all off.
            for (size_t i = 0; i < row.widgets.size(); ++i)
                static_cast<Fl_Button*>(row.widgets[i])->value(int(i) == shown);
        } else {
            static_cast<Fl_Choice*>(row.widgets[0])->value(shown);
        }
        break;
    }
    case Widget_Row::Kind::text:
        break;
    }
}
