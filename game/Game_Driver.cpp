// The game driver: starting games, the game step with its fixed order of rules, the end of a
// game, pausing and the input hand-over.
//
// Sections: construction and starts; the game step; the rules of one step; input and pause.
#include "game/Game_Driver.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "game/Logic_Step.h"
#include "game/Player_Input.h"
#include "settings/Player_Layouts.h"

// ---------------------------------------------------------------------------------------------
// Construction and starts

Game_Driver::Game_Driver(Profiles_And_Settings& settings, Game_Events* events, Game_Files* files,
                         uint32_t random_seed, uint32_t now_ms)
    : settings_(settings)
{
    last_input_event = InputEvent{};
    last_input_event.valid = 1;
    random.seed(random_seed);
    start_clock = now_ms;
    pause_start = 0;
    paused = 0;
    field.set_events(events);
    field.set_files(files);
    init_new_game(now_ms);
}

void Game_Driver::init_new_game(uint32_t now_ms)
{
    log_info("\ninitializing new game..");
    const Game_Profile& rules = profile().current_game_profile();
    restart_arenas(rules.depth, rules.height, rules.width, now_ms);
    result_pending = 0;
    highscore_entry = 0;
}

void Game_Driver::start_game(uint8_t demo, uint32_t now_ms)
{
    demonstration = demo ? 1 : 0;
    // Players of one game never react to the same key (the computer players of a
    // demonstration use no keys).
    const bool parted = !demonstration && part_multi_player_layouts(settings_, open_joysticks);
    start_game_from_menu(now_ms);
    events().game_started(demonstration);
    // The menu showed other sets: the players read at the top of the screen what they play.
    if (parted)
        events().show_popup("keys: " + multi_player_rows_text(profile()), Vec3(0.0f, 10.0f, 0.0f), nullptr,
                            6.0f);
}

void Game_Driver::start_game_from_menu(uint32_t now_ms)
{
    const Game_Profile& rules = profile().current_game_profile();
    restart_arenas(rules.depth, rules.height, rules.width, now_ms);
    // One computer player per player of the game: move direction 1, think period 0.5 s.
    computer_players.assign(players_, Computer_Player{});
    start_clock = now_ms;
    pause_start = 0;
    paused = 0;
    // A demonstration has no result to hand on.
    result_pending = demonstration ? 0 : 1;
    highscore_entry = 0;
    events().set_key_repeat(0, 0);
}

void Game_Driver::restart_arenas(int32_t depth, int32_t height, int32_t width, uint32_t now_ms)
{
    Player_Profile& p = profile();
    const Game_Profile rules = p.current_game_profile();
    // A damaged setting cannot make more players than the settings block has profiles for.
    players_ = static_cast<uint32_t>(std::clamp(p.player_count, 1, max_players));

    // 1. The well, and the cell cache (which empties the cell log).
    field.resize_well(width, height, depth);
    field.game_profile = rules;
    field.game_mode = p.current_game_profile_index;
    field.use_profile_switches(p);
    field.gravity = p.gravity;
    field.effects.colors = p.colors;
    for (uint32_t i = 0; i < static_cast<uint32_t>(max_players); ++i) {
        field.binding_sets[i] = nullptr;
        field.player_profiles[i] = nullptr;
    }
    // One player plays the profile's current set; with several, each player the set of the
    // profile that their row of the game of several players holds.
    for (uint32_t i = 0; i < players_; ++i) {
        const int32_t index = player_binding_set_index(settings_, static_cast<int>(i));
        field.binding_sets[i] = players_ > 1 ? &multi_player_set(p, index)
                                             : &p.binding_sets[std::clamp(index, 0, binding_set_count - 1)];
        // As the rotation system below: with several players, player i's own switches are
        // those of the profile in slot i.
        field.player_profiles[i] = players_ == 1 ? &p : &settings_.profiles[i];
    }

    // 2. The replay header; its events are those of this game alone.
    Replay& replay = field.replay;
    replay.version = replay_version;
    replay.tick_counter = 0;
    replay.rules = rules;
    replay.events.clear();

    // 3. The seed: drawn from the generator (1 to 10,000), unless one was given.
    int32_t seed = next_seed;
    if (seed < 1 || seed > 10000)
        seed = static_cast<int32_t>(random.unit() * 9999.0 + 1.0);
    next_seed = 0;
    replay.seed = seed;
    random.seed(static_cast<uint32_t>(seed));

    // 4. Counters.
    field.level = static_cast<float>(rules.start_level);
    field.drop_speed = 0.0f;
    field.last_drop_speed = 0.0f;
    field.entry_delay_cap = 0.5f;
    field.lock_delay_cap = 0.5f;
    field.clear_points = 0;
    field.clear_cube_count = 0;
    field.pending_clears = 0;
    field.settle_wait = 0.0f;
    field.clear_found = 0;
    field.step_length = static_cast<float>(logic_step);
    field.hard_landings = 0;
    field.mouse_counter = 0;

    // 5. The highscore table shows the list of these rules.
    events().select_highscore_variant(rules.key());

    // 6. Pieces, statistics, the record's name and start level.
    field.landed_pieces.clear();
    field.pending_pieces.clear();
    field.stats.reset(now_ms);
    // The level counter starts at the start level, so the first piece and every later one
    // count on from there.
    field.stats.record.level = rules.start_level;
    field.stats.record.level_integer = rules.start_level;
    field.level_counter = field.stats.record.level;
    field.stats.record.set_name(p.online.name);
    field.stats.record.key.start_level = rules.start_level;
    field.stats.goal = rules.goal;

    // 7. Queues, the players' pieces and their auto-repeat slots.
    field.player_pieces.clear();
    field.reset_pieces_and_clears();
    for (uint32_t i = 0; i < players_; ++i) {
        // Player i always takes the rotation system of the profile in slot i.
        field.add_piece_queue(static_cast<int32_t>(i), settings_.profiles[i].rotation_system);
        field.player_pieces.emplace_back().draw_color(random);
        Piece& piece = field.player_pieces.back();
        const float x = round_half_up(static_cast<float>((i + 1.0) * width / (players_ + 1.0))) - 1.0f;
        piece.position = Vec3(x, static_cast<float>(height - 3), 0.0f);
        piece.display_position = piece.position;
        piece.owner = i;
        piece.reset_tail();
    }
    field.reset_player_controls();

    // 8. The first pieces; 9. the empty pieces they replaced are not kept as landed pieces.
    for (uint32_t i = 0; i < players_; ++i)
        field.spawn_piece(static_cast<int32_t>(i));
    for (uint32_t i = 0; i < players_; ++i)
        if (!field.landed_pieces.empty())
            field.landed_pieces.pop_back();

    // 10. The mouse style starts with a well partly filled.
    if (rules.overall_style == style_mouse) {
        field.prefill_random(static_cast<int32_t>(std::trunc(field.grid.height * 0.6 - 1.0)));
        field.hard_landings = 0;
    }

    // 11.
    field.settled = 0;
    field.rebuild_grid();
}

