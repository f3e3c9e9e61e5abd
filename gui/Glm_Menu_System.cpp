// The window's widget menu system.
#include "gui/Glm_Menu_System.h"

#include <algorithm>

#include "gui/Glm_Message_Box.h"
#include "gui/Glm_Widget_Learn.h"

void Glm_Menu_System::set_frame(float frame_x, float frame_y, float width, float height, const std::string& caption)
{
    x = frame_x;
    y = frame_y;
    w = width;
    h = height;
    label = caption;
}

void Glm_Menu_System::update()
{
    // The permanent widget steps first, then every box, including boxes that are fading out.
    if (top)
        top->update();
    for (size_t i = 0; i < widgets.size(); ++i)
        widgets[i]->update();
    // Boxes whose alpha has fallen to 0.05 or below are destroyed after their step.
    widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                                 [](const std::unique_ptr<Glm_Widget_Box>& box) { return box->colour.a <= 0.05f; }),
                  widgets.end());
}

void Glm_Menu_System::draw(glFont& font, float alpha)
{
    if (top)
        top->draw(font, alpha);
    for (const std::unique_ptr<Glm_Widget_Box>& box : widgets)
        box->draw(font, alpha);
}

void Glm_Menu_System::handle_event(SDL_Event& event)
{
    // The permanent widget gets events only while no box is open.
    if (widgets.empty()) {
        if (top)
            top->handle_event(event);
        return;
    }
    // Only the oldest open box receives the event, and the event is consumed even when that box
    // ignores it.
    widgets.front()->handle_event(event);
    event.type = 0;
}

void Glm_Menu_System::open(std::unique_ptr<Glm_Widget_Box> box)
{
    // Every box draws through the same gfx as the menu system.
    box->gfx = gfx;
    widgets.push_back(std::move(box));
}

void Glm_Menu_System::show_message(const std::string& text, const std::string& label1, const std::string& label2,
                                   std::function<void()> callback)
{
    // Adapts the no-argument callback to the box's text callback and drops the text; an empty
    // callback is simply not called.
    auto on_close = [callback = std::move(callback)](const std::string&) {
        if (callback)
            callback();
    };
    open(std::make_unique<Glm_Message_Box>(this, text, label1, label2, on_close, Glm_Message_Box::two_buttons));
}

void Glm_Menu_System::show_notice(const std::string& text)
{
    // A notice has no callback, so closing it only hides it.
    open(std::make_unique<Glm_Message_Box>(this, text, "ok", "", nullptr, Glm_Message_Box::one_button));
}

void Glm_Menu_System::ask_text(const std::string& text, std::function<void(const std::string&)> callback)
{
    open(std::make_unique<Glm_Message_Box>(this, text, "ok", "cancel", std::move(callback), Glm_Message_Box::text_entry));
}

void Glm_Menu_System::ask_binding(const std::string& text, std::function<void(const InputEvent&)> callback)
{
    open(std::make_unique<Glm_Widget_Learn>(this, text, std::move(callback)));
}
