// The program's own files at start-up: locks, leftovers of killed saves, room to save.
#include "app/Owned_Files.h"

#include "base/Log.h"
#include "base/Program_Context.h"
#include "base/Shared_Helpers.h"
#include "game/Score_Record.h"
#include "online/Highscore_List.h"
#include "settings/Profiles_And_Settings.h"

namespace {

// The reason stored with each file kept unwritten when another copy holds a lock, which start-up's
// message to the player lists.
const char* const another_copy = "another copy of Quillmarn uses it";

// Only called for groups whose lock this copy took in this run; a count of 0 removed files logs
// nothing.
void remove_stale_temporaries(const Owned_Files& group)
{
    for (const std::string& file : group.files) {
        const int removed = platform::remove_stale_temporaries(file);
        if (removed > 0)
            log_info("\nremoved " + to_string(removed) + " temporary file(s) of an interrupted save of " + file);
    }
}

} // namespace

std::vector<Owned_Files> owned_files()
{
    uint64_t scores_size = 0;
    // When the highscore file's size cannot be read, a fixed 12 bytes is assumed; a save of the
    // scores needs room for its present size plus one more record.
    if (!platform::file_size(highscore_data_file, scores_size))
        scores_size = 12;
    return {{settings_file_name() + ".lock", {settings_file_name()}, sizeof(Profiles_And_Settings)},
            {std::string(highscore_data_file) + ".lock", {highscore_data_file, highscore_page_file},
             scores_size + sizeof(Score_Record)}};
}

std::vector<platform::File_Lock> take_owned_files(const std::vector<Owned_Files>& groups)
{
    std::vector<platform::File_Lock> locks(groups.size());
    std::vector<bool> taken(groups.size(), false);
    bool held_elsewhere = false;
    // The loop stops at the first group held elsewhere, so later groups are not tried at all.
    for (size_t i = 0; i < groups.size() && !held_elsewhere; ++i) {
        const platform::File_Lock::Result result = locks[i].take(groups[i].lock_file);
        if (result == platform::File_Lock::Result::failed)
            log_error("\ncould not lock " + groups[i].lock_file + "; saving as usual");
        // A failed lock counts as neither taken nor held elsewhere: that group saves without a
        // lock and gets no cleanup of temporaries.
        taken[i] = result == platform::File_Lock::Result::taken;
        held_elsewhere = result == platform::File_Lock::Result::held_elsewhere;
    }
    if (held_elsewhere) {
        // Dropping the File_Lock objects here gives back the locks of the groups taken before the
        // held one, so no group is half owned.
        locks.clear();
        for (const Owned_Files& group : groups)
            for (const std::string& file : group.files) {
                platform::keep_unwritten(file, another_copy);
                log_error("\nanother copy of Quillmarn uses " + file + ": this copy does not save it");
            }
        return locks;
    }
    // Cleanup waits until every group is locked, so a copy that ends up saving nothing never
    // removes another copy's temporary files.
    for (size_t i = 0; i < groups.size(); ++i)
        if (taken[i])
            remove_stale_temporaries(groups[i]);
    return locks;
}

void check_owned_files_can_be_saved(const std::vector<Owned_Files>& groups)
{
    for (const Owned_Files& group : groups) {
        // Only the first file is checked, with the group's save_size, but a failure keeps every
        // file of the group unwritten.
        const std::string& file = group.files.front();
        // Files already kept unwritten, such as those held by another copy, skip the check and get
        // no second reason.
        if (platform::kept_unwritten(file))
            continue;
        std::string why;
        if (platform::can_save_beside(file, group.save_size, why))
            continue;
        log_error("\n" + file + " cannot be saved in this run: " + why);
        for (const std::string& each : group.files)
            platform::keep_unwritten(each, "it cannot be saved here: " + why);
    }
}
