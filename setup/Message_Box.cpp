// Message boxes with FLTK.
#include "setup/Message_Box.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include "platform/System.h"

namespace {

using Question_Handler = std::function<int(const std::string&, const std::string&, const std::string&)>;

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
    return !platform::environment_value("DISPLAY").empty();
}

using Message_Handler = std::function<void(const std::string&)>;

Message_Handler& message_handler()
{
    static Message_Handler handler;
    return handler;
}

} // namespace

int ask_question(const std::string& text, const std::string& first_button, const std::string& second_button)
{
    if (question_handler())
        return question_handler()(text, first_button, second_button);
    if (!display_present())
        return 0;
    // The texts are ASCII, which is the same in Latin-1 and in the toolkit's UTF-8.
    return fl_choice("%s", first_button.c_str(), second_button.c_str(), nullptr, text.c_str()) == 1 ? 1 : 0;
}

void set_question_handler(Question_Handler handler)
{
    question_handler() = std::move(handler);
}

int ask_choice(const std::string& text, const std::string& first_button, const std::string& second_button,
               const std::string& third_button)
{
    if (choice_handler())
        return choice_handler()(text, first_button, second_button, third_button);
    if (!display_present())
        return 0;
    const int answer = fl_choice("%s", first_button.c_str(), second_button.c_str(), third_button.c_str(), text.c_str());
    return answer >= 0 && answer <= 2 ? answer : 0;
}

void set_choice_handler(Choice_Handler handler)
{
    choice_handler() = std::move(handler);
}

void show_message(const std::string& text)
{
    if (message_handler()) {
        message_handler()(text);
        return;
    }
    if (!display_present())
        return;
    fl_alert("%s", text.c_str());
}

void set_message_handler(Message_Handler handler)
{
    message_handler() = std::move(handler);
}
