// The heads-up text: score, level, lines, the previews' label and the pause text.
#include "render/Heads_Up_Text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "base/Shared_Helpers.h"
#include "game/Game_Driver.h"
#include "render/glFont.h"

namespace {

// The pause text near the window's bottom, under the menus that hang from its top: in lines
// that fit the window's width less a margin on each side, each centred, the last one a line
// height above the bottom.
std::vector<Heads_Up_Line> pause_lines(const glFont& font, int32_t window_width)
{
    constexpr int32_t margin = 10;
    const std::string text = "paused. press PAUSE again to continue...";
    const int32_t lh = font.line_height();
    const std::vector<std::string> fitted = fit_text_lines(font, text, std::max<int32_t>(1, window_width - 2 * margin));
    std::vector<Heads_Up_Line> out;
    // Starting at the line count times the line height puts the last pen one line height above the
    // bottom. With three lines and a line height of 20, y runs 60, 40, 20.
    int32_t y = lh * static_cast<int32_t>(fitted.size());
    for (const std::string& line : fitted) {
        // Half the width that is left over goes on each side, which centres the line.
        out.push_back({int32_t((window_width - font.text_width(line)) * 0.5), y, line});
        y -= lh;
    }
    return out;
}

} // namespace

std::vector<Heads_Up_Line> heads_up_lines(const glFont& font, int32_t displayed_score, int32_t level, int32_t lines,
                                          bool paused, int32_t window_width, int32_t window_height)
{
    const int32_t lh = font.line_height();
    std::vector<Heads_Up_Line> out;
    // The first pen sits a line height plus 10 below the top. With a line height of 20 in a window
    // 600 high, the four lines stand at 570, 546, 522 and 498.
    int32_t y = window_height - lh - 10;
    for (const std::string& text : {"SCORE:" + to_string(displayed_score), "LEVEL:" + to_string(level),
                                    "LINES:" + to_string(lines), std::string("NEXT :")}) {
        out.push_back({10, y, text});
        y = int32_t(y - 1.2 * lh);
    }
    // draw_heads_up_text passes false here; draw_pause_text prints the pause lines on its own,
    // after the menus.
    if (paused)
        for (const Heads_Up_Line& line : pause_lines(font, window_width))
            out.push_back(line);
    return out;
}

void draw_heads_up_text(glFont& font, const Game_Driver& game, int32_t window_width, int32_t window_height,
                        float alpha)
{
    // At zero or negative alpha no font state is set up and nothing is printed.
    if (alpha <= 0.0f)
        return;
    const Score_Record& record = game.field.stats.record;
    font.begin();
    glColor4f(1, 1, 1, alpha);
    for (const Heads_Up_Line& line : heads_up_lines(font, game.field.stats.displayed_score, record.level,
                                                    record.lines, false, window_width, window_height))
        font.print(line.x, line.y, line.text);
    font.end();
}

void draw_pause_text(glFont& font, const Game_Driver& game, int32_t window_width)
{
    if (!game.paused)
        return;
    font.begin();
    glColor3f(1, 1, 1);
    for (const Heads_Up_Line& line : pause_lines(font, window_width))
        font.print(line.x, line.y, line.text);
    font.end();
}

namespace {

const char* const recording_sign_text = "REC";

} // namespace

Recording_Sign_Box recording_sign_box(const glFont& font, int32_t window_width)
{
    Recording_Sign_Box box;
    const int32_t lh = font.line_height();
    // The height leaves 2 pixels above and below the line. The width adds a square of that height
    // for the dot, then the text, then 4 pixels more.
    box.height = lh + 4;
    box.width = box.height + font.text_width(recording_sign_text) + 4;
    // The box's right side is 10 pixels in from the window's right edge, and its bottom is 10
    // above the window's bottom.
    box.x = window_width - box.width - 10;
    box.y = 10;
    return box;
}

void draw_recording_sign(glFont& font, int32_t window_width)
{
    const Recording_Sign_Box box = recording_sign_box(font, window_width);
    // The dot is centred in the square at the box's left, with a radius of 0.35 of the height: 7
    // pixels in a box 20 high.
    const float radius = static_cast<float>(box.height) * 0.35f;
    const float cx = static_cast<float>(box.x) + static_cast<float>(box.height) * 0.5f;
    const float cy = static_cast<float>(box.y) + static_cast<float>(box.height) * 0.5f;
    // Texturing is off for the plain dot and is turned back on before the font prints.
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 0.1f, 0.1f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(cx, cy);
    constexpr int segments = 16;
    // The fan has 17 rim points, and the last one repeats the first, which closes it.
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / segments;
        glVertex2f(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    font.begin();
    glColor3f(1.0f, 0.1f, 0.1f);
    font.print(box.x + box.height, box.y + 2, recording_sign_text);
    font.end();
}
