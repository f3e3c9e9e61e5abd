// The highscore page: the template, its rows and the escaping of the records' texts.
#include "online/Highscore_Page.h"

#include <cstring>

#include "base/Shared_Helpers.h"

namespace {

// Holds two placeholders, and each is filled once by replace_first.
const char* const page_template =
    "<HTML><BODY><CENTER><H1>HIGHSCORES</H1>for the last played game.<br><table  border=1><tr><th "
    "colspan=4>$game_variant$</th></tr><tr><th>place</th><th>name</th><th>score</th><th>date</th></tr>"
    "$highscore_data$</table></center></body></html>";

// Only the first occurrence is replaced. A placeholder that is not found leaves the text
// unchanged.
void replace_first(std::string& text, const std::string& placeholder, const std::string& by)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), by);
}

std::string two_digits(int32_t value)
{
    return zero_pad2(std::to_string(value));
}

} // namespace

// Reading stops at field_size or at the first zero byte, so a name without its end never runs into
// the next field. The five markup characters become entities, and bytes from 0xA0 become numeric
// references, e.g. 0xE9 gives "&#233;". Printable ASCII is kept as it is.
std::string html_text(const char* text, size_t field_size)
{
    std::string out;
    for (size_t i = 0; i < field_size && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if (c >= 0xA0)
                out += "&#" + std::to_string(c) + ";";
            else if (c >= 0x20 && c < 0x7F)
                out += static_cast<char>(c);
            // control bytes (C0, DEL, C1) have no place in a page's text
        }
    }
    return out;
}

std::string html_row(const Score_Record& record, int32_t place)
{
    // Only the name is player text and goes through html_text. The date shows as day.month.year
    // hour:minute, with every part passed through two_digits.
    return "\n<td align=\"center\">" + std::to_string(place) + "</td>" + "\n<td>" +
           html_text(record.name, sizeof record.name) + "</td>" + "\n<td align=\"right\">" +
           std::to_string(record.score) + "</td>" + "\n<td align=\"center\">" + two_digits(record.day) + "." +
           two_digits(record.month) + "." + two_digits(record.year) + " " + two_digits(record.hour) + ":" +
           two_digits(record.minute) + "</td>";
}

std::string highscore_page(const std::vector<Score_Record>& shown)
{
    std::string rows;
    // Places are 1-based in shown order, so shown[0] gets place 1.
    for (size_t i = 0; i < shown.size(); ++i)
        rows += "\n\t<tr>" + html_row(shown[i], static_cast<int32_t>(i + 1)) + "</tr>";
    std::string page = page_template;
    replace_first(page, "$game_variant$", " TODO ");
    // The rows go in last, so no placeholder search ever scans the players' names.
    replace_first(page, "$highscore_data$", rows);
    return page;
}
