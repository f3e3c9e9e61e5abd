#pragma once
// Test helper: a program started in the background, whose output can be watched while it runs.

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/Test_Files.h"

class Program_Runner {
public:
    // Starts the program as start_program does.
    Program_Runner(const std::vector<std::string>& argv, const std::string& cwd,
                   const std::vector<std::string>& environment = {});
    // Kills the program if it still runs.
    ~Program_Runner();
    Program_Runner(const Program_Runner&) = delete;
    Program_Runner& operator=(const Program_Runner&) = delete;

    pid_t pid() const { return pid_; }
    // Waits until standard output holds the text; false when the program ended or the time ran out.
    bool wait_for_output(const std::string& text, double timeout_seconds);
    // Waits for the end; false when the time ran out. exit_status() is then known.
    bool wait_for_exit(double timeout_seconds);
    // The exit status; -1 when the program did not exit normally or still runs.
    int exit_status() const { return exit_status_; }
    bool running() const { return running_; }

    std::string out() const;
    std::string err() const;

private:
    bool poll_exit();

    Temp_Dir capture_; // standard output and error of the program
    pid_t pid_ = -1;
    bool running_ = false;
    int exit_status_ = -1;
};

// Sleeps for a short while (polling loops of the tests).
void short_pause();
