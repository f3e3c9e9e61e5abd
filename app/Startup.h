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
// folder, unless the desktop already holds exactly that entry. True when the entry is there;
// `written` tells whether it was written now, `why` why there is none (the desktop folder is
// never made).
bool desktop_shortcut(const std::string& file_name, const std::string& item_name, bool* written = nullptr,
                      std::string* why = nullptr);

// At an exit with the stored answer "Yes": the desktop shortcut, written when it is missing or
// its content would change ("desktop shortcut created." in the log). One that cannot be made is
// logged, and told to the player (tell_player) when the answer was given in this run.
void make_desktop_shortcut(const Profiles_And_Settings& settings, bool answered_now);
