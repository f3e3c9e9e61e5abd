// Rich text layout and links.
#include "gui/Rich_Text.h"

#include <algorithm>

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

namespace {

// A piece of the text at its place, laid out before anything is drawn.
struct Placed {
    int x, y;
    std::string text;
};

// "..." after the last line's last word, which gives up words (or letters) for it; nothing when
// the last line lies below `lowest`.
void end_with_dots(std::vector<Placed>& placed, glFont& font, int x, int width, int pen_y, int lowest)
{
    const int space = font.text_width(" ");
    const int dots = font.text_width("...");
    const int last_y = placed.empty() ? pen_y : placed.back().y;
    while (!placed.empty() && placed.back().y == last_y &&
           placed.back().x + font.text_width(placed.back().text) + space + dots - x > width) {
        std::string& last = placed.back().text;
        if (placed.back().x == x && last.size() > 1)
            last.pop_back();
        else
            placed.pop_back();
    }
    const bool same_line = !placed.empty() && placed.back().y == last_y;
    const int after = same_line ? placed.back().x + font.text_width(placed.back().text) + space : x;
    if (last_y >= lowest)
        placed.push_back({after, last_y, "..."});
}

} // namespace

Rich_Text::Rich_Text(Gui_Draw& draw, glFont& font, int x, int y, int width, const std::string& text, int& height,
                     int max_height)
{
    const std::vector<std::string> tokens = rich_text_tokens(text);
    const int lh = font.line_height();
    const int space = font.text_width(" ");
    int pen_x = x, pen_y = y - lh;
    // The lowest pen line that still has room; below it the text is cut.
    const int lowest = max_height > 0 ? y - max_height : pen_y - (1 << 30);
    std::vector<Placed> placed; // laid out first, drawn once the cut is known
    bool cut = false;
    auto place = [&](const std::string& piece) {
        if (pen_y < lowest)
            cut = true;
        else
            placed.push_back({pen_x, pen_y, piece});
    };
    auto word_out = [&](const std::string& word) {
        const int w = font.text_width(word);
        if (pen_x != x && pen_x + w - x > width) {
            pen_y -= lh;
            pen_x = x;
        }
        if (w <= width) {
            place(word);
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
            place(pieces[k]);
        }
        pen_x += font.text_width(pieces.back()) + space;
    };
    for (size_t i = 0; i < tokens.size() && !cut; ++i) {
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
    if (cut)
        end_with_dots(placed, font, x, width, pen_y, lowest);
    for (const Placed& p : placed)
        draw.print(font, p.x, p.y, p.text);
    if (cut)
        height = placed.empty() ? 0 : y - placed.back().y;
    else
        height = max_height > 0 ? std::min(y - pen_y, max_height) : y - pen_y;
}

bool Rich_Text::open_link(const std::string& address) { return platform::open_url(address); }
