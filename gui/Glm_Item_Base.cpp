// The clickable text item.
#include "gui/Glm_Item_Base.h"

#include "render/glFont.h"

Glm_Item_Base::Glm_Item_Base()
{
    // Items start as faint white: the same colour at 0.6 alpha is the resting colour, the current
    // colour and the easing target.
    base_colour = colour = target = {1.0f, 1.0f, 1.0f, 0.6f};
}

void Glm_Item_Base::measure(const glFont& font)
{
    text_w = static_cast<float>(font.text_width(text));
    text_h = static_cast<float>(font.line_height());
    // Two text lines tall, a third of that as corner radius: with a line height of 15 the item is
    // 30 high with radius 10, and text 80 wide gives a width of 100.
    h = 2.0f * text_h;
    radius = h / 3.0f;
    w = text_w + 2.0f * radius;
}

bool Glm_Item_Base::contains(int px, int py) const
{
    const float fx = static_cast<float>(px), fy = static_cast<float>(py);
    // The edges count as inside.
    return x <= fx && fx <= x + w && y <= fy && fy <= y + h;
}

void Glm_Item_Base::update()
{
    Glm_Widget_Box::update();
    // The callback runs from the logic step, not from event handling, and only once per click
    // because clicked is cleared after it.
    if (clicked) {
        if (on_click)
            on_click();
        clicked = 0;
    }
}

void Glm_Item_Base::draw(glFont& font, float alpha)
{
    draw_frame(alpha);
    // Text is drawn only once the frame is open in height and its shown width plus the corners
    // covers the text.
    if (!(height_open() && shown_w + 2.0f * radius >= text_w))
        return;
    gfx->texturing(true);
    // An 8-bit font is tinted with text_colour and faded with the item; any other font is drawn in
    // white.
    if (font.bits_per_pixel == 8)
        gfx->color(text_colour.r, text_colour.g, text_colour.b, text_colour.a * colour.a * alpha);
    else
        gfx->color(1.0f, 1.0f, 1.0f, alpha);
    // Centred: at x 0 with width 100 and text width 80, the text starts at 10.
    gfx->print(font, static_cast<int>(x + w / 2.0f - text_w / 2.0f), static_cast<int>(y + shown_h / 2.0f - text_h / 2.0f),
               text);
}

void Glm_Item_Base::handle_event(SDL_Event& event)
{
    int mx = 0, my = 0;
    const bool positioned = event_position(event, mx, my);
    const bool inside = positioned && contains(mx, my);
    // A press over the item counts as entering it: a pointer resting there when the box opened
    // clicks without moving first.
    if (event.type == SDL_MOUSEMOTION || (event.type == SDL_MOUSEBUTTONDOWN && inside)) {
        if (inside && !hovered) {
            target = hover_colour;
            ease_rate = 10.0f;
            on_enter();
            hovered = 1;
        }
        // Motion outside an item that was never hovered is ignored.
        if (!inside && !hovered)
            return;
    } else if (!hovered) {
        return;
    }
    const bool press = (event.type == SDL_MOUSEBUTTONDOWN && inside) ||
                       (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN);
    // Any other event clears pressed, so a held Return that repeats key-downs still gives only one
    // click.
    if (!press) {
        pressed = 0;
        return;
    }
    if (!pressed) {
        // The colour jumps to red and eases back to the hover colour at the slower rate.
        colour = target = {1.0f, 0.4f, 0.4f, 1.0f};
        target = hover_colour;
        ease_rate = 5.0f;
        on_press();
        clicked = 1;
    }
    pressed = 1;
    // The press is consumed so that later handlers do not see it.
    event.type = 0;
}

void place_button_pair(const Glm_Widget_Box& box, Glm_Item_Base& first, Glm_Item_Base& second, int pad)
{
    const float pair = first.w + static_cast<float>(pad) + second.w;
    // The pair is centred on the box: a box at x 0 with width 300 and buttons 100 and 80 wide with
    // a pad of 10 puts the first at 55 and the second at 165.
    first.x = box.x + box.w / 2.0f - pair / 2.0f;
    second.x = first.x + first.w + static_cast<float>(pad);
    first.y = second.y = box.y + box.radius;
}

void step_button_pair(Glm_Widget_Box& box, Glm_Item_Base& first, Glm_Item_Base& second, uint8_t& accepted)
{
    // Read before the steps, which clear clicked.
    const bool first_clicked = first.clicked || first.pressed, second_clicked = second.clicked || second.pressed;
    first.update();
    second.update();
    if (second_clicked)
        box.set_visible(false);
    if (first_clicked) {
        first.pressed = 0;
        box.set_visible(false);
        accepted = 1;
    }
}
