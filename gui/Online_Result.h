#pragma once
// The highscore screen's online actions with what the player sees of them: uploading a record
// (its outcome as a popup text, then the offer of a newer version as a question box) and
// refreshing the online list of the current variant (its failure as a popup text). Each is one
// click of the player: its requests share one Server_Session, so the click waits at most the
// server's time limit in all.

#include <string>

#include "settings/Profiles_And_Settings.h"
#include "game/Score_Record.h"
#include "online/Highscore_List.h"
#include "online/Online_Server.h"

class Gl_Strings;
class Glm_Menu_System;

// Where the outcomes show: the popup texts, the window's question boxes and the window's size.
struct Online_Result_View {
    Gl_Strings& popups;
    Glm_Menu_System& boxes;
    int screen_width = 640;
    int screen_height = 480;
};

extern const char* const upload_failed_text;
extern const char* const upload_refused_text;
extern const char* const refresh_failed_text;
extern const char* const online_list_empty_text;

// Shows the text as a popup centred in the window, in lines that fit its width; a text too long
// for the window's height ends with "..." in the last line that fits.
void show_centred_popup(Online_Result_View& view, const std::string& text);

// The question that offers the download page for a newer version.
std::string newer_version_question(float latest);

// Uploads the selected record (only the current profile's own local records go out) and shows
// the outcome; when the server names a newer version, asks whether to open the download page.
void show_online_result(Online_Result_View& view, Highscore_List& list, const Profiles_And_Settings& settings,
                        const Score_Record& selected, const Online_Server& server = Online_Server::from_environment());

// Fetches and merges the online list of the current variant; false when that failed, which is
// logged and shown. An empty list is said so.
bool refresh_online_scores(Online_Result_View& view, Highscore_List& list, const Profiles_And_Settings& settings,
                           const Online_Server& server = Online_Server::from_environment());
