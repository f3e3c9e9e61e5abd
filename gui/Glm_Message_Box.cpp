// The modal message box.
#include "gui/Glm_Message_Box.h"

#include <algorithm>
#include <cmath>

#include "render/glFont.h"

Glm_Message_Box::Glm_Message_Box(Glm_Widget* owner_widget, const std::string& text, const std::string& label1,
                                 const std::string& label2, std::function<void(const std::string&)> callback,
                                 int32_t box_mode)
    : mode(box_mode), message(text), on_close(std::move(callback))
{
    owner = owner_widget;
    // Boxes rest in dark green.
    base_colour = target = {0.0f, 0.4f, 0.0f, 1.0f};
    lines = split_lines(text);
    button1.text = label1;
    button2.text = label2;
    // Only a text-entry box starts its entry, and it starts empty.
    if (mode == text_entry)
        input.start("");
    // The box opens visible as soon as it is built.
    set_visible(true);
}

void Glm_Message_Box::set_visible(bool on)
{
    Glm_Widget_Box::set_visible(on);
    button1.set_visible(on);
    button2.set_visible(on);
    // The entry shows only in text-entry mode.
    input.set_visible(on && mode == text_entry);
}

void Glm_Message_Box::layout(const glFont& font)
{
    const int lh = font.line_height();
    // The corners follow the font: with a line height of 15 the radius is 19.5 and the pad is 8.
    radius = 1.3f * static_cast<float>(lh);
    const int pad = static_cast<int>(std::ceil(lh / 2.0));
    button1.measure(font);
    button2.measure(font);
    if (owner) {
        // The frame and a pad on each side stay inside the owner.
        const int room = static_cast<int>(owner->w - 2.0f * radius) - 2 * pad;
        // The message is rewrapped to the room inside the owner, at least 1 pixel wide.
        lines = fit_text_lines(font, message, std::max(1, room));
    }
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, font.text_width(line));
    if (input.dirty) {
        // The entry sizes itself when drawn; its height is one line and a pad.
        input.h = static_cast<float>(lh + static_cast<int>(std::ceil(0.3 * lh)));
    }
    // Height is the text lines, two radii, one pad and the buttons: 3 lines of 15 with radius
    // 19.5, pad 8 and 30-pixel buttons give 122.
    h = static_cast<float>(static_cast<int>(lines.size()) * lh) + 2.0f * radius + static_cast<float>(pad) + button1.h;
    if (mode == text_entry)
        h += input.h;
    // At least as wide as the buttons, so that they stay inside the frame under a short message.
    const float buttons = mode == one_button ? button1.w : button1.w + static_cast<float>(pad) + button2.w;
    w = 2.0f * radius + std::max(static_cast<float>(widest), buttons);
    if (owner) {
        // Centred in the owner's frame.
        x = owner->w / 2.0f - w / 2.0f;
        y = owner->h / 2.0f - h / 2.0f;
    }
    if (mode == one_button) {
        button1.x = x + w / 2.0f - button1.w / 2.0f;
        button1.y = y + radius;
    } else {
        place_button_pair(*this, button1, button2, pad);
    }
    input.x = x + radius;
    // y grows upwards, so the entry sits half a pad above the buttons.
    input.y = button1.y + button1.h + static_cast<float>(pad) / 2.0f;
    relayout = 0;
}

void Glm_Message_Box::handle_event(SDL_Event& event)
{
    // A hidden box, even one still fading out, ignores events.
    if (!visible)
        return;
    // Return accepts even when no button is hovered; Escape only closes the box.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN) {
        accepted = 1;
        set_visible(false);
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
        set_visible(false);
    }
    input.handle_event(event);
    button1.handle_event(event);
    button2.handle_event(event);
}

void Glm_Message_Box::update()
{
    Glm_Widget_Box::update();
    // Buttons and entry step only while the box is visible enough to be drawn.
    if (colour.a >= 0.05f) {
        step_button_pair(*this, button1, button2, accepted);
        input.update();
    }
    // The callback receives the entry's text and runs once, because accepted is cleared
    // afterwards.
    if (accepted) {
        if (on_close)
            on_close(input.text);
        accepted = 0;
    }
}

void Glm_Message_Box::draw(glFont& font, float alpha)
{
    if (colour.a <= 0.05f)
        return;
    // Layout is recomputed only when the owner is resized, a relayout is asked for or the entry
    // has changed.
    if (owner_resized() || relayout || input.dirty)
        layout(font);
    button1.gfx = button2.gfx = input.gfx = gfx;
    draw_frame(alpha);
    const float shown = alpha * colour.a;
    if (height_open()) {
        button1.draw(font, shown);
        if (mode != one_button)
            button2.draw(font, shown);
        if (mode == text_entry) {
            gfx->color(1.0f, 1.0f, 1.0f, shown);
            input.draw(font, shown);
        }
    }
    gfx->texturing(true);
    gfx->color(1.0f, 1.0f, 1.0f, shown);
    const int lh = font.line_height();
    // Lines are printed from the top down: line k sits k line heights below the top edge less the
    // radius.
    for (size_t k = 1; k <= lines.size(); ++k)
        gfx->print(font, static_cast<int>(x + radius), static_cast<int>(y + h - radius - static_cast<float>(k * lh)),
                   lines[k - 1]);
}
