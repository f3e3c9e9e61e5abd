#pragma once
// Glm_Widget_Learn: the modal box that waits for a key, mouse button or joystick input and
// captures it as a binding. Escape clears a captured binding, a second Escape closes the box;
// Return or "ok" hands the binding to the callback, "cancel" closes without it.

#include <functional>
#include <string>

#include "gui/Glm_Item_Base.h"
#include "input/InputEvent.h"

class Glm_Widget_Learn : public Glm_Widget_Box {
public:
    Glm_Widget_Learn(Glm_Widget* owner, const std::string& message, std::function<void(const InputEvent&)> on_binding);

    void set_visible(bool on) override;
    void update() override;
    void draw(glFont& font, float alpha) override;
    void handle_event(SDL_Event& event) override;

    void layout(const glFont& font);

    uint8_t key_pressed = 0;
    InputEvent captured = InputEvent::unbound();
    std::string captured_name;
    std::string message;
    uint8_t relayout = 1;
    int pad = 0;
    Glm_Item_Base ok_button;
    Glm_Item_Base cancel_button;
    uint8_t accepted = 0;
    Glm_Pulse name_pulse;
    std::function<void(const InputEvent&)> on_binding;
};
