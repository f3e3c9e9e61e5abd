// Own path, the file size signal, volume serial, open_url, the environment and the working directory on Linux.
#include "platform/System.h"

#include <limits.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

std::string own_executable_path(const char* argv0)
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n > 0) {
        buffer[n] = '\0';
        return buffer;
    }
    if (argv0 && *argv0)
        return argv0;
    return "quillmarn";
}

void ignore_file_size_signal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

uint32_t volume_serial()
{
    struct statvfs info {};
    if (statvfs("/", &info) != 0)
        return 1234;
    return static_cast<uint32_t>(info.f_fsid & 0xFFFFFFFFu);
}

bool is_web_address(const std::string& url)
{
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

namespace {

std::function<bool(const std::string&)>& url_handler()
{
    static std::function<bool(const std::string&)> handler;
    return handler;
}

// Starts xdg-open in a grandchild, so no zombie is left and the game does not wait for the browser.
bool spawn_xdg_open(const std::string& url)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            // An ignored signal stays ignored across exec: the browser gets the default.
            struct sigaction default_action {};
            default_action.sa_handler = SIG_DFL;
            sigaction(SIGXFSZ, &default_action, nullptr);
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool open_url(const std::string& url)
{
    if (!is_web_address(url))
        return false;
    if (url_handler())
        return url_handler()(url);
    return spawn_xdg_open(url);
}

void set_open_url_handler(std::function<bool(const std::string&)> handler)
{
    url_handler() = std::move(handler);
}

std::string environment_value(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

void set_environment(const std::string& name, const std::string& value)
{
    // setenv copies the text; putenv would keep a pointer to a buffer that may go away.
    setenv(name.c_str(), value.c_str(), 1);
}

std::string current_directory()
{
    char buffer[PATH_MAX + 1];
    if (!getcwd(buffer, sizeof buffer))
        return "";
    return buffer;
}

} // namespace platform