// ---------------------------------------------------------------------------------------------
// The game step

void Game_Driver::game_step(uint32_t now_ms)
{
    rules_step(now_ms);
    // After a restart too: the effects of the ended game run on into the next one.
    field.effects.age(field.gravity);
    // The rank moves only when the record improves, so it is kept here, with the record, and
    // the statistics panel only shows it.
    if (ranked_among)
        field.stats.update_live_rank(*ranked_among);
}

void Game_Driver::rules_step(uint32_t now_ms)
{
    Score_Record& record = field.stats.record;
    const int32_t goal = field.game_profile.goal;
    const bool met = goal_reached(record, goal);

    if (!field.topped_out && !met) {
        // The computer players of a demonstration game act before the pause test.
        if (demonstration) {
            const size_t n = std::min(computer_players.size(), field.player_pieces.size());
            for (size_t i = 0; i < n; ++i)
                computer_player_tick(computer_players[i], field.player_pieces[i], field, now_ms);
        }
        if (paused)
            return;
        update_game(now_ms);
        const uint32_t elapsed = now_ms - start_clock;
        record.time = static_cast<int32_t>(std::trunc(elapsed / 1000.0));
        return;
    }

    if (met && !highscore_entry) {
        highscore_entry = 1;
        events().play_sound(sound_game_voice);
        events().play_sound(sound_game_over_success);
        spawn_burst_blocks(field.effects, 50, 1, 0.0f, Vec3(0.0f, 0.0f, 0.0f), field.gravity, random);
        spawn_burst_blocks(field.effects, 50, 2, 1.0f, Vec3(2.0f, 2.0f, 0.0f), field.gravity, random);
        spawn_burst_blocks(field.effects, 50, 3, 2.0f, Vec3(4.0f, 4.0f, 0.0f), field.gravity, random);
    }
    if (!met)
        highscore_entry = (goal == goal_three_minutes || goal == goal_ten_minutes || goal == goal_marathon) ? 1 : 0;

    if (field.settle_step())
        return;

    if (demonstration) {
        start_game(1, now_ms);
        result_pending = 0;
        return;
    }

    if (result_pending) {
        field.cell_cache.save_changes(field.files());
        events().show_menus();
        events().set_key_repeat(500, 30);
        if (highscore_entry)
            events().push_highscore(record);
    }
    result_pending = 0;
}

// ---------------------------------------------------------------------------------------------
// The rules of one step

