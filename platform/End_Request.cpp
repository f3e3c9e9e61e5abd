// The request to end the program, set from a signal handler.
#include "platform/End_Request.h"

#include <csignal>

namespace platform {

namespace {

// Only a lock-free flag may be written from a signal handler.
volatile std::sig_atomic_t end_flag = 0;

extern "C" void on_end_signal(int) { end_flag = 1; }

} // namespace

void catch_end_signals()
{
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool end_requested() { return end_flag != 0; }

} // namespace platform
