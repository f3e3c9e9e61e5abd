// The WORLD: construction, the first-frame set-up, the frame, the event handler, start_game and
// the release of everything.
#include "app/WORLD.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/Random.h"
#include "settings/Player_Layouts.h"
#include "settings/Profiles_And_Settings.h"
#include "base/Program_Context.h"
#include "app/Resource_Loaders.h"
#include "base/Shared_Helpers.h"
#include "game/Game_Input.h"
#include "gui/Glm_Console.h"
#include "gui/Online_Result.h"
#include "gui/Menu_Input.h"
#include "gui/Stats_Panel.h"
#include "input/InputEvent.h"
#include "input/Joysticks.h"
#include "render/Camera_BorderPush.h"
#include "render/Camera_FPS.h"
#include "render/Camera_FPS_toggle.h"
#include "render/Gl_Extensions.h"
#include "render/Heads_Up_Text.h"
#include "render/Playfield_Drawing.h"
#include "render/Well_Mouse.h"
#include "render/World_Gl_State.h"
#include "render/World_Textures.h"
#include "setup/Message_Box.h"

namespace {

Player_Profile& current_profile()
{
    return profiles_and_settings().current_profile();
}

// Asks for the recording's codec; false when cancelled (nothing is recorded then).
bool ask_video_codec(Avi_Codec& codec)
{
    const int answer = ask_choice("Record the video with which codec?", "Cancel", "Uncompressed", "Motion JPEG");
    if (answer == 0)
        return false;
    codec = answer == 2 ? Avi_Codec::motion_jpeg : Avi_Codec::uncompressed;
    return true;
}

} // namespace

WORLD::WORLD(const std::string& exe, int32_t x, int32_t y, int32_t w, int32_t h, bool full, int32_t multisample_count,
             const std::string& caption_text, uint32_t game_seed, uint64_t music_clock)
    : Sdl_Glm(x, y, w, h, caption_text, full, multisample_count), game_events(*this),
      highscores(
          profiles_and_settings(), [this](const std::string& name) { game_events.play_music(name); }, audio.music_random),
      game(profiles_and_settings(), &game_events, nullptr, game_seed, clock()), menu_host(*this),
      gui(menu_font, gl_gui_draw(), menu_sounds, menu_host),
      highscore_screen(highscores, [this] { menus.start_players_game(); }),
      menus(profiles_and_settings(), gui, menu_host, controls_menu, about_menu, highscore_screen)
{
    menu_gui = &gui;
    // Every run opens with another song and plays them in another order.
    audio.music_random.seed(mixed_seed(music_clock));
    planet_menu.start_game_menu = &menus.start_game_menu;
    new_game_menu.restart_demo = [this] { menus.restart_demo(); };
    menus.select_variant_scores = [this] { highscore_screen.select_list(); };
    // The online actions run after the frame that shows the waiting message.
    highscore_screen.upload = [this](const Score_Record& record) {
        server_wait.hold([this, record] {
            Online_Result_View view{menu_popups, menu_system, width, height};
            show_online_result(view, highscores, profiles_and_settings(), record);
        });
    };
    highscore_screen.refresh = [this] {
        server_wait.hold([this] {
            Online_Result_View view{menu_popups, menu_system, width, height};
            if (refresh_online_scores(view, highscores, profiles_and_settings()))
                highscore_screen.select_list();
        });
    };
    game.ranked_among = &stored_scores;
    // A question box stops the window: the game's clock stops with it.
    set_box_hold_watch([this](const std::function<void()>& box) {
        const uint32_t opened = clock();
        box();
        game.hold(clock() - opened);
    });
    about_menu.wait_for_server = [this](std::function<void()> requests) { server_wait.hold(std::move(requests)); };
    picking.window = this;
    picking.world = this;
    camera = std::make_shared<Camera_FPS_toggle>(menu_host);
    place_camera();
    intro.font = &stroke_font;
    exe_path = exe;
    world_texture_names().fill(0);
    sky_angle = 110.0f;
    // Every game started from here on builds its letter pieces from this font (the first game,
    // which the driver started while being built, has none: it is never played).
    load_letter_font(executable_archive(), letter_font);
    game.field.letter_font = &letter_font;

    Player_Profile& profile = current_profile();
    menu_host.grab_input(profile.grab_mouse != 0);
    menu_host.set_key_repeat(0, 0);
    // Joystick events flow from here on; the description is for the setup window, not kept here.
    if (!profile.current_binding_set().joysticks_off)
        init_joysticks(joysticks, true);
    audio.master_effect_volume = profile.effects_volume;
    log_info("\nworld initialized");
}

