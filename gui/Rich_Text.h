#pragma once
// Rich_Text: a text with a tiny HTML subset ("<br>", "<p>", "<a href="...">") drawn word-wrapped
// to a column, for the about box, the profile details and the questionnaire pages. The caller
// sets the colour and brackets it with the font's begin and end.

#include <string>
#include <vector>

#include "gui/Gui_Draw.h"

class glFont;

class Rich_Text {
public:
    // Draws the text from (x, y) down (the first line's top at y) and sets height to the height
    // used, the first line included. With max_height (0: no limit), lines that would reach below
    // y - max_height are left out, and "..." after the last line drawn shows the cut (a text
    // with no room for one line draws nothing).
    Rich_Text(Gui_Draw& draw, glFont& font, int x, int y, int width, const std::string& text, int& height,
              int max_height = 0);

    // Opens a link address in the desktop's browser; only web addresses are opened.
    static bool open_link(const std::string& address);
};

// The text's tokens: blanks, line feeds and ">" separate them, and "<", "=" and the double quote
// are tokens of their own.
std::vector<std::string> rich_text_tokens(const std::string& text);
