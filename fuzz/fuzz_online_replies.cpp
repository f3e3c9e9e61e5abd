// The score server's replies: the online list, the update reply, the version file and the upload
// answer, each on any bytes. A refused list leaves what was there; names and comments end within
// their fields.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/Score_Record.h"
#include "online/Online_Scores.h"
#include "online/Update_Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<Score_Record> records(1);
    if (!decode_online_score_list(data, size, records) && records.size() != 1)
        __builtin_trap();
    for (size_t i = 1; i < records.size(); ++i)
        if (strnlen(records[i].name, sizeof(records[i].name)) == sizeof(records[i].name) ||
            strnlen(records[i].comment, sizeof(records[i].comment)) == sizeof(records[i].comment))
            __builtin_trap();

    Update_Check_Reply reply;
    updatecheck_callback(data, size, reply);
    for (const std::string* link : {&reply.full_update_link, &reply.patch_link})
        if (!link->empty() && link->rfind("http://", 0) != 0 && link->rfind("https://", 0) != 0)
            __builtin_trap();

    const std::string text(reinterpret_cast<const char*>(data), size);
    float version = 0.0f;
    parse_version_text(text, version);
    std::string result = "old";
    if (!upload_result_text(std::vector<uint8_t>(data, data + size), result) && result != "old")
        __builtin_trap();
    return 0;
}
