#pragma once
// Glm_Widget_Input: a one-line text entry (no frame) with a pulsing cursor. Typed characters are
// Latin-1 bytes (SDL's Unicode value 32 to 255); Ctrl+V and Shift+Insert paste the desktop's
// clipboard; Return hides it and hands the text on, Escape hides it.

#include <functional>
#include <string>

#include "gui/Glm_Widget.h"

class Glm_Widget_Input : public Glm_Widget {
public:
    void update() override;
    void draw(glFont& font, float alpha) override;
    void handle_event(SDL_Event& event) override;

    // Shows the entry with the text and the cursor after it.
    void start(const std::string& initial_text);
    // Inserts the clipboard's text at the cursor.
    void paste_clipboard();

    std::string text;
    uint8_t dirty = 1;
    Glm_Pulse cursor_pulse;
    int cursor = 0;
    int cursor_x = 0;
    std::function<void(const std::string&)> on_enter;
    // Where the pasted text comes from (the X11 clipboard; tests replace it).
    std::function<std::string()> clipboard;
};