WORLD::~WORLD()
{
    // Every end of a run (a close, a signal, a restart) goes through here.
    highscore_screen.store_typed_comment(gui);
    set_box_hold_watch({});
    // The sound events' buffers go while the sound engine's context is still current.
    release_sound_buffers(audio, current_profile().sounds);
    log_info("\nworld free'd");
    // The console's font goes with the window.
    glm_console().detach();
    // A mouse camera releases its grab through menu_host, which goes before the camera member.
    camera.reset();
    game.field.effects.release_effects();
    game.release();
    joysticks.clear();
    // A recording still running is finished, so that its file plays.
    stop_recording();
    // The window, and with it the OpenGL context, goes before the shared data: their OpenGL
    // objects are freed here while the context still exists.
    delete_world_textures();
    skybox.release();
    block_lists.release();
    fixed_font.release();
    menu_font.release();
    big_font.release();
    blur.release();
    game.field.effects.release_billboards();
}

float WORLD::view_factor() const
{
    return view_distance_factor(game.field.grid.width, game.field.grid.height);
}

void WORLD::place_camera()
{
    camera->set(0.0f, 0.0f, 21.0f * view_factor(), 0.0f, 0.0f, 0.0f, camera_max_speed, camera_rate, camera_damping);
}

template <class Camera, class... Args>
void WORLD::replace_camera(Args&... args)
{
    // The old camera goes first: a mouse camera's end releases the grab, which the new one takes.
    camera.reset();
    camera = std::make_shared<Camera>(args...);
    place_camera();
    // Steerable at once, not only from the next game on.
    copy_camera_bindings();
}

void WORLD::copy_camera_bindings()
{
    const Binding_Set& bindings = current_profile().current_binding_set();
    for (int i = 0; i < binding_camera_count; ++i) {
        const InputEvent& key = bindings.bindings[binding_camera_first + i];
        camera->bindings[i] = key;
        // A key that moves a player's piece does not also move the camera (with several
        // players, the first player's W A S D are the camera's keys as well).
        for (uint32_t p = 0; p < game.players(); ++p)
            if (binds_as_game_input(game.field.binding_set(p), key))
                camera->bindings[i] = InputEvent::unbound();
    }
}

void WORLD::set_up_gl()
{
    Player_Profile& profile = current_profile();
    log_info("\ninit opengl (loading textures, fonts etc)");
    delete_world_textures();
    // A new context after a resize: the menus' own textures went with the old one.
    menus.profile_menu.forget_textures();
    block_lists.release();

    setup_gl_state(profile, width, height);
    // A resized window keeps its size at the next start.
    profile.screen_width = width;
    profile.screen_height = height;

    make_builtin_font_texture(fixed_font);
    glm_console().set_layout(static_cast<int>(width * 0.3), static_cast<int>(height * 0.3), &fixed_font);

    load_gl_extensions(profile);

    draw_loading_frame();
    if (profile.textures)
        load_world_textures(executable_archive(), profile);
    if (profile.skybox)
        skybox.load(executable_archive(), "data/sky_bluedream.xml", profile.reflection_mode == 2, draw_loading_frame);

    log_info("\nloading fonts:");
    draw_loading_frame();
    make_builtin_menu_font(menu_font);
    load_big_font(executable_archive(), big_font);
    // The popups print with the big font even when it failed to load (it then prints nothing).
    popups.font = &big_font;
    menu_popups.font = &big_font;

    if (!audio.sound_on) {
        audio.init_device(profile.sound_device);
        load_sound_effects();
        audio.play_sound(profile.sounds[25]);
        audio.update();
    }
    if (profile.motion_blur)
        blur.resize(width, height);
    gl_initialised = true;
}

