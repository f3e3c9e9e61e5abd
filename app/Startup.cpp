// Start-up and shut-down: version, own path, data archive, the locks of the files it saves,
// leftovers of killed saves, settings, sound, SDL, the full-screen question, the HTTP layer, the
// runs of the game, and at the end the desktop-shortcut question.
#include "app/Startup.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "app/Main_Loop.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "base/Shared_Helpers.h"
#include "base/Version.h"
#include "gui/Glm_Console.h"
#include "online/Highscore_List.h"
#include "online/Network_Layer.h"
#include "platform/Desktop_Entry.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "setup/Message_Box.h"
#include "sound/Sound_Library.h"

namespace {

// A save killed midway leaves its temporary file beside the file it was to replace.
void remove_stale_temporaries()
{
    for (const std::string& file :
         {settings_file_name(), std::string(highscore_data_file), std::string(highscore_page_file)}) {
        const int removed = platform::remove_stale_temporaries(file);
        if (removed > 0)
            log_info("\nremoved " + to_string(removed) + " temporary file(s) of an interrupted save of " + file);
    }
}

// Scripted runs (QM_QUESTION_ANSWER 0 "No" or 1 "Yes") answer the questions at the start and the
// end without a box, and see no message box there either (the log has what it says).
bool scripted_run()
{
    const std::string scripted = platform::environment_value("QM_QUESTION_ANSWER");
    return scripted == "0" || scripted == "1";
}

int ask_start_or_end_question(const std::string& text)
{
    if (scripted_run())
        return platform::environment_value("QM_QUESTION_ANSWER") == "1" ? 1 : 0;
    return ask_question(text, "No", "Yes");
}

// The files that a copy of the program owns while it runs, each group with the lock file that
// stands for it.
struct Owned_Files {
    std::string lock_file;
    std::vector<std::string> files;
};

std::vector<Owned_Files> owned_files()
{
    return {{settings_file_name() + ".lock", {settings_file_name()}},
            {std::string(highscore_data_file) + ".lock", {highscore_data_file, highscore_page_file}}};
}

// One copy of the program at a time saves the settings and the highscores: otherwise whichever
// copy ends last writes over what the other saved. A copy that finds a group's lock held by
// another leaves those files as they are for its whole run.
void lock_owned_files(std::vector<platform::File_Lock>& locks)
{
    const std::vector<Owned_Files> groups = owned_files();
    locks = std::vector<platform::File_Lock>(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const platform::File_Lock::Result result = locks[i].take(groups[i].lock_file);
        if (result == platform::File_Lock::Result::failed)
            log_error("\ncould not lock " + groups[i].lock_file + "; saving as usual");
        if (result != platform::File_Lock::Result::held_elsewhere)
            continue;
        for (const std::string& file : groups[i].files) {
            platform::keep_unwritten(file, "another copy of Quillmarn uses it");
            log_error("\nanother copy of Quillmarn uses " + file + ": this copy does not save it");
        }
    }
}

// Tells the player once, at the start, which files this run leaves as they are, and why.
void tell_about_unwritten_files()
{
    std::string list;
    for (const Owned_Files& group : owned_files()) {
        const std::string& file = group.files.front();
        const std::string why = platform::why_kept_unwritten(file);
        if (!why.empty())
            list += "\n" + file + ": " + why;
    }
    if (list.empty() || scripted_run())
        return;
    show_message("This run of Quillmarn does not save these files:" + list +
                 "\n\nWhat they hold stays as it is; changes made in this run are not kept.");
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

bool desktop_shortcut(const std::string& file_name, const std::string& item_name)
{
    if (file_name.empty() || item_name.empty()) {
        log_error("create shortcut failed, empty  item- or file name string.");
        return false;
    }
    const std::string folder = platform::desktop_folder();
    if (folder.empty())
        return false;
    return platform::write_desktop_entry(folder + "/" + item_name + ".desktop", item_name, file_name,
                                         platform::current_directory());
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

    std::vector<platform::File_Lock> locks;
    lock_owned_files(locks);
    remove_stale_temporaries();
    settings.load(settings_file_name());
    tell_about_unwritten_files();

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
    if (!ended_from_outside())
        ask_shortcut_question(settings, settings_file_name());
    if (settings.shortcut_answer == 1 &&
        desktop_shortcut(exe_path(), "Quillmarn - 3D Brenix v." + to_string(quillmarn_version)))
        log_info("\ndesktop shortcut created.");

    log_info("\n");
    Glm_Console::stop_listening();
    return windows_opened ? 0 : 1;
}