void Game_Driver::update_game(uint32_t now_ms)
{
    Playfield& f = field;
    const Game_Profile& rules = f.game_profile;
    const bool classic = rules.gravity_style == 1;
    const float clear_duration = f.binding_set(0).line_clear_duration;

    // 1. to 5. Gravity, the players' pieces with their previews, the landed pieces.
    f.pull_pieces();
    f.step_player_pieces();
    f.fall_landed_pieces();

    // 6. The displayed score climbs toward the score.
    f.stats.update_displayed_score(f.step_length);

    // 7. to 9. Clears: squares, fusing, then planes or lines, else colour strides.
    f.clear_found = 0;
    f.score_squares();
    if (rules.fuse_size != 0)
        f.fuse_pieces();
    const bool full = rules.overall_style == style_3d ? f.clear_full_planes() : f.clear_full_lines();
    if (!full)
        f.clear_color_strides();

    // 10. A clear makes the well wait until what stood above it has fallen.
    if (f.clear_found) {
        for (Piece& p : f.player_pieces)
            if (p.entry_timer > 0.0f)
                p.entry_timer += clear_duration;
        double wait = clear_duration + 0.5;
        if (f.gravity > 0.0f) {
            const Vec3 u = f.up_axis();
            const Vec3 span(u.x * f.grid.width, u.y * f.grid.height, u.z * f.grid.depth);
            wait += std::sqrt(2.0 * span.length() / f.gravity);
        }
        f.settle_wait = classic ? 0.0f : static_cast<float>(wait);
        f.settled = 0;
    }

    // 11. Split-off parts join the landed pieces; classic gravity closes emptied rows.
    f.merge_pending_pieces();
    if (classic)
        f.collapse_empty_rows();

    // 12. Locked pieces are followed by the next ones. A piece locks once it has landed: with a
    // lock delay of 0 its timer is 0 from the spawn on, while it still falls into the well.
    for (uint32_t i = 0; i < f.player_pieces.size(); ++i)
        if (f.player_pieces[i].lock_timer <= 0.0f && f.player_pieces[i].landed)
            f.spawn_next_or_end(i, now_ms);

    // 13. and 14.
    f.play_drop_sound();
    if (f.settled && f.settle_wait > 0.5f)
        f.settle_wait = 0.5f;

    // 15. Once the well has settled the pending clears are scored; an empty well first earns
    // the all-clear bonus.
    if (f.pending_clears > 0 && f.settle_wait <= 0.0f) {
        f.mouse_counter = f.pending_clears + 1;
        if (f.landed_pieces.empty()) {
            const int32_t bonus = f.grid.width * f.grid.height * f.grid.depth;
            f.stats.record.all_clears += 1;
            f.stats.record.score += bonus;
            Sound_Request cheer(sound_cheer);
            cheer.delay = 0.6f;
            events().play_sound(cheer);
            events().play_sound(sound_all_clear);
            const Vec3 where(static_cast<float>(f.grid.width * 0.5 + 1.0), static_cast<float>(2.0 - f.grid.height * 0.5),
                             0.0f);
            events().show_popup("all clear! +" + to_string(bonus), Vec3(0.0f, 50.0f, 0.0f), &where, 20.0f);
        }
        f.score_clear();
    }

    // 16.
    f.settle_wait = count_down(f.settle_wait);
    if (rules.overall_style == style_mouse && f.mouse_counter > 0)
        f.mouse_counter -= 1;

    // 17. and 18.
    f.tidy_after_step();

    // 19.
    f.replay.tick_counter += 1;
}

// ---------------------------------------------------------------------------------------------
// Input and pause

void Game_Driver::record_and_dispatch_event(const SDL_Event& event)
{
    field.replay.record(event);
    if (field.game_profile.overall_style == style_mouse || !player_input_)
        return;
    for (uint32_t i = 0; i < field.player_pieces.size(); ++i)
        player_input_->dispatch_player_event(field, i, event);
}

void Game_Driver::pause(uint32_t now_ms)
{
    pause_start = now_ms;
    paused = 1;
    events().grab_input(0);
}

void Game_Driver::resume(uint32_t now_ms)
{
    if (paused)
        start_clock += now_ms - pause_start;
    paused = 0;
    // The input is grabbed again only when the profile asks for it (as the window does at its
    // start), not after every pause.
    events().grab_input(profile().grab_mouse ? 1 : 0);
}

void Game_Driver::hold(uint32_t held_ms)
{
    // While paused, the resume leaves out all the paused time, the held time with it.
    if (!paused)
        start_clock += held_ms;
}

void Game_Driver::stop_game()
{
    field.topped_out = 1;
    // Stopped from the pause menu, the game is paused no more: its pause text would stay on
    // screen over the menus until the next game.
    paused = 0;
}

void Game_Driver::release()
{
    field.release();
}
