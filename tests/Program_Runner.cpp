// Background programs for the tests.
#include "tests/Program_Runner.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// A steady clock is used because only differences between readings matter.
double now_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The whole file is read again on each call, so it returns whatever the program has written to it
// so far.
std::string text_of(const std::string& path)
{
    const std::vector<uint8_t> bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

void short_pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

Program_Runner::Program_Runner(const std::vector<std::string>& argv, const std::string& cwd,
                               const std::vector<std::string>& environment)
{
    // `stdout` and `stderr` go to files in `capture_`, which `out()` and `err()` read back.
    pid_ = start_program(argv, cwd, environment, capture_.file("out.txt"), capture_.file("err.txt"));
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    running_ = true;
}

Program_Runner::~Program_Runner()
{
    // A program still running is killed outright and reaped.
    if (running_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool Program_Runner::poll_exit()
{
    if (!running_)
        return true;
    int status = 0;
    // While the child runs, `waitpid` returns 0; any result other than the pid counts as not yet
    // exited.
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    running_ = false;
    // A program ended by a signal gets status -1.
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool Program_Runner::wait_for_output(const std::string& text, double timeout_seconds)
{
    const double end = now_seconds() + timeout_seconds;
    for (;;) {
        if (out().find(text) != std::string::npos)
            return true;
        // The output is checked once more after exit, since the text may have been written between
        // the first check and the exit.
        if (poll_exit())
            return out().find(text) != std::string::npos;
        // The deadline is tested after a check, so even a zero timeout looks once.
        if (now_seconds() > end)
            return false;
        short_pause();
    }
}

bool Program_Runner::wait_for_exit(double timeout_seconds)
{
    const double end = now_seconds() + timeout_seconds;
    while (!poll_exit()) {
        if (now_seconds() > end)
            return false;
        short_pause();
    }
    return true;
}

std::string Program_Runner::out() const
{
    return text_of(capture_.file("out.txt"));
}

std::string Program_Runner::err() const
{
    return text_of(capture_.file("err.txt"));
}
