#pragma once
// Player notices: what the player must be told on screen and not only in the log (a save that
// failed, a file set aside or left unsaved for this run). Any layer queues a notice; the program
// takes the queue and shows each in a box of its own, before the window opens or in it.

#include <string>
#include <vector>

// Queues the text for the player. A text told before (shown or still waiting) is not told again.
void tell_player(const std::string& text);

// The notices queued since the last call, oldest first; the queue is empty afterwards.
std::vector<std::string> take_player_notices();
