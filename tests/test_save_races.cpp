// Files changed by someone else in the worst moment: the start-up clean-up of another copy of
// the program runs just before a save locks its temporary file, or just before it renames it;
// the settings file grows between its size check and its reading. The calls of flock, rename
// and open pass through this program's own functions, which run that step first when a test
// asks for it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "settings/Profiles_And_Settings.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Files.h"

namespace {

std::function<void()> before_flock;
std::function<void()> before_rename;
std::function<void()> before_open;

// Runs the step a test armed, once (the clean-up's own flock calls then pass straight through).
void run_armed(std::function<void()>& step)
{
    if (!step)
        return;
    const std::function<void()> run = std::move(step);
    step = nullptr;
    run();
}

} // namespace

extern "C" int flock(int fd, int operation) noexcept
{
    static const auto real = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    run_armed(before_flock);
    return real(fd, operation);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    run_armed(before_rename);
    return real(from, to);
}

extern "C" int open(const char* path, int flags, ...)
{
    static const auto real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list more;
        va_start(more, flags);
        mode = static_cast<mode_t>(va_arg(more, int));
        va_end(more);
    }
    run_armed(before_open);
    return real(path, flags, mode);
}

namespace {

TEST(SaveRaces, ACleanUpInTheSavesGapsRemovesNothingItNeeds)
{
    const struct {
        const char* moment;
        std::function<void()>* armed;
    } cases[] = {{"before the lock", &before_flock}, {"before the rename", &before_rename}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        Temp_Dir dir;
        const std::string path = dir.file("quillmarn.dat");
        write_text(path, "old");
        int removed = -1;
        *c.armed = [&] { removed = platform::remove_stale_temporaries(path); };
        const std::vector<char> bytes(300, 'n');
        EXPECT_TRUE(platform::write_file_atomic(path, bytes.data(), bytes.size(), 0600));
        EXPECT_GE(removed, 0) << "the clean-up ran";
        EXPECT_EQ(read_bytes(path), std::vector<uint8_t>(300, 'n'));
        before_flock = nullptr;
        before_rename = nullptr;
    }
}

} // namespace

namespace {

// The settings file grows between the size check and the reading (a copy of the program saving
// a file of another size, a user writing it): the run goes on with defaults and never writes
// over the file.
TEST(SaveRaces, ASettingsFileThatChangesWhileItIsReadIsNeverWrittenOver)
{
    Temp_Dir dir;
    const std::string path = dir.file("quillmarn.dat");
    auto stored = std::make_unique<Profiles_And_Settings>();
    stored->profiles[1].sleep_ms = 33.0f;
    ASSERT_TRUE(stored->save(path));
    before_open = [&path] {
        std::vector<uint8_t> grown = read_bytes(path);
        grown.push_back(0);
        write_bytes(path, grown);
    };
    auto block = std::make_unique<Profiles_And_Settings>();
    Log_Capture log;
    EXPECT_FALSE(block->load(path));
    before_open = nullptr;
    const std::vector<uint8_t> changed = read_bytes(path);
    ASSERT_EQ(changed.size(), 383501u) << "the file grew";
    EXPECT_FALSE(block->save(path));
    EXPECT_EQ(read_bytes(path), changed);
    EXPECT_NE(log.err.find(": its size changed while it was read"), std::string::npos) << log.err;
}

} // namespace
