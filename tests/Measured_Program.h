#pragma once
// Test helper: the real program started so that its peak memory can be read, and compared with
// the first case of a table of runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Program_Runner.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

// No questions, a desktop folder in `dir`, OpenAL's null output. Under AddressSanitizer, freed
// blocks wait in a quarantine of up to 256 MiB that fills as the program runs: kept small, the
// peak measures what the program holds, not how long it has run by the time it is read.
inline std::vector<std::string> measured_program_environment(const Temp_Dir& dir)
{
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    return {"QM_QUESTION_ANSWER=0", "XDG_DESKTOP_DIR=" + dir.file("Desktop"), "ALSOFT_DRIVERS=null",
            "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":quarantine_size_mb=8"};
}

// The running program's peak memory is at most 64 MiB over `normal`, the first case's peak (taken
// while `normal` is 0); `against` says what the first case is.
inline void expect_peak_near_normal(const Program_Runner& program, long& normal, const char* name, const char* against)
{
    ASSERT_TRUE(program.running());
    const long peak = peak_memory_kib(program.pid());
    ASSERT_GT(peak, 0);
    if (normal == 0)
        normal = peak;
    std::printf("\n%s: peak %ld KiB, %+ld KiB against %s\n", name, peak, peak - normal, against);
    EXPECT_LT(peak - normal, 64 * 1024) << "KiB at the peak: " << peak << " against " << normal;
}

// Closes the window as a window manager does; the program ends with status 0.
inline void close_and_expect_clean_exit(X11_Client& x11, unsigned long window, Program_Runner& program, double timeout)
{
    x11.send_delete_window(window);
    EXPECT_TRUE(program.wait_for_exit(timeout));
    EXPECT_EQ(program.exit_status(), 0);
}