void WORLD::draw()
{
    // Without a window there is no OpenGL context to draw with (SDL video did not start; the
    // loop ends at its first pass).
    if (!has_surface())
        return;
    if (!gl_initialised)
        set_up_gl();
    const Player_Profile& profile = current_profile();

    begin_world_frame(profile.skybox && skybox.covers_view());
    update_mouse_ray(picking, profile);
    if (camera)
        camera->apply();
    else
        apply_default_view(view_factor());
    if (profile.skybox)
        with_rotation_about_y(sky_angle, [this] { skybox.draw(); });
    game_events.place_popups();
    if (!demo)
        play_mouse_frame(profile);
    if (profile.motion_blur)
        blur.draw();
    draw_playfields(game, current_profile(), false, Name_Lines{&popups, width}, &block_lists);
    block_lists.end_frame();
    if (profile.motion_blur)
        blur.capture();

    begin_ortho_2d();
    if (camera)
        camera->draw_overlay(width, height);
    if (profile.performance_preset != 0) {
        draw_opengl_logo(world_texture_names()[texture_logo]);
        intro.draw(width, height);
        if (profile.show_console)
            glm_console().draw();
    }
    // The score lines and the statistics panel would show through the menus' panels: they fade
    // out as the menus fade in.
    const float under_menus = 1.0f - gui.alpha();
    draw_heads_up_text(big_font, game, width, height, under_menus);
    draw_popups(popups, width);
    with_saved_modelview([this, &profile, under_menus] {
        menu_font.begin();
        if (profile.performance_preset != 0) {
            Stats_Panel_View panel{width, height, &menu_font, &big_font, &current_profile().colors, &stored_scores};
            panel.alpha = under_menus;
            stats_panel.draw(game.field.stats, panel);
        }
        Profiles_And_Settings& settings = profiles_and_settings();
        gui.set_window(width, height, settings.menu_x, settings.menu_y, menu_binding_set(settings.current_profile()));
        gui.run();
        menu_font.end();
        // Over the menus: the pause text, then the question boxes, then what the menus' actions
        // say (an upload's answer comes with the box that offers a newer version).
        draw_pause_text(big_font, game, width);
        // An open box is drawn whatever the grab-mouse flag: it takes every event until closed.
        if (!profile.grab_mouse || menu_system.has_boxes()) {
            menu_font.begin();
            menu_system.draw(menu_font, 1.0f);
            menu_font.end();
        }
        draw_popups(menu_popups, width);
    });
    // Over everything, in the frame of the click: the player sees why the window stops.
    server_wait.draw(gl_gui_draw(), big_font.ready ? static_cast<glFont&>(big_font) : menu_font, width, height);
    end_ortho_2d();

    if (recorder)
        record_frame();
    // On screen only: the frame went into the file without it.
    if (recorder) {
        begin_ortho_2d();
        draw_recording_sign(menu_font, width);
        end_ortho_2d();
    }
    stale_keys.frame_drawn();
}

void WORLD::draw_popups(Gl_Strings& list, int window_width)
{
    if (list.font)
        list.font->begin();
    list.draw(window_width);
    if (list.font)
        list.font->end();
}

bool WORLD::run_server_wait()
{
    if (!server_wait.run())
        return false;
    const int dropped = drop_pending_input();
    if (dropped > 0)
        log_info("\ninput during the wait for the score server dropped: " + to_string(dropped) + " events");
    return true;
}

void WORLD::record_frame()
{
    // A recording keeps the size it started with: a frame of the resized window would not fit it.
    if (recorder->width != width || recorder->height != height) {
        log_error("\nthe window size changed: recording stopped.");
        stop_recording();
        return;
    }
    // Frames go in at the file's rate of wall time: a frame drawn before the next is due is not
    // read back at all; a slow drawing's frame goes in as often as frames fell due.
    const int32_t copies = recorder->frames_due();
    if (copies == 0)
        return;
    read_frame_bgr(width, height, frame_buffer);
    if (!recorder->write_frame(frame_buffer.data(), frame_buffer.size(), copies)) {
        // The file ends at the last whole frame; the next would fail the same way (disk full).
        log_error(" recerr ");
        stop_recording();
    }
}

void WORLD::stop_recording()
{
    if (!recorder)
        return;
    recorder->close();
    log_info("\n finished recording.");
    recorder.reset();
}

void WORLD::toggle_recording()
{
    if (recorder) {
        stop_recording();
        return;
    }
    frame_buffer.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    recorder = std::make_unique<AviRecorder>(width, height);
    recorder->choose_codec = ask_video_codec;
    // The recording's time is the world's (the real clock, or a test's).
    recorder->clock = [this] { return clock() * 0.001; };
    if (recorder->open(next_free_avi_name())) {
        log_info("\nstarting recording...");
    } else {
        if (!recorder->cancelled)
            log_error("\ncannot create avi file. recording failed.");
        recorder.reset();
    }
}

