// The buttons below the tabs of both windows: saving, launching the edited profile, resetting.
#include "setup/Setup_UI.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include "base/Log.h"
#include "settings/Profiles_And_Settings.h"
#include "platform/Files.h"
#include "setup/Message_Box.h"

bool Setup_UI::save()
{
    const std::string file = settings_file_();
    std::string why;
    if (settings_.save(file, &why))
        return true;
    // A file this run leaves as it is (another copy of the program uses it, or it could not be
    // read): the player was told at the start and the log has the reason; the window closes.
    if (platform::kept_unwritten(file))
        return true;
    // The window stays open, so the user does not take the settings for saved.
    show_message("could NOT save profiles to " + file + ": " + why);
    return false;
}

void Setup_UI::save_and_close_settings()
{
    // Set in a slot that is no player's profile yet, these are the machine's settings rather
    // than a player's: every such slot takes them, so that they stay whichever one the player
    // names (the profile menu makes the slot under its highlight current).
    if (profile().online.creation_seconds == 0)
        for (Player_Profile& slot : settings_.profiles)
            if (&slot != &profile() && slot.online.creation_seconds == 0)
                copy_machine_settings(profile(), slot);
    if (!save())
        return;
    // The display settings live in this window only: a change of them takes effect now, with
    // the game's window opened anew, as the profile editor's "OK" does.
    if (profile_changed) {
        restart_flag_ = 1;
        profile_changed = 0;
    }
    refresh(world_);
    settings_window->hide();
}

void Setup_UI::confirm_reset_general_settings()
{
    if (ask_question("do you really want to reset the general game settings?", "No", "Yes") != 1)
        return;
    // Only the settings of this window: the player's name, password, bindings and game profiles
    // are not "general game settings".
    Player_Profile& p = profile();
    const Player_Profile before = p;
    copy_machine_settings(Player_Profile(), p);
    settings_.shortcut_answer = -1;
    if (display_settings_differ(p, before))
        profile_changed = 1;
    refresh(world_);
}

void Setup_UI::save_and_launch()
{
    if (!save())
        return;
    launch_with_profile(settings_.current_profile_index);
}

void Setup_UI::launch_with_profile(int32_t index)
{
    if (index < 0 || index >= profile_count)
        return;
    settings_.current_profile_index = index;
    // A profile without a name is edited until it has one (any name, "empty" too, launches).
    if (profile().online.name[0] == '\0') {
        log_info("\n editing profile: empty");
        refresh(world_);
        setup_window->show();
        focus_name_input();
        return;
    }
    log_info("\nlaunching mainloop!");
    setup_open = 0;
    if (profile_changed)
        restart_flag_ = 1;
    profile_changed = 0;
    hide_profile_editor();
    Fl::check();
}

void Setup_UI::save_and_close_profile_editor()
{
    if (!save())
        return;
    refresh(world_);
    hide_profile_editor();
}

void Setup_UI::confirm_reset_profile()
{
    if (ask_question("do you really want to reset EVERYTHING in this profile?", "No", "Yes") != 1)
        return;
    const Player_Profile before = profile();
    profile().set_defaults();
    if (display_settings_differ(profile(), before))
        profile_changed = 1;
    refresh(world_);
}
