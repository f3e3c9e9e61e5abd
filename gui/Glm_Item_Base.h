#pragma once
// Glm_Item_Base: a clickable text item in a rounded box (the buttons of the modal boxes). It
// lights up when the pointer enters, flashes red when pressed and runs its click callback from
// the next update.
//   event                           | hovered | effect
//   motion inside, not hovered yet  | 0 -> 1  | eases to the hover colour, on_enter()
//   motion outside                  | kept    | nothing (hovered stays: Return still presses it)
//   button press inside, or Return  | 1       | red flash, on_press(), clicked; consumed
//   anything else while hovered     | 1       | pressed cleared

#include <functional>
#include <string>

#include "gui/Glm_Widget.h"

class Glm_Item_Base : public Glm_Widget_Box {
public:
    Glm_Item_Base();

    void update() override;
    void draw(glFont& font, float alpha) override;
    void handle_event(SDL_Event& event) override;
    virtual void on_enter() {}
    virtual void on_press() {}

    // Measures the text with the font and sizes the item around it.
    void measure(const glFont& font);
    bool contains(int px, int py) const;

    Glm_Color hover_colour{1.0f, 1.0f, 1.0f, 1.0f};
    Glm_Color text_colour{0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t hovered = 0, pressed = 0, clicked = 0;
    float text_w = 0.0f, text_h = 0.0f;
    std::string text;
    std::function<void()> on_click;
};

// The two buttons of a modal box (message box, key capture). A box places them side by side,
// pad apart, the pair centred on the box and one radius above its bottom edge.
void place_button_pair(const Glm_Widget_Box& box, Glm_Item_Base& first, Glm_Item_Base& second, int pad);
// One logic step of the pair while the box shows: both buttons step; the second closes the box,
// the first closes it and sets `accepted`. A click counts even when its release came before this
// step (a touchpad tap sends both at once, and the release clears pressed): it is read before the
// buttons' own step uses it up.
void step_button_pair(Glm_Widget_Box& box, Glm_Item_Base& first, Glm_Item_Base& second, uint8_t& accepted);
