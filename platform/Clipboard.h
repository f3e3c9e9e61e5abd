#pragma once
// The desktop's clipboard (the X11 CLIPBOARD selection) as the game's Latin-1 text.

#include <cstddef>
#include <string>

namespace platform {

// The clipboard's text, at most max_bytes long: UTF-8 turned into Latin-1, characters beyond
// Latin-1 and control characters dropped. "" when there is no display, no owner or no text, or
// the owner does not answer within a fifth of a second.
std::string clipboard_text(size_t max_bytes);

// The Latin-1 form of UTF-8 text as clipboard_text makes it (also for text of other sources);
// with keep_line_breaks the line breaks of multi-line text stay.
std::string utf8_to_latin1(const std::string& utf8, size_t max_bytes, bool keep_line_breaks = false);

} // namespace platform
