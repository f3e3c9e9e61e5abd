#pragma once
// glFont: the text fonts of the game (glFont_Kesh_Builtin for the two fonts built into the
// program, glFont_Angelscript for the big font read from data), and the 2D mode in which all
// text and widgets are drawn.
// Incomplete by design: the fonts build no texture and print nothing yet.

#include <string>

class glFont {
public:
    virtual ~glFont() = default;

    // Bracket every printing with these two.
    void begin() {}
    void end() {}
    virtual void print(int x, int y, const std::string& text) { (void)x; (void)y; (void)text; }
    virtual int line_height() const { return 0; }
    virtual int text_width(const std::string& text) const { (void)text; return 0; }
    // Deletes the texture and display lists; needs the OpenGL context they were made in.
    void release() {}
};

class glFont_Kesh_Builtin : public glFont {
};

class glFont_Angelscript : public glFont {
};

// Enters the 2D mode: window pixels with y upwards, no lighting, culling or depth test. Leave it
// with end_ortho_2d.
void begin_ortho_2d();
// Pops the attributes, the projection and the modelview matrices that begin_ortho_2d pushed.
void end_ortho_2d();
