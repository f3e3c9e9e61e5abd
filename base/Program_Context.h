#pragma once
// The program-wide values of start-up: the executable's path, the restart flag and the data
// archive appended to the executable. Each is built on first use.

#include <cstdint>
#include <string>

class Data_Archive;

// The executable's own path; it names the data archive and, with ".dat" appended, the settings
// file. "quillmarn" until start-up sets it.
std::string& exe_path();
// The settings file: the executable's path with ".dat" appended.
std::string settings_file_name();

// Set by the setup windows to run the game again with a changed profile; ends the main loop.
uint8_t& restart_flag();

// The data archive appended to the executable (opened by start-up).
Data_Archive& executable_archive();
