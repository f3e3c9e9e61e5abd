// The running program under an X server (DISPLAY): the time from exec to its first swapped
// frame, and the processor time that its main loop takes per second of wall time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/Program_Runner.h"
#include "tests/Test_Files.h"
#include "tests/X11_Client.h"

namespace {

using Clock = std::chrono::steady_clock;

// Logged right after the first frame was swapped to the screen.
const char* const first_frame_line = "\nstarting computer player...";
// Logged when the main loop starts; the processor-time measurement waits for this line.
const char* const loop_line = "\n entering vantomel...";
// Limits every wait on the program: for its output, its window and its exit.
constexpr double timeout_seconds = 60.0;

// A copy of the program with a settings file in place (its questions answered).
struct Program_Copy {
    // The member dir is built before this body runs, so the executable is copied into a fresh
    // folder; each iteration makes its own copy and so starts from that folder alone.
    Program_Copy()
    {
        std::filesystem::copy_file(QM_EXECUTABLE, program());
    }
    std::string program() const { return dir.file("quillmarn"); }
    // Answers the program's questions with 0 and points XDG_DESKTOP_DIR into the copy's own
    // folder.
    std::vector<std::string> environment() const { return {"QM_QUESTION_ANSWER=0", "XDG_DESKTOP_DIR=" + dir.path()}; }
    Temp_Dir dir;
};

// Polls the program's output every 0.5 ms, so a measured time can run over by about that much plus
// sleep overshoot; returns false on timeout or when the program has exited.
bool wait_closely_for(Program_Runner& program, const std::string& text)
{
    const auto end = Clock::now() + std::chrono::duration<double>(timeout_seconds);
    while (program.out().find(text) == std::string::npos) {
        if (Clock::now() > end || !program.running())
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// Finds the window by the process id, asks it to close with a delete-window message, then waits
// for the exit.
void close_program(Program_Runner& program, X11_Client& x11)
{
    const unsigned long window = x11.wait_for_window(program.pid(), timeout_seconds);
    x11.send_delete_window(window);
    program.wait_for_exit(timeout_seconds);
}

// User plus system time of the process in seconds (from /proc/<pid>/stat).
double cpu_seconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in field 2 is in parentheses and may itself hold spaces or parentheses, so the last
    // ')' is searched for, and skipping ") " lands on field 3.
    const size_t after_name = text.rfind(')');
    if (after_name == std::string::npos)
        return 0.0;
    std::istringstream fields(text.substr(after_name + 2));
    std::string field;
    double ticks = 0.0;
    // Counting from field 3, fields 14 and 15 are in clock ticks; for example 250 ticks at 100 per
    // second give 2.5 s. An unreadable file yields 0.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) // utime, stime
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_ExecToFirstFrame(benchmark::State& state)
{
    if (!display_available()) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    X11_Client x11;
    for (auto _ : state) {
        Program_Copy copy;
        // Taken before the runner is built, so the measured time includes the exec.
        const auto start = Clock::now();
        Program_Runner program({copy.program()}, copy.dir.path(), copy.environment());
        if (!wait_closely_for(program, first_frame_line)) {
            state.SkipWithError("no first frame");
            return;
        }
        // The clock stops at the first-frame line, so closing the program is not counted.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        close_program(program, x11);
    }
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MainLoopCpuPerSecond(benchmark::State& state)
{
    if (!display_available()) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    X11_Client x11;
    double cpu_total = 0.0;
    double wall_total = 0.0;
    for (auto _ : state) {
        Program_Copy copy;
        Program_Runner program({copy.program()}, copy.dir.path(), copy.environment());
        if (!wait_closely_for(program, loop_line)) {
            state.SkipWithError("the loop did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // past the first passes
        const double cpu_start = cpu_seconds(program.pid());
        const auto start = Clock::now();
        // A 3-second window whose wall time and process time are both measured.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = cpu_seconds(program.pid()) - cpu_start;
        state.SetIterationTime(wall);
        cpu_total += cpu;
        wall_total += wall;
        close_program(program, x11);
    }
    // A ratio of the totals: for example 0.6 s of processor time over 6 s of wall time gives 0.1.
    state.counters["cpu_s_per_s"] = cpu_total / wall_total;
}
BENCHMARK(BM_MainLoopCpuPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
