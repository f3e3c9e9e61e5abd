#pragma once
// Desktop shortcuts as Desktop Entry files in the user's desktop folder.

#include <string>

namespace platform {

// The user's desktop folder: $XDG_DESKTOP_DIR, else $HOME/Desktop; "" when neither is known.
std::string desktop_folder();

// The path as one argument of an Exec line: in double quotes, with the characters that the
// Desktop Entry format reserves escaped, so that the line starts exactly this program.
std::string desktop_exec_argument(const std::string& path);

// The text as the value of a string key: backslashes, line breaks and tabs escaped.
std::string desktop_string_value(const std::string& text);

// Writes a Desktop Entry that starts `program` in the folder `working_folder` under the shown
// name `name`, readable and executable (desktops start only executable entries). An entry that
// is already exactly so (a file of its own, not a link) is left as it is; `written` (when given)
// tells whether the file was written. False when the file cannot be written.
bool write_desktop_entry(const std::string& file_name, const std::string& name, const std::string& program,
                         const std::string& working_folder, bool* written = nullptr);

} // namespace platform
