#pragma once
// The program's entry: start-up, the runs of the game and shut-down with its questions.

#include <string>

struct Player_Profile;
struct Profiles_And_Settings;

// Runs the program; returns the process exit status: 0 after a normal quit, 1 when no window
// could be opened.
int startup(int argc, char** argv);

// Runs the game until a run ends without the restart flag. False when a run opened no window.
bool run_restart_loop();

// Asks whether to start full screen when the profile wants full screen; "No" makes the profile
// windowed with the size chosen by the window (0 x 0). Nothing is saved here.
// This question and the shortcut question below are answered without a box in scripted runs:
// QM_QUESTION_ANSWER 0 ("No") or 1 ("Yes").
void ask_full_screen_question(Player_Profile& profile);

// Asks once whether to put a shortcut on the desktop (while the stored answer is -1, not asked)
// and saves the answer (1 yes, 0 anything else) in the settings file at once.
void ask_shortcut_question(Profiles_And_Settings& settings, const std::string& settings_file);

// Writes a desktop shortcut named `item_name` that starts `file_name` in the current working
// folder. True when the shortcut file was written.
bool desktop_shortcut(const std::string& file_name, const std::string& item_name);
