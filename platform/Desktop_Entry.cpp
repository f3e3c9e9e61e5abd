// Desktop Entry files (the freedesktop.org format) for the desktop shortcut.
#include "platform/Desktop_Entry.h"

#include <sys/stat.h>

#include <cstdio>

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
                         const std::string& working_folder)
{
    const std::string text = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=" + desktop_string_value(name) + "\n"
                             "Exec=" + desktop_exec_argument(program) + "\n"
                             "Path=" + desktop_string_value(working_folder) + "\n";
    std::FILE* file = std::fopen(file_name.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed && chmod(file_name.c_str(), 0755) == 0;
}

} // namespace platform
