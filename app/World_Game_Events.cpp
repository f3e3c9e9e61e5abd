// What the running game sends out, delivered to the parts of the world.
#include "app/World_Game_Events.h"

#include "base/Program_Context.h"
#include "settings/Profiles_And_Settings.h"
#include "app/WORLD.h"

void World_Game_Events::play_sound(const Sound_Request& sound)
{
    Player_Profile& profile = profiles_and_settings().current_profile();
    if (sound.entry < 0 || sound.entry >= sound_event_count)
        return;
    // A copy with this playing's changes; the profile's table stays as it is.
    Sound_Event event = profile.sounds[sound.entry];
    if (sound.pitch >= 0.0f)
        event.pitch = sound.pitch;
    if (sound.gain >= 0.0f)
        event.gain = sound.gain;
    if (sound.delay >= 0.0f)
        event.delay = sound.delay;
    if (sound.loops >= 0)
        event.loops = sound.loops;
    if (sound.echoes >= 0)
        event.echoes = sound.echoes;
    world_.audio.play_sound(event);
}

void World_Game_Events::play_music(const std::string& archive_name)
{
    world_.audio.play_music_from_archive(executable_archive(), archive_name);
}

void World_Game_Events::show_popup(const std::string& text, const Vec3& drift, const Vec3* where, float size)
{
    if (where) {
        waiting_.push_back({text, drift, *where, size});
        return;
    }
    const Vec3 middle(static_cast<float>(world_.width) * 0.5f, static_cast<float>(world_.height) * 0.5f, 0.0f);
    show_popup_text(middle, drift, world_.popups, text, size);
}

void World_Game_Events::place_popups()
{
    for (const Well_Popup& p : waiting_)
        show_popup_at(world_.popups, p.point, p.drift, p.text, p.duration);
    waiting_.clear();
}

void World_Game_Events::set_key_repeat(int delay_ms, int interval_ms)
{
    world_.menu_host.set_key_repeat(delay_ms, interval_ms);
}

void World_Game_Events::grab_input(uint8_t on)
{
    world_.menu_host.grab_input(on != 0);
}

void World_Game_Events::show_menus()
{
    world_.menus.return_from_game();
}

void World_Game_Events::game_started(uint8_t /*demonstration*/)
{
    world_.keep_game_views_apart();
    world_.aim_camera_at_game();
    world_.stats_panel.new_game();
}

void World_Game_Events::push_highscore(const Score_Record& record)
{
    // Menu_Flow::return_from_game has just shown the menus; the screen goes on top of them, and
    // the record waits in the list until the player's comment on the screen stores it.
    world_.highscores.enter_score(record);
    world_.highscore_screen.open_entry(world_.gui);
    // The players were still pressing their game's keys as it ended: the entry starts empty.
    if (world_.highscore_screen.comment_entry.visible)
        world_.stale_keys.start();
}

void World_Game_Events::select_highscore_variant(const Game_Profile_Key& /*key*/)
{
    // The key is the current game profile's, which the list reads from the settings itself.
    world_.highscores.select_variant_scores(nullptr);
    // The game is ranked among these while it runs.
    world_.stored_scores = world_.highscores.shown;
}
