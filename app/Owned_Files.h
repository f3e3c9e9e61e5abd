#pragma once
// The files that a copy of the program saves (the settings, the highscores and their page), in
// groups each with the lock file that stands for it, and what start-up does with them: lock
// them, clean up after killed saves and find out whether they can be saved at all.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"

struct Owned_Files {
    std::string lock_file;
    std::vector<std::string> files; // the first is the one the player knows the group by
    uint64_t save_size = 0;         // bytes a save of the first file needs
};

// The program's groups: the settings file, and "highscore.dat" with "highscore.html".
std::vector<Owned_Files> owned_files();

// One copy of the program at a time saves these files: otherwise whichever copy ends last writes
// over what the other saved. A copy saves all of its files or none: when another copy holds any
// group's lock, every lock taken is given back and every file is kept unwritten for this run
// (platform::keep_unwritten), with a log line each. Only the copy holding a group's lock removes
// the temporary files of an interrupted save of its files. The locks held; empty when none.
std::vector<platform::File_Lock> take_owned_files(const std::vector<Owned_Files>& groups);

// For every group this copy may save: whether its folder takes the file now (a read-only
// folder, a full disk). The files of a group that does not are kept unwritten for this run
// (platform::keep_unwritten, with the reason), which start-up tells the player, and logged.
void check_owned_files_can_be_saved(const std::vector<Owned_Files>& groups);
