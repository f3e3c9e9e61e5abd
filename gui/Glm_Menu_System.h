#pragma once
// Glm_Menu_System: the window's retained-mode OpenGL widgets (message boxes, text entry, key
// capture), handed every SDL event with the mouse y turned upwards.
// Incomplete by design: it has no widgets yet, takes no event and draws nothing.

#include <string>

#include <SDL.h>

class glFont;

class Glm_Menu_System {
public:
    // The window's rectangle (y upwards) and caption.
    void set_frame(float x, float y, float width, float height, const std::string& caption)
    {
        (void)x; (void)y; (void)width; (void)height; (void)caption;
    }
    void handle_event(const SDL_Event& event) { (void)event; }
    // Once per logic step.
    void update() {}
    void draw(glFont& font, float alpha) { (void)font; (void)alpha; }
};
