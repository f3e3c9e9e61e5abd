#pragma once
// Glm_Message_Box: the modal message box: a message of one or more lines with one button
// (mode 0), a text entry and two buttons (mode 1), or two buttons (mode 2). Return or the first
// button accepts and hands the entry's text to the callback; Escape or the second button closes.
// Centred in its owner, it keeps inside it: message lines too wide for it are wrapped.

#include <functional>
#include <string>
#include <vector>

#include "gui/Glm_Item_Base.h"
#include "gui/Glm_Widget_Input.h"

class Glm_Message_Box : public Glm_Widget_Box {
public:
    enum Mode : int32_t { one_button = 0, text_entry = 1, two_buttons = 2 };

    Glm_Message_Box(Glm_Widget* owner, const std::string& text, const std::string& label1, const std::string& label2,
                    std::function<void(const std::string&)> on_close, int32_t mode);

    void set_visible(bool on) override;
    void update() override;
    void draw(glFont& font, float alpha) override;
    void handle_event(SDL_Event& event) override;

    void layout(const glFont& font);

    int32_t mode = one_button;
    std::string message;
    std::vector<std::string> lines; // the message as laid out
    Glm_Item_Base button1;
    Glm_Item_Base button2;
    Glm_Widget_Input input;
    std::function<void(const std::string&)> on_close;
    uint8_t accepted = 0;
    uint8_t relayout = 1;
};
