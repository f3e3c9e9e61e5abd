#pragma once
// Every row of a setup window's tables driven through its widget: each value it can take (a
// number's two ends, a check both ways, every item of a choice or radio group, a text) is stored
// at the byte offset the test names for the row, and nowhere else in the block; a refresh then
// shows it again in the widget. Rows and places must match one to one, so a row added without
// its place, or a place left without its row, fails.

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Window.H>

#include "setup/Setup_UI.h"
#include "tests/Block_Fields.h"
#include "tests/Test_Files.h"
#include "tests/Widget_Input.h"

// How a row's value is stored: a byte, a 32-bit integer, a float as shown, a float in seconds
// shown in milliseconds, a zero-terminated text.
enum class Stored { u8, i32, f32, seconds, text };

// Where the row of a widget (a radio group's first button) keeps its value in the block, and the
// other bytes that may change with it (a second flag, a value tied to it, what a preset sets).
struct Row_Place {
    const Fl_Widget* widget;
    size_t offset;
    Stored type;
    size_t size = 0; // a text's field size
    std::vector<std::pair<size_t, size_t>> also = {}; // from, to (exclusive)
};

// The stored value in the unit the widget shows.
inline double stored_at(const std::vector<uint8_t>& bytes, const Row_Place& place)
{
    switch (place.type) {
    case Stored::u8:
        return bytes[place.offset];
    case Stored::i32:
        return field_at<int32_t>(bytes, place.offset);
    case Stored::f32:
        return field_at<float>(bytes, place.offset);
    case Stored::seconds:
        return field_at<float>(bytes, place.offset) * 1000.0;
    case Stored::text:
        break;
    }
    return 0;
}

class Row_Sweep {
public:
    // `prepare` sets the state every row starts from; `show_again` refreshes the windows and
    // chooses again what the refresh does not keep (the sound event).
    Row_Sweep(Setup_UI& ui, Profiles_And_Settings& settings, std::function<void()> prepare,
              std::function<void()> show_again)
        : ui_(ui), settings_(settings), prepare_(std::move(prepare)), show_again_(std::move(show_again))
    {
    }

    void run(const Fl_Window* window, const std::vector<Row_Place>& places)
    {
        size_t rows = 0;
        for (const Widget_Row& row : ui_.rows()) {
            if (row.widgets[0]->top_window() != window)
                continue;
            ++rows;
            const Row_Place* place = place_of(row, places);
            ASSERT_NE(place, nullptr) << "a row without its place: " << label_of(row);
            SCOPED_TRACE(label_of(row));
            prepare_();
            drive(row, *place);
        }
        EXPECT_EQ(rows, places.size()) << "a place without its row";
    }

private:
    static std::string label_of(const Widget_Row& row)
    {
        const char* label = row.widgets[0]->label();
        return std::string(label ? label : "(no label)") + " at " + std::to_string(row.widgets[0]->x()) + "," +
               std::to_string(row.widgets[0]->y());
    }

    static const Row_Place* place_of(const Widget_Row& row, const std::vector<Row_Place>& places)
    {
        for (const Row_Place& place : places)
            if (place.widget == row.widgets[0])
                return &place;
        return nullptr;
    }

    // Runs the change, checks that only the place's bytes changed and returns the block after it.
    std::vector<uint8_t> change(const Row_Place& place, const std::function<void()>& act)
    {
        const std::vector<uint8_t> before = bytes_of_block(settings_);
        act();
        std::vector<uint8_t> after = bytes_of_block(settings_);
        const size_t size = place.type == Stored::text ? place.size : place.type == Stored::u8 ? 1 : 4;
        std::vector<bool> may(after.size(), false);
        std::fill(may.begin() + long(place.offset), may.begin() + long(place.offset + size), true);
        for (const auto& range : place.also)
            std::fill(may.begin() + long(range.first), may.begin() + long(range.second), true);
        for (size_t i = 0; i < after.size(); ++i) {
            if (!may[i]) {
                EXPECT_EQ(after[i], before[i]) << "byte " << i << " changed";
                if (after[i] != before[i])
                    break;
            }
        }
        return after;
    }

    void drive(const Widget_Row& row, const Row_Place& place)
    {
        switch (row.kind) {
        case Widget_Row::Kind::number:
            return drive_number(row, place);
        case Widget_Row::Kind::check: {
            Fl_Button* button = static_cast<Fl_Button*>(row.widgets[0]);
            const bool on = !button->value();
            const std::vector<uint8_t> after = change(place, [&] { set_checked(button, on); });
            EXPECT_EQ(stored_at(after, place), on ? 1 : 0);
            show_again_();
            EXPECT_EQ(button->value() != 0, on);
            return;
        }
        case Widget_Row::Kind::one_of:
            return drive_one_of(row, place);
        case Widget_Row::Kind::text: {
            Fl_Input* input = static_cast<Fl_Input*>(row.widgets[0]);
            const std::vector<uint8_t> after = change(place, [&] { type_text(input, "Zed"); });
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[place.offset])), "Zed");
            show_again_();
            EXPECT_STREQ(input->value(), "Zed");
            return;
        }
        }
    }

    void drive_number(const Widget_Row& row, const Row_Place& place)
    {
        Fl_Valuator* valuator = static_cast<Fl_Valuator*>(row.widgets[0]);
        for (const double end : {row.spec.high, row.spec.low}) {
            const std::vector<uint8_t> after = change(place, [&] { set_value(valuator, end); });
            const double shown = valuator->value();
            EXPECT_EQ(shown, end);
            const double tolerance = 1e-4 * std::fmax(1.0, std::fabs(shown));
            EXPECT_NEAR(stored_at(after, place), shown, tolerance);
            show_again_();
            EXPECT_NEAR(valuator->value(), shown, tolerance);
        }
    }

    void drive_one_of(const Widget_Row& row, const Row_Place& place)
    {
        const bool radios = row.widgets.size() > 1;
        const int items = radios ? int(row.widgets.size()) : static_cast<Fl_Choice*>(row.widgets[0])->size() - 1;
        const auto value_of = [&](int item) { return row.values.empty() ? double(item) : row.values[size_t(item)]; };
        ASSERT_GT(items, 1);
        for (int item = 0; item < items; ++item) {
            SCOPED_TRACE(item);
            const std::vector<uint8_t> after = change(place, [&] {
                if (radios)
                    set_checked(static_cast<Fl_Button*>(row.widgets[size_t(item)]), true);
                else
                    pick_item(static_cast<Fl_Choice*>(row.widgets[0]), item);
            });
            EXPECT_EQ(stored_at(after, place), value_of(item));
            show_again_();
            int shown = -1;
            if (radios) {
                for (size_t i = 0; i < row.widgets.size(); ++i)
                    if (static_cast<Fl_Button*>(row.widgets[i])->value())
                        shown = int(i);
            } else {
                shown = static_cast<Fl_Choice*>(row.widgets[0])->value();
            }
            ASSERT_GE(shown, 0) << "nothing shown";
            EXPECT_EQ(value_of(shown), value_of(item)) << "shown " << shown;
        }
    }

    Setup_UI& ui_;
    Profiles_And_Settings& settings_;
    std::function<void()> prepare_;
    std::function<void()> show_again_;
};
