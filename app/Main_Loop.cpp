// The main loop and the logic tick.
#include "app/Main_Loop.h"

#include <memory>

#include <SDL.h>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "base/Player_Notices.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "base/Shared_Helpers.h"
#include "base/Version.h"
#include "app/WORLD.h"
#include "app/World_Setup_Link.h"
#include "game/Logic_Step.h"
#include "gui/Glm_Console.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Display_Refresh.h"
#include "platform/End_Request.h"
#include "platform/Files.h"
#include "render/Frame_Pacer.h"
#include "setup/Setup_UI.h"

namespace {

Player_Profile& current_profile()
{
    return profiles_and_settings().current_profile();
}

} // namespace

void Step_Accumulator::start(float now)
{
    last_ = now;
    accumulator_ = 0.0f;
}

bool Step_Accumulator::advance(float now)
{
    float dt = now - last_;
    bool clamped = false;
    if (!(dt <= max_pass_seconds)) {
        dt = max_pass_seconds;
        clamped = true;
    }
    last_ = now;
    accumulator_ += dt;
    return clamped;
}

bool Step_Accumulator::take_step()
{
    if (!(accumulator_ >= frame_time))
        return false;
    accumulator_ -= frame_time;
    return true;
}

std::string frame_rate_caption(int frames, int ticks, size_t billboards)
{
    return std::string(product_web_address) + " fps:" + to_string(frames) +
           " physics loops per frame: " + to_string(static_cast<float>(ticks) / static_cast<float>(frames)) +
           " nr billboards:" + to_string(billboards);
}

void show_player_notices(WORLD& world)
{
    for (const std::string& text : take_player_notices()) {
        log_info("\nshown to the player: " + text);
        world.menu_system.show_notice(text);
    }
}

bool& ended_from_outside()
{
    static bool ended = false;
    return ended;
}

// A pass of the loop reads the frame timer and the SDL event queue and writes the world (its
// logic through physics_tick, one frame through draw) and the caption once a second; after the
// swap and the profile's sleep, the pacer may sleep to the frame's deadline. Events
// are taken only while a logic step falls due, just before it. The frame changes the game in
// two ways only: in a player's game draw runs the mouse play (the mouse events kept since the
// last frame move the pieces), once per drawn frame and not once per step; and the menus, run
// in the frame, start, stop and resume games through the game's own operations. The drawing
// itself only reads the game. After the frame's swap, a click that talks to the score server
// runs (the pass waits for it).
bool run_main_loop(int32_t& menu_height)
{
    // Every run's games differ: the game's generator starts from the wall clock, the music's
    // from a finer reading of it.
    int64_t now = 0;
    platform::wall_clock_seconds(now);
    const uint64_t music_clock = platform::wall_clock_ns();
    log_info("\ntrying to initialize SDL and opengl..");
    const Player_Profile& profile = current_profile();
    auto world = std::make_shared<WORLD>(exe_path(), 0, 0, profile.screen_width, profile.screen_height,
                                         profile.full_screen != 0, profile.antialiasing, "", static_cast<uint32_t>(now),
                                         music_clock);
    const bool window_opened = world->has_surface();
    if (world->size_brought_within) {
        // The profile takes the size the window opened at: the setup window shows it, and the
        // next save keeps it. A side of 0 (the window chooses) stays so.
        Player_Profile& used = current_profile();
        if (used.screen_width != 0)
            used.screen_width = world->width;
        if (used.screen_height != 0)
            used.screen_height = world->height;
    }
    world->gui.set_anchor_height(menu_height);
    World_Setup_Link world_setup_link(*world);
    setup_ui().set_world(&world_setup_link);
    world->draw();
    world->swap_buffers();

    log_info("\nstarting computer player...");
    start_game(*world, true);
    world->audio.start_first_music_source(current_profile(), executable_archive(), exe_path());

    int ticks = 0;
    int frames = 0;
    // One clock for the steps and the caption: the frame timer.
    float caption_time = world->frame_timer.elapsed_ms();
    Step_Accumulator steps;
    steps.start(world->frame_timer.elapsed_ms() * 0.001f);
    // Where the swap does not wait for the display, frames last one refresh period all the same.
    Frame_Pacer pacer(platform::display_refresh_hz(), platform::monotonic_seconds, platform::sleep_seconds);
    log_info("\n entering vantomel...");

    while (!world->quit_requested && !restart_flag() && !platform::end_requested()) {
        setup_ui().handle_events();
        if (steps.advance(world->frame_timer.elapsed_ms() * 0.001f))
            log_error("\nwarning: framerate below 5 fps!");
        while (steps.take_step()) {
            world->poll_events();
            physics_tick(*world);
            ++ticks;
        }
        show_player_notices(*world);
        world->draw();
        world->swap_buffers();
        // A click that talks to the score server has its waiting message on screen now.
        world->run_server_wait();
        const float sleep_ms = current_profile().sleep_ms;
        if (sleep_ms > 0.0f)
            SDL_Delay(static_cast<Uint32>(sleep_ms));
        const bool was_pacing = pacer.pacing();
        pacer.frame_done();
        if (pacer.pacing() && !was_pacing)
            log_info("\nthe buffer swap does not wait for the display: frames paced to " +
                     to_string(static_cast<int>(1.0 / pacer.period() + 0.5)) + " per second");
        ++frames;
        const float now_ms = world->frame_timer.elapsed_ms();
        if (now_ms - caption_time > 1000.0f) {
            caption_time = now_ms;
            world->set_caption(frame_rate_caption(frames, ticks, world->game.field.effects.billboards.size()));
            frames = 0;
            ticks = 0;
        }
    }

    ended_from_outside() = world->closed_from_outside || platform::end_requested();
    if (ended_from_outside())
        log_info("\nending as asked from outside.");
    setup_ui().set_world(nullptr);
    menu_height = world->gui.anchor_height();
    std::string why;
    if (!profiles_and_settings().save(settings_file_name(), &why) && !platform::kept_unwritten(settings_file_name()))
        tell_player("The settings could not be saved to " + settings_file_name() + ": " + why + ".");
    world.reset();
    return window_opened;
}

void physics_tick(WORLD& world)
{
    world.intro.update();
    world.menu_system.update();
    world.game.game_step(world.clock());
    world.audio.update();
    Glm_Console& console = glm_console();
    console.alpha *= 1.0f - 0.1f * frame_time;
    console.update_frame();
    world.gui.update();
    if (world.camera)
        world.camera->update();
    if (current_profile().motion_blur)
        world.blur.update();
    world.sky_angle += 0.3f * frame_time;
}
