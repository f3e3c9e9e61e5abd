#pragma once
// Glm_Console: the on-screen console that shows the latest log lines in the lower left of the
// window, and the loading-screen frame that shows only the console.
// Incomplete by design: it keeps no lines and draws nothing yet; the loading frame is complete.

class glFont;

class Glm_Console {
public:
    // Size of the console frame in pixels and its font.
    void set_layout(int width, int height, glFont* font) { (void)width; (void)height; this->font = font; }
    // Once per drawn frame, inside the 2D mode.
    void draw() {}
    // The per-step update of the console's frame.
    void update_frame() {}

    float alpha = 1.0f; // faded by the logic tick, back to 1 with every new line
    glFont* font = nullptr;
};

// The program's one console.
Glm_Console& glm_console();

// One complete loading-screen frame: the cleared window with the console, swapped to the screen.
void draw_loading_frame();
