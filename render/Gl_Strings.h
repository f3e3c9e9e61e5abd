#pragma once
// Gl_Strings: the timed popup texts of the 2D pass and the texts shown for one frame.
// Incomplete by design: it holds no texts and draws nothing yet; its release reports itself.

class glFont;

class Gl_Strings {
public:
    ~Gl_Strings() { release(); }

    void draw() {}
    // Frees the lists, logging it first.
    void release();

    glFont* font = nullptr; // the font the texts are drawn with; null until the big font is loaded
};
