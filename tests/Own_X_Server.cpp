// An Xvfb of the test's own.
#include "tests/Own_X_Server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

Own_X_Server::Own_X_Server(int width, int height)
{
    if (const char* old = std::getenv("DISPLAY")) {
        had_display_ = true;
        saved_display_ = old;
    }
    int number[2];
    if (pipe(number) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        close(number[0]);
        // -displayfd: the server takes the first free display number and writes it to the pipe.
        // -noreset: a server that resets when its last client leaves refuses whoever connects then.
        const std::string fd = std::to_string(number[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(number[1]);
    std::string line;
    pollfd in{number[0], POLLIN, 0};
    char c = 0;
    // The server says its number once it takes connections.
    while (pid_ > 0 && poll(&in, 1, 30000) > 0 && read(number[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    close(number[0]);
    if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
        return;
    display_ = ":" + line;
    setenv("DISPLAY", display_.c_str(), 1);
}

Own_X_Server::~Own_X_Server()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (had_display_)
        setenv("DISPLAY", saved_display_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
