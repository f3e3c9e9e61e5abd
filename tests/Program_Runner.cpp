// Background programs for the tests.
#include "tests/Program_Runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double now_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void short_pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

Program_Runner::Program_Runner(const std::vector<std::string>& argv, const std::string& cwd,
                               const std::vector<std::string>& environment)
{
    std::string pattern = (fs::temp_directory_path() / "qm_run_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    capture_dir_ = pattern;
    const std::string out_path = capture_dir_ + "/out.txt";
    const std::string err_path = capture_dir_ + "/err.txt";
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        for (const std::string& setting : environment) {
            const size_t eq = setting.find('=');
            const std::string name = setting.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : setting.substr(eq + 1);
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    running_ = true;
}

Program_Runner::~Program_Runner()
{
    if (running_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    fs::remove_all(capture_dir_, ec);
}

bool Program_Runner::poll_exit()
{
    if (!running_)
        return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    running_ = false;
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool Program_Runner::wait_for_output(const std::string& text, double timeout_seconds)
{
    const double end = now_seconds() + timeout_seconds;
    for (;;) {
        if (out().find(text) != std::string::npos)
            return true;
        if (poll_exit())
            return out().find(text) != std::string::npos;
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
    return slurp(capture_dir_ + "/out.txt");
}

std::string Program_Runner::err() const
{
    return slurp(capture_dir_ + "/err.txt");
}
