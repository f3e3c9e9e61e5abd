#pragma once
// Glm_Console: the on-screen console that shows the latest log lines in the lower left of the
// window (failures in red, progress in white) in a faint rounded frame. It fades out slowly
// when nothing new is logged. Also the loading-screen frame that shows only the console.

#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "gui/Glm_Widget.h"

class glFont;

class Glm_Console {
public:
    Glm_Console() = default;
    // Gives std::cout and std::cerr their own buffers back and passes on what they still held.
    ~Glm_Console();
    Glm_Console(const Glm_Console&) = delete;
    Glm_Console& operator=(const Glm_Console&) = delete;

    // Size of the console frame in pixels and its font (the console draws nothing without one).
    void set_layout(int width, int height, glFont* font);
    // Redirect one standard stream each into the console (echoed to the stream at every draw).
    void capture_cout();
    void capture_cerr();
    // Drops the font: the window that owns it is going.
    void detach() { font = nullptr; }
    // Once per drawn frame, inside the 2D mode.
    void draw();
    void append(const std::string& text, bool is_error);
    // From here on every log text comes to the console as well (progress in white, failures in
    // red), until stop_listening; the program listens from its start to its end.
    void listen_to_log();
    static void stop_listening();
    // The per-step update of the console's frame.
    void update_frame() { frame.update(); }

    uint8_t capturing = 0;
    uint32_t max_lines = 0;
    std::ostringstream out_capture, err_capture;
    std::streambuf* saved_out = nullptr;
    std::streambuf* saved_err = nullptr;
    glFont* font = nullptr;
    int margin_x = 20, margin_y = 20;
    int width = 0, height = 0;
    std::vector<std::string> lines;
    std::vector<int> line_is_error;
    Glm_Widget_Box frame;
    float alpha = 1.0f; // faded by the logic step, back to 1 with every new line
    Gui_Draw* gfx = &gl_gui_draw();

private:
    // Gives both streams their buffers back and writes out what was captured.
    void release_streams();
};

// The program's one console.
Glm_Console& glm_console();

// One complete loading-screen frame: the cleared window with the console, swapped to the screen.
void draw_loading_frame();