bool ends_mouse_hold(const SDL_Event& e)
{
    return (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym != 0;
}

void WORLD::handle_event(SDL_Event& e)
{
    // Keys pressed before the comment entry showed are not typed into it.
    if (stale_keys.holds_back(e))
        Sdl_Gl_Window::handle_event(e);
    else
        Sdl_Glm::handle_event(e);

    if (e.type == SDL_KEYDOWN) {
        Binding_Set& bindings = current_profile().current_binding_set();
        const InputEvent pressed = InputEvent::from_sdl_event(e);
        if (bindings.bindings[bind_boss_key].matches(pressed)) {
            profiles_and_settings().save(exe_path + ".dat");
            // The program ends here without its destructors: a comment being typed is kept now.
            highscore_screen.store_typed_comment(gui);
            stop_recording();
            // The console goes with the program's statics; the log must not reach it then.
            Glm_Console::stop_listening();
            // Leaving on purpose is a normal end of the program.
            std::exit(0);
        }
        if (bindings.bindings[bind_record_video].matches(pressed))
            toggle_recording();
        if (gui.is_visible())
            return;
        switch (e.key.keysym.sym) {
        case SDLK_F2: replace_camera<Camera_FPS>(menu_host); break;
        case SDLK_F3: replace_camera<Camera_BorderPush>(menu_host); break;
        case SDLK_F4: replace_camera<Camera_base>(); break;
        case SDLK_F5: camera.reset(); break;
        default: break;
        }
    }

    if (camera)
        camera->handle_event(e, width, height);
    if (e.type == SDL_QUIT) {
        quit_requested = true;
        closed_from_outside = true;
    }
    if (ends_mouse_hold(e))
        game.field.mouse_play.hold = 0;
    // The game's pausing, recording and players; it also keeps the mouse events for the frame's
    // mouse play.
    if (!demo && handle_player_game_event(game, e, clock()) == escape_paused)
        menus.show_paused_game();
}

void WORLD::play_mouse_frame(const Player_Profile& profile)
{
    // Rays through the view the well is drawn in (the camera's, before the well's centring).
    Well_Mouse_Rays rays = Well_Mouse_Rays::from_current_view(game.field);
    if (profile.grab_mouse)
        rays.aim_at_centre(static_cast<int32_t>(width * 0.5), static_cast<int32_t>(height * 0.5));
    Mouse_Marker marker;
    play_mouse(game, rays, marker);
    picking.mouse_x = game.field.mouse_play.x;
    picking.mouse_y = game.field.mouse_play.y;
    draw_mouse_marker(marker, game.field, profile.skybox != 0);
    if (marker.click)
        show_popup_text(Vec3(static_cast<float>(marker.x), static_cast<float>(height - marker.y), 0.0f), Vec3(),
                        popups, "click", 0.0f);
}

std::array<float, 3> game_camera_position(const Game_Profile& rules, uint32_t players)
{
    if (players < 2)
        return {rules.camera_position[0], rules.camera_position[1], rules.camera_position[2]};
    const float n = static_cast<float>(players);
    return {0.0f, 5.0f * n, 20.0f * n};
}

void WORLD::aim_camera_at_game()
{
    if (!camera)
        return;
    const Player_Profile& profile = current_profile();
    const Game_Profile& rules = profile.current_game_profile();
    const std::array<float, 3> at = game_camera_position(rules, game.players());
    camera->set(at[0], at[1], at[2], rules.camera_angles[0], rules.camera_angles[1], rules.camera_angles[2],
                camera_max_speed, camera_rate, camera_damping);
    copy_camera_bindings();
}

WORLD::View_Kind WORLD::view_kind() const
{
    if (!camera)
        return View_Kind::none;
    if (dynamic_cast<const Camera_FPS_toggle*>(camera.get()))
        return View_Kind::mouse_look_toggle;
    if (dynamic_cast<const Camera_FPS*>(camera.get()))
        return View_Kind::mouse_look;
    if (dynamic_cast<const Camera_BorderPush*>(camera.get()))
        return View_Kind::border_push;
    return View_Kind::keys;
}

void WORLD::make_view(View_Kind kind)
{
    switch (kind) {
    case View_Kind::none: camera.reset(); break;
    case View_Kind::mouse_look_toggle: replace_camera<Camera_FPS_toggle>(menu_host); break;
    case View_Kind::mouse_look: replace_camera<Camera_FPS>(menu_host); break;
    case View_Kind::border_push: replace_camera<Camera_BorderPush>(menu_host); break;
    case View_Kind::keys: replace_camera<Camera_base>(); break;
    }
}

void WORLD::keep_game_views_apart()
{
    if (single_player_view_) {
        if (view_kind() != *single_player_view_)
            make_view(*single_player_view_);
        single_player_view_.reset();
    }
    if (game.players() > 1)
        single_player_view_ = view_kind();
}

void start_game(WORLD& world, bool demo)
{
    world.demo = demo ? 1 : 0;
    world.game.open_joysticks = static_cast<int>(world.joysticks.size());
    // The driver empties the letter message's position and tells the world of the start, which
    // aims the camera (World_Game_Events::game_started).
    world.game.start_game(world.demo, world.clock());
    if (!demo)
        world.intro.ending = 1;
}
