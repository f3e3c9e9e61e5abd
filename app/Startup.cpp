// Start-up: version, own path, the data archive appended to the executable.
#include "app/Startup.h"

#include <string>

#include "app/Data_Archive.h"
#include "app/Log.h"
#include "app/Shared_Helpers.h"
#include "app/Version.h"
#include "platform/System.h"

int startup(int argc, char** argv)
{
    log_info("\nQuillmarn version: " + to_string(quillmarn_version));

    std::string exe_path = "quillmarn";
    if (argc < 1)
        log_info("\nwarning: cannot determine my own filename.");
    exe_path = platform::own_executable_path(argc >= 1 ? argv[0] : nullptr);

    log_info("\nstartup of " + exe_path);
    Data_Archive archive;
    archive.open(exe_path);
    log_info("\n");
    return 0;
}
