// Message boxes with FLTK.
#include "setup/Message_Box.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include "platform/System.h"

namespace {

using Question_Handler = std::function<int(const std::string&, const std::string&, const std::string&)>;

// The handler sits in a function-local static, so it exists on first use whatever the order of
// static initialisation; it stays empty until set_question_handler fills it, and while empty the
// toolkit box is used.
Question_Handler& question_handler()
{
    static Question_Handler handler;
    return handler;
}

using Choice_Handler =
    std::function<int(const std::string&, const std::string&, const std::string&, const std::string&)>;

Choice_Handler& choice_handler()
{
    static Choice_Handler handler;
    return handler;
}

// FLTK ends the process when it cannot open the display: without one no box is shown.
bool display_present()
{
    // Only checks that DISPLAY is set and non-empty; whether the display can really be opened is
    // not tested.
    return !platform::environment_value("DISPLAY").empty();
}

using Message_Handler = std::function<void(const std::string&)>;

Message_Handler& message_handler()
{
    static Message_Handler handler;
    return handler;
}

Box_Hold_Watch& box_hold_watch()
{
    static Box_Hold_Watch watch;
    return watch;
}

// The box's answer, with the watch around it.
template <typename Box>
auto watched(Box box) -> decltype(box())
{
    // Without a watch the box runs straight away, with nothing around it.
    if (!box_hold_watch())
        return box();
    // Value-initialised, so an int answer is 0 if the watch never calls the box; Box's result must
    // therefore be default-constructible and assignable.
    decltype(box()) answer{};
    // The watch decides when the box runs; the box writes its result through the captured
    // reference.
    box_hold_watch()([&answer, &box] { answer = box(); });
    return answer;
}

} // namespace

void set_box_hold_watch(Box_Hold_Watch watch)
{
    box_hold_watch() = std::move(watch);
}

int ask_question(const std::string& text, const std::string& first_button, const std::string& second_button)
{
    // A handler set by a test runs even without a display; only the toolkit's box needs one, and
    // without it the answer is 0.
    if (!question_handler() && !display_present())
        return 0;
    return watched([&] {
        // With no third button fl_choice gives 0 or 1; anything but 1 counts as the first button.
        if (question_handler())
            return question_handler()(text, first_button, second_button);
        // The texts are ASCII, which is the same in Latin-1 and in the toolkit's UTF-8.
        return fl_choice("%s", first_button.c_str(), second_button.c_str(), nullptr, text.c_str()) == 1 ? 1 : 0;
    });
}

void set_question_handler(Question_Handler handler)
{
    question_handler() = std::move(handler);
}

int ask_choice(const std::string& text, const std::string& first_button, const std::string& second_button,
               const std::string& third_button)
{
    if (!choice_handler() && !display_present())
        return 0;
    return watched([&] {
        if (choice_handler())
            return choice_handler()(text, first_button, second_button, third_button);
        const int answer =
            fl_choice("%s", first_button.c_str(), second_button.c_str(), third_button.c_str(), text.c_str());
        // Any result outside 0 to 2 becomes 0, so a box closed without a choice counts as the
        // first button.
        return answer >= 0 && answer <= 2 ? answer : 0;
    });
}

void set_choice_handler(Choice_Handler handler)
{
    choice_handler() = std::move(handler);
}

void show_message(const std::string& text)
{
    if (!message_handler() && !display_present())
        return;
    watched([&] {
        if (message_handler())
            message_handler()(text);
        else
            fl_alert("%s", text.c_str());
        // watched needs a result it can default-construct and assign, which void is not, so this
        // returns a dummy 0.
        return 0;
    });
}

void set_message_handler(Message_Handler handler)
{
    message_handler() = std::move(handler);
}
