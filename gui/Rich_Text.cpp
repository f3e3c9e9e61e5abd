// Rich text layout and links.
#include "gui/Rich_Text.h"

#include "platform/System.h"
#include "render/glFont.h"

std::vector<std::string> rich_text_tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string word;
    auto flush = [&] {
        if (!word.empty())
            tokens.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '>') {
            flush();
        } else if (c == '<' || c == '=' || c == '"') {
            flush();
            tokens.push_back(std::string(1, c));
        } else {
            word.push_back(c);
        }
    }
    flush();
    return tokens;
}

Rich_Text::Rich_Text(Gui_Draw& draw, glFont& font, int x, int y, int width, const std::string& text, int& height)
{
    const std::vector<std::string> tokens = rich_text_tokens(text);
    const int lh = font.line_height();
    const int space = font.text_width(" ");
    int pen_x = x, pen_y = y - lh;
    auto word_out = [&](const std::string& word) {
        const int w = font.text_width(word);
        if (pen_x != x && pen_x + w - x > width) {
            pen_y -= lh;
            pen_x = x;
        }
        if (w <= width) {
            draw.print(font, pen_x, pen_y, word);
            pen_x += w + space;
            return;
        }
        // A word wider than the column goes on in pieces, one a line, and never past its edge.
        const std::vector<std::string> pieces = fit_text_lines(font, word, width);
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (k > 0) {
                pen_y -= lh;
                pen_x = x;
            }
            draw.print(font, pen_x, pen_y, pieces[k]);
        }
        pen_x += font.text_width(pieces.back()) + space;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "<") {
            word_out(tokens[i]);
            continue;
        }
        if (++i >= tokens.size())
            break;
        const std::string& tag = tokens[i];
        if (tag == "br") {
            pen_y -= lh;
            pen_x = x;
        } else if (tag == "p") {
            pen_y -= 2 * lh;
            pen_x = x;
        } else if (tag == "a") {
            // href = " address "
            if (i + 5 < tokens.size() && tokens[i + 1] == "href" && tokens[i + 2] == "=" && tokens[i + 3] == "\"" &&
                tokens[i + 5] == "\"") {
                word_out(tokens[i + 4]);
                i += 5;
            }
        }
    }
    height = y - pen_y;
}

bool Rich_Text::open_link(const std::string& address) { return platform::open_url(address); }
