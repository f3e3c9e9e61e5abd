// Desktop Entry files (the freedesktop.org format) for the desktop shortcut.
#include "platform/Desktop_Entry.h"

#include <cstdint>
#include <vector>

#include "platform/Files.h"
#include "platform/System.h"

namespace platform {

std::string desktop_folder()
{
    const std::string xdg = environment_value("XDG_DESKTOP_DIR");
    if (!xdg.empty())
        return xdg;
    const std::string home = environment_value("HOME");
    if (home.empty())
        return "";
    return home + "/Desktop";
}

std::string desktop_string_value(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string desktop_exec_argument(const std::string& path)
{
    // Quoting rule of the Exec key: inside double quotes, " ` $ and \ take a backslash. A
    // literal % is written %%. The string-value escapes are applied on top (a reader undoes
    // them first), so one backslash of the path ends up as four in the file.
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return desktop_string_value(quoted);
}

bool write_desktop_entry(const std::string& file_name, const std::string& name, const std::string& program,
                         const std::string& working_folder, bool* written)
{
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=" + desktop_string_value(name) + "\n"
                             "Exec=" + desktop_exec_argument(program) + "\n"
                             "Path=" + desktop_string_value(working_folder) + "\n";
    if (written)
        *written = false;
    unsigned mode = 0;
    std::vector<uint8_t> old_text;
    if (!is_link(file_name) && file_mode(file_name, mode) && mode == 0755 && read_file(file_name, old_text) &&
        std::string(old_text.begin(), old_text.end()) == text)
        return true;
    // Like every other file: a temporary file renamed over the entry, so a link planted at the
    // entry's path is replaced, never written through (nor its target made executable).
    if (!write_file_atomic(file_name, text.data(), text.size(), 0755))
        return false;
    if (written)
        *written = true;
    return true;
}

} // namespace platform
