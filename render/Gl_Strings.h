#pragma once
// Gl_Strings: the timed popup texts of the 2D pass (they fade and drift) and the texts shown
// for one frame only.

#include <deque>
#include <list>
#include <string>
#include <vector>

#include "base/Vec3.h"

class glFont;

struct Popup_Text {
    Vec3 position;  // window pixels
    Vec3 velocity;  // window pixels per second
    std::string text;
    float duration = 0.0f;  // seconds
    float time_left = 0.0f; // seconds
    uint8_t fade = 1;
    uint8_t wrap = 0;
    int32_t wrap_width = 0;
};

class Gl_Strings {
public:
    ~Gl_Strings() { release(); }

    // Once per frame, in the 2D pass, in a window `window_width` pixels wide: drops the popups
    // whose time is up, prints the others in white (alpha = time left / duration when they fade)
    // and advances them by 0.02 s; then prints and empties the one-frame texts. Each text not
    // wrapped by its own width keeps inside the window's sides (popup_lines).
    void draw(int window_width);
    // Frees the lists, logging it first.
    void release();

    glFont* font = nullptr; // the font the texts are drawn with; null until the big font is loaded
    std::list<Popup_Text> timed;
    std::deque<Popup_Text> one_frame;
};

// Where a popup's text is printed: from its position, moved left as far as it takes to end 10
// pixels inside the window's right edge (never left of 10 pixels in); a text wider than the
// window less those margins goes in lines under each other (one line height apart) that fit.
struct Popup_Line {
    int x = 0, y = 0;
    std::string text;
};
std::vector<Popup_Line> popup_lines(const glFont& font, int x, int y, const std::string& text, int window_width);

// Fills one popup; a duration of 0 shows it in the next frame only.
void show_popup_text(const Vec3& position, const Vec3& velocity, Gl_Strings& list, const std::string& text,
                     float duration);
// The same at the window position of a world point (the current OpenGL matrices and viewport).
void show_popup_at(Gl_Strings& list, const Vec3& world_point, const Vec3& velocity, const std::string& text,
                   float duration);
