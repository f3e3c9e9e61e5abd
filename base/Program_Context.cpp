// The program-wide values of start-up.
#include "base/Program_Context.h"

#include "base/Data_Archive.h"

std::string& exe_path()
{
    // The reference returned lets start-up overwrite this default.
    static std::string path = "quillmarn";
    return path;
}

std::string settings_file_name()
{
    // Built on each call, so it follows any later change to exe_path.
    return exe_path() + ".dat";
}

uint8_t& restart_flag()
{
    static uint8_t flag = 0;
    return flag;
}

Data_Archive& executable_archive()
{
    static Data_Archive archive;
    return archive;
}
