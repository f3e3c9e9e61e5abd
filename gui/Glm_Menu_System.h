#pragma once
// Glm_Menu_System: the window's retained-mode widgets: one permanent widget (top) and the open
// modal boxes (message, text entry, key capture). While a box is open it alone receives events
// and every event is consumed; a box that has faded out after closing is destroyed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/Glm_Widget.h"
#include "input/InputEvent.h"

class Glm_Menu_System : public Glm_Widget {
public:
    // The window's rectangle (y upwards) and caption; the boxes are centred in it.
    void set_frame(float x, float y, float width, float height, const std::string& caption);

    void update() override;
    void draw(glFont& font, float alpha) override;
    void handle_event(SDL_Event& event) override;

    // A message with two buttons; the first runs the callback.
    void show_message(const std::string& text, const std::string& label1, const std::string& label2,
                      std::function<void()> callback);
    // A message with one button, "ok", that closes it.
    void show_notice(const std::string& text);
    // A message with a text entry, "ok" and "cancel"; "ok" or Return hands the text on.
    void ask_text(const std::string& text, std::function<void(const std::string&)> callback);
    // A message that captures the next input as a binding.
    void ask_binding(const std::string& text, std::function<void(const InputEvent&)> callback);

    // Whether a modal box is open (or still fading out).
    bool has_boxes() const { return !widgets.empty(); }

    Glm_Widget* top = nullptr;
    std::vector<std::unique_ptr<Glm_Widget_Box>> widgets;

private:
    void open(std::unique_ptr<Glm_Widget_Box> box);
};
