#pragma once
// The retained-mode OpenGL widgets' roots: Glm_Widget (a rectangle with a label), Glm_Widget_Box
// (a rounded box whose colour and size ease towards their targets), the oscillating colour
// Glm_Pulse and the rounded outlines the boxes and the menu items are drawn with. Positions are
// window pixels, origin lower left, y upwards; rates are per second and advance by the logic step.

#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui_Draw.h"

class glFont;

struct Glm_Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// A colour that swings between two colours.
struct Glm_Pulse {
    Glm_Color current;
    Glm_Color from{1.0f, 1.0f, 1.0f, 0.0f};
    Glm_Color to{1.0f, 0.8f, 0.8f, 1.0f};
    float rate = 9.424778f; // radians per second
    float phase = 0.0f;
    float sharpness = 3.0f; // 1: a sine; above: flatter tops

    // One logic step.
    void update();
};

// The outline of a rounded rectangle (every corner an arc of `segments` steps), to a primitive
// the caller has opened.
void emit_rounded_rect(Gui_Draw& draw, int x0, int y0, int x1, int y1, int r, int segments);
// The same with only the two right-hand corners rounded (menu items).
void emit_rounded_tab(Gui_Draw& draw, int x0, int y0, int x1, int y1, int r);

class Glm_Widget {
public:
    // The menu system deletes its modal boxes through this base.
    virtual ~Glm_Widget() = default;

    virtual void set_visible(bool on) { visible = on ? 1 : 0; }
    // Once per logic step.
    virtual void update() {}
    // Once per frame, in 2D mode.
    virtual void draw(glFont& font, float alpha) { (void)font, (void)alpha; }
    virtual void draw_frame(float alpha) { (void)alpha; }
    // A handler that consumes the event sets its type to 0.
    virtual void handle_event(SDL_Event& event) { (void)event; }

    float x = 10.0f, y = 10.0f, w = 20.0f, h = 20.0f;
    std::string label;
    Glm_Widget* owner = nullptr; // the widget whose rectangle this one is centred in
    uint8_t visible = 0;
    Gui_Draw* gfx = &gl_gui_draw();
};

class Glm_Widget_Box : public Glm_Widget {
public:
    Glm_Widget_Box();

    void set_visible(bool on) override;
    void update() override;
    void draw(glFont& font, float alpha) override;
    void draw_frame(float alpha) override;

    // Whether the grown size has reached the box's size (within 2 pixels).
    bool is_open() const;
    bool height_open() const;
    // Whether the owner's size differs from the one of the last call (true at the first): a box
    // centred in its owner lays itself out anew when the window changes size.
    bool owner_resized();

    Glm_Color colour;
    Glm_Color target;
    float ease_rate = 0.0f;
    Glm_Color base_colour{0.0f, 0.0f, 0.0f, 1.0f};
    float radius = 5.0f;
    int segments = 10;
    uint8_t animate_size = 1;
    float shown_h = 10.0f, shown_w = 10.0f;

private:
    float owner_w_ = -1.0f, owner_h_ = -1.0f;
};

// The text's lines, split at line feeds (one empty line for an empty text).
std::vector<std::string> split_lines(const std::string& text);

// The pointer (or key) position of a mouse event; false for other events.
bool event_position(const SDL_Event& event, int& x, int& y);
