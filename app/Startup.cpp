// Start-up and shut-down: version, own path, data archive, the locks of the files it saves,
// leftovers of killed saves, settings, sound, SDL, the full-screen question, the HTTP layer, the
// runs of the game, and at the end the desktop-shortcut question.
#include "app/Startup.h"

#include <SDL.h>

#include <cerrno>

#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "app/Main_Loop.h"
#include "app/Owned_Files.h"
#include "base/Player_Notices.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "base/Shared_Helpers.h"
#include "base/Version.h"
#include "gui/Glm_Console.h"
#include "online/Highscore_List.h"
#include "online/Network_Layer.h"
#include "platform/Desktop_Entry.h"
#include "platform/End_Request.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "setup/Message_Box.h"
#include "sound/Sound_Library.h"

namespace {

// Scripted runs (QM_QUESTION_ANSWER 0 "No" or 1 "Yes") answer the questions at the start and the
// end without a box, and see no message box there either (the log has what it says).
bool scripted_run()
{
    const std::string scripted = platform::environment_value("QM_QUESTION_ANSWER");
    return scripted == "0" || scripted == "1";
}

// Shows the text and the queued player notices in one box (the log has each already). Scripted
// runs see no box.
void show_notices(std::string text)
{
    for (const std::string& notice : take_player_notices())
        text += (text.empty() ? "" : "\n\n") + notice;
    if (text.empty() || scripted_run())
        return;
    log_info("\nshown to the player: " + text);
    show_message(text);
}

int ask_start_or_end_question(const std::string& text)
{
    if (scripted_run())
        return platform::environment_value("QM_QUESTION_ANSWER") == "1" ? 1 : 0;
    return ask_question(text, "No", "Yes");
}

// Tells the player once, in a box before the window opens, which files this run leaves as they
// are and what else start-up found (a file set aside, a folder that takes no file), and why.
void tell_at_start()
{
    std::string list;
    for (const Owned_Files& group : owned_files()) {
        const std::string& file = group.files.front();
        const std::string why = platform::why_kept_unwritten(file);
        if (!why.empty())
            list += "\n" + file + ": " + why;
    }
    std::string text;
    if (!list.empty())
        text = "This run of Quillmarn does not save these files:" + list +
               "\n\nWhat they hold stays as it is; changes made in this run are not kept.";
    show_notices(text);
}

} // namespace

void ask_full_screen_question(Player_Profile& profile)
{
    if (!profile.full_screen)
        return;
    const std::string text = "Start in fullscreen mode?\nselected fullscreen resolution is: " +
                             to_string(profile.screen_width) + "x" + to_string(profile.screen_height) +
                             "\n\nPress \"yes\" to play fullscreen or press \"no\" to play windowed.";
    if (ask_start_or_end_question(text) == 0) {
        profile.full_screen = 0;
        profile.screen_width = 0;
        profile.screen_height = 0;
    }
}

void ask_shortcut_question(Profiles_And_Settings& settings, const std::string& settings_file)
{
    if (settings.shortcut_answer != -1)
        return;
    const int answer = ask_start_or_end_question(
        "Thank You for playing! Would you like me to create a shortcut to Quillmarn on your desktop?");
    settings.shortcut_answer = answer == 1 ? 1 : 0;
    settings.save(settings_file);
}

bool desktop_shortcut(const std::string& file_name, const std::string& item_name, bool* written, std::string* why)
{
    if (written)
        *written = false;
    if (file_name.empty() || item_name.empty()) {
        log_error("create shortcut failed, empty  item- or file name string.");
        if (why)
            *why = "it has no name";
        return false;
    }
    const std::string folder = platform::desktop_folder();
    if (folder.empty() || !platform::folder_exists(folder)) {
        if (why)
            *why = folder.empty() ? "no desktop folder is known (neither XDG_DESKTOP_DIR nor HOME is set)"
                                  : "there is no desktop folder " + folder;
        return false;
    }
    if (platform::write_desktop_entry(folder + "/" + item_name + ".desktop", item_name, file_name,
                                      platform::current_directory(), written))
        return true;
    if (why)
        *why = "it could not be written to " + folder + ": " + platform::error_text(errno);
    return false;
}

void make_desktop_shortcut(const Profiles_And_Settings& settings, bool answered_now)
{
    if (settings.shortcut_answer != 1)
        return;
    bool written = false;
    std::string why;
    if (desktop_shortcut(exe_path(), "Quillmarn - 3D Brenix v." + to_string(quillmarn_version), &written, &why)) {
        if (written)
            log_info("\ndesktop shortcut created.");
        return;
    }
    log_error("\nthe desktop shortcut cannot be made: " + why);
    // Told on screen when the answer was given; later exits only log it.
    if (answered_now)
        tell_player("The desktop shortcut cannot be made: " + why + ".");
}

bool run_restart_loop()
{
    bool windows_opened = true;
    int32_t menu_height = 0;
    do {
        restart_flag() = 0;
        windows_opened = run_main_loop(menu_height) && windows_opened;
    } while (restart_flag() && !ended_from_outside());
    return windows_opened;
}

int startup(int argc, char** argv)
{
    // The log shows on the on-screen console too, while the program runs.
    glm_console().listen_to_log();
    Profiles_And_Settings& settings = profiles_and_settings();
    log_info("\nQuillmarn version: " + to_string(settings.version));
    media_file_tables();

    if (argc < 1)
        log_info("\nwarning: cannot determine my own filename.");
    exe_path() = platform::own_executable_path(argc >= 1 ? argv[0] : nullptr);
    log_info("\nstartup of " + exe_path());
    executable_archive().open(exe_path());

    const std::vector<platform::File_Lock> locks = take_owned_files(owned_files());
    settings.load(settings_file_name());
    check_owned_files_can_be_saved(owned_files());
    tell_at_start();

    start_sound_libraries(&argc, argv);

    log_info("\nlibSDL initialization..");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);

    ask_full_screen_question(settings.current_profile());

    init_network_layer();

    const bool windows_opened = run_restart_loop();

    SDL_Quit();
    stop_sound_libraries();

    // Asked to end from outside (a signal, the window's close), the program asks nothing: the
    // question waits for the next exit through "Quit".
    const bool asked = !ended_from_outside() && settings.shortcut_answer == -1;
    if (!ended_from_outside())
        ask_shortcut_question(settings, settings_file_name());
    make_desktop_shortcut(settings, asked);
    // What the last saves of the run and the shortcut could not do; a program ended by a signal
    // waits for no box (the log has it).
    if (platform::end_requested())
        take_player_notices();
    else
        show_notices("");

    log_info("\n");
    Glm_Console::stop_listening();
    return windows_opened ? 0 : 1;
}
