// The binding capture box.
#include "gui/Glm_Widget_Learn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/glFont.h"

Glm_Widget_Learn::Glm_Widget_Learn(Glm_Widget* owner_widget, const std::string& message_text,
                                   std::function<void(const InputEvent&)> callback)
    : message(message_text), on_binding(std::move(callback))
{
    // The owner is stored so layout can centre the box in it.
    owner = owner_widget;
    base_colour = target = {0.0f, 0.4f, 0.0f, 1.0f};
    ok_button.text = "ok";
    cancel_button.text = "cancel";
    // Showing at once starts the fade-in and growth; set_visible also sets target to base_colour.
    set_visible(true);
}

void Glm_Widget_Learn::set_visible(bool on)
{
    Glm_Widget_Box::set_visible(on);
    // The buttons fade and show together with the box.
    ok_button.set_visible(on);
    cancel_button.set_visible(on);
}

void Glm_Widget_Learn::layout(const glFont& font)
{
    const float lh = static_cast<float>(font.line_height());
    // With a 16-pixel line: radius 20.8 and pad 8.
    radius = 1.3f * lh;
    pad = static_cast<int>(std::ceil(lh / 2.0f));
    ok_button.measure(font);
    cancel_button.measure(font);
    const float widest = static_cast<float>(std::max(font.text_width(message), font.text_width(captured_name)));
    const float buttons = ok_button.w + static_cast<float>(pad) + cancel_button.w;
    // The width fits the wider of message, captured name and button row. For a 200-pixel message
    // and a 120-pixel button row: 200 + 41.6 + 16 = 257.6.
    w = std::max(widest, buttons) + 2.0f * radius + 2.0f * static_cast<float>(pad);
    // The height is two text lines plus the button row: with 20-pixel buttons, 32 + 41.6 + 16 + 20
    // = 109.6.
    h = 2.0f * lh + 2.0f * radius + 2.0f * static_cast<float>(pad) + ok_button.h;
    // Without an owner, x and y keep their values.
    if (owner) {
        x = owner->w / 2.0f - w / 2.0f;
        y = owner->h / 2.0f - h / 2.0f;
    }
    place_button_pair(*this, ok_button, cancel_button, pad);
    relayout = 0;
}

void Glm_Widget_Learn::handle_event(SDL_Event& event)
{
    if (!visible)
        return;
    if (event.type == SDL_KEYDOWN) {
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            // The first Escape only clears a captured binding, and the box shrinks back to fit.
            // Escape and Return are never captured themselves.
            if (!captured_name.empty()) {
                captured = InputEvent::unbound();
                captured_name.clear();
                relayout = 1;
            } else {
                set_visible(false);
            }
            return;
        }
        if (event.key.keysym.sym == SDLK_RETURN) {
            // Return hands on whatever is captured, which may be the unbound event.
            set_visible(false);
            if (on_binding)
                on_binding(captured);
            return;
        }
        key_pressed = 1;
    }
    ok_button.handle_event(event);
    // If both buttons end up hovered, the one that handled the event first loses its hover and
    // eases back to its base colour. Only one stays highlighted.
    if (ok_button.hovered && cancel_button.hovered) {
        cancel_button.target = cancel_button.base_colour;
        cancel_button.ease_rate = 5.0f;
        cancel_button.hovered = 0;
    }
    cancel_button.handle_event(event);
    if (ok_button.hovered && cancel_button.hovered) {
        ok_button.target = ok_button.base_colour;
        ok_button.ease_rate = 5.0f;
        ok_button.hovered = 0;
    }
    // Any key, mouse or joystick button press, or axis move beyond the threshold, becomes the
    // binding. The event is not consumed.
    const bool press = event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_JOYBUTTONDOWN;
    const bool axis = event.type == SDL_JOYAXISMOTION && std::abs(static_cast<int>(event.jaxis.value)) > axis_press_threshold;
    if (press || axis) {
        captured = InputEvent::from_sdl_event(event);
        captured_name = captured.readable_name();
        relayout = 1;
    }
}

void Glm_Widget_Learn::update()
{
    Glm_Widget_Box::update();
    // Buttons and the name pulse advance only while the box is visibly faded in.
    if (colour.a >= 0.05f) {
        step_button_pair(*this, ok_button, cancel_button, accepted);
        name_pulse.update();
    }
    // The callback gets the captured binding once, and the flag is cleared.
    if (accepted) {
        if (on_binding)
            on_binding(captured);
        accepted = 0;
    }
}

void Glm_Widget_Learn::draw(glFont& font, float alpha)
{
    if (colour.a <= 0.05f)
        return;
    // Layout is redone when the owner resizes or the capture changes, never while faded out.
    if (owner_resized() || relayout)
        layout(font);
    // The buttons draw through the box's target, so a replaced gfx reaches them too.
    ok_button.gfx = cancel_button.gfx = gfx;
    draw_frame(alpha);
    // During growth only the frame is drawn; the text appears once the box is open.
    if (!is_open())
        return;
    ok_button.draw(font, alpha * colour.a);
    cancel_button.draw(font, alpha * colour.a);
    const float lh = static_cast<float>(font.line_height());
    const int left = static_cast<int>(x + radius);
    const float name_y = y + h - radius - 2.0f * lh - static_cast<float>(pad);
    gfx->texturing(true);
    gfx->color(1.0f, 1.0f, 1.0f, alpha * colour.a);
    gfx->print(font, left, static_cast<int>(y + h - radius - lh), message);
    gfx->print(font, left, static_cast<int>(name_y), captured_name);
    gfx->texturing(false);
    const Glm_Color& c = name_pulse.current;
    gfx->color(c.r, c.g, c.b, c.a * alpha);
    const float right = x + w - radius;
    // The pulsing bar spans the name line from the left text edge to one radius inside the right
    // side.
    draw_rect(*gfx, Gui_Primitive::quads, static_cast<float>(left), name_y, right, name_y + lh);
    gfx->texturing(true);
}
