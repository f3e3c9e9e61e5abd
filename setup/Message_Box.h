#pragma once
// Questions to the user in a toolkit message box, behind one replaceable function.

#include <functional>
#include <string>

// Shows the text with two buttons and waits for the answer: 0 for the first button (also when
// the box is closed), 1 for the second. Without a display the answer is 0.
int ask_question(const std::string& text, const std::string& first_button, const std::string& second_button);

// Tells the user something in a box with one button and waits until it is closed. Without a
// display no box is shown.
void show_message(const std::string& text);

// Replaces the box (tests); an empty function restores it.
void set_question_handler(
    std::function<int(const std::string& text, const std::string& first_button, const std::string& second_button)>
        handler);

// The same with three buttons: 0, 1 or 2 for the button chosen; 0 also when the box is closed
// and without a display, so the first button should be the one that cancels.
int ask_choice(const std::string& text, const std::string& first_button, const std::string& second_button,
               const std::string& third_button);

// Replaces the three-button box (tests); an empty function restores it.
void set_choice_handler(std::function<int(const std::string& text, const std::string& first_button,
                                          const std::string& second_button, const std::string& third_button)>
                            handler);

// Replaces the message box (tests); an empty function restores it.
void set_message_handler(std::function<void(const std::string& text)> handler);

// Runs around every box of this file, the toolkit's and a test's handler alike, with the box as
// its argument: the window measures the time a box holds it (and counts it as a pause). An
// empty function removes it.
using Box_Hold_Watch = std::function<void(const std::function<void()>& box)>;
void set_box_hold_watch(Box_Hold_Watch watch);
