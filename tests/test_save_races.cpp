// A save and the start-up clean-up of another copy of the program meeting in the worst moment:
// the clean-up runs just before the save locks its temporary file, or just before the save
// renames it. The save's calls of flock and rename pass through this program's own functions,
// which run the clean-up first when a test asks for it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/file.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "tests/Test_Files.h"

namespace {

std::function<void()> before_flock;
std::function<void()> before_rename;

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
