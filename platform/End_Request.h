#pragma once
// A request from outside to end the program by a signal: SIGTERM or SIGINT. The main loop ends
// at its next pass, the settings and highscores are saved as at any end, and no question waits
// for an answer.

namespace platform {

// From here on SIGTERM and SIGINT mark the request instead of ending the process at once.
// Called before SDL starts, which then leaves the two signals alone.
void catch_end_signals();
bool end_requested();

} // namespace platform
