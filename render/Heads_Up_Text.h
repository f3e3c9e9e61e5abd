#pragma once
// The heads-up text of the 2D pass, printed with the big font in every frame (behind the menus
// too): score, level and lines of the running game in the upper left corner, the label of the
// piece previews under them, and the pause text near the window's bottom while paused.

#include <cstdint>
#include <string>
#include <vector>

class Game_Driver;
class glFont;

struct Heads_Up_Line {
    int32_t x = 0;
    int32_t y = 0; // window pixels, y upwards: the pen at the text's lower left
    std::string text;
};

// The lines and where they stand in a window of the given size. The first line's top is 10
// pixels below the window's top; the next three follow 1.2 line heights apart. The pause text
// follows them: as many lines as it takes to keep 10 pixels from the window's sides, each
// centred, the last one a line height above the window's bottom.
std::vector<Heads_Up_Line> heads_up_lines(const glFont& font, int32_t displayed_score, int32_t level, int32_t lines,
                                          bool paused, int32_t window_width, int32_t window_height);

// Prints the running game's score, level and lines and the previews' label in white at the
// alpha (inside the 2D pass); the window fades them out while the menus show over them.
void draw_heads_up_text(glFont& font, const Game_Driver& game, int32_t window_width, int32_t window_height,
                        float alpha = 1.0f);
// Prints the pause text while the game is paused (inside the 2D pass); the window prints it
// after the menus, so that nothing of theirs covers it.
void draw_pause_text(glFont& font, const Game_Driver& game, int32_t window_width);

// Where the sign that a recording runs stands: a red dot and "REC" in the lower right corner
// (window pixels, y upwards, from the lower left corner of the box).
struct Recording_Sign_Box {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
Recording_Sign_Box recording_sign_box(const glFont& font, int32_t window_width);

// Draws the sign with the font (inside the 2D pass). The window draws it after the frame went
// into the recording, so the file shows the game without it.
void draw_recording_sign(glFont& font, int32_t window_width);
