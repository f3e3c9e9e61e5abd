// The menus' requests, carried out on the WORLD.
#include "app/World_Menu_Host.h"

#include "base/Log.h"
#include "app/WORLD.h"
#include "setup/Setup_UI.h"

// The :: prefix is needed: unqualified, the name would find this member itself and recurse instead
// of calling the free start_game.
void World_Menu_Host::start_game(bool demo)
{
    ::start_game(world_, demo);
}

void World_Menu_Host::resume_game()
{
    // Moves the game clock past the pause when paused; grabs the input as the profile asks.
    world_.game.resume(world_.clock());
}

void World_Menu_Host::stop_game()
{
    world_.game.stop_game();
}

// Any nonzero result_pending counts, so the menus see a game whose result still waits.
bool World_Menu_Host::game_pending() const
{
    return world_.game.result_pending != 0;
}

// The count of joysticks the world holds open, not of those attached.
int World_Menu_Host::open_joysticks() const
{
    return static_cast<int>(world_.joysticks.size());
}

void World_Menu_Host::quit()
{
    // Only raises the flag; nothing is closed here.
    world_.quit_requested = true;
}

void World_Menu_Host::set_key_repeat(int delay_ms, int interval_ms)
{
    // World_Game_Events also routes the game's key-repeat and grab requests through this host, so
    // both sources reach the window by one path.
    world_.set_key_repeat(delay_ms, interval_ms);
}

void World_Menu_Host::grab_input(bool on)
{
    world_.grab_input(on);
}

void World_Menu_Host::show_settings_window()
{
    setup_ui().open_settings_window();
}

void World_Menu_Host::show_setup_window()
{
    setup_ui().open_profile_editor();
}

void World_Menu_Host::hide_setup_window()
{
    setup_ui().hide_profile_editor();
}

void World_Menu_Host::ask_text(const std::string& prompt, std::function<void(const std::string&)> callback)
{
    world_.menu_system.ask_text(prompt, std::move(callback));
}
