// The headless runner: one player's game from a seed, rules, bindings and timed events.
#include "game/Headless_Runner.h"

#include <algorithm>
#include <memory>

#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Game_Files.h"
#include "game/Logic_Step.h"
#include "game/Replay.h"

namespace {

// These are the bytes the game wrote under that name, or an empty vector when it wrote no such
// file.
std::vector<uint8_t> file_or_empty(const Memory_Files& files, const char* name)
{
    const auto it = files.files.find(name);
    return it == files.files.end() ? std::vector<uint8_t>() : it->second;
}

} // namespace

Headless_Result run_headless_game(const Headless_Game& game)
{
    // The clock of the run: 0 at the start, 20 ms on before each step.
    uint32_t now = 0;

    // The settings of the run: profile 0 with the given rules and bindings for every player.
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->current_profile_index = 0;
    // Every profile gets the given set in slot 0, and both its current and second binding-set
    // indices point at that slot.
    for (Player_Profile& p : settings->profiles) {
        p.binding_sets[0] = game.bindings;
        p.current_binding_set_index = 0;
        p.second_binding_set_index = 0;
    }
    Player_Profile& profile = settings->profiles[0];
    profile.game_profiles[0] = game.rules;
    profile.current_game_profile_index = 0;
    // The player count is clamped to 1 to 3. Example: 0 becomes 1 and 5 becomes 3.
    profile.player_count = std::clamp(game.players, 1, 3);

    Memory_Files files;
    // The driver writes into the Memory_Files, so the replay files can be read back from memory
    // after the run.
    auto driver = std::make_unique<Game_Driver>(*settings, game.game_events, &files, 1u, now);
    if (game.input)
        driver->set_player_input(game.input);
    driver->field.letter_font = game.letter_font;
    driver->next_seed = game.seed;
    driver->start_game(0, now);

    Headless_Result result;
    size_t next = 0;
    std::vector<SDL_Event> live;
    for (uint32_t step = 0; step < game.max_steps; ++step) {
        // The clock moves before the step, so the first step runs at 20 ms.
        now += logic_step_ms;
        const uint32_t tick = driver->field.replay.tick_counter;
        // Every listed event whose tick is at or below the current replay tick is dispatched
        // before this step. The scan stops at the first event that is not yet due, so an
        // out-of-order event also holds back every event after it.
        while (next < game.events.size() && game.events[next].tick <= tick)
            driver->record_and_dispatch_event(game.events[next++].event);
        if (game.live_input) {
            // The vector is reused each step and cleared first, so no event from the last step is
            // dispatched again.
            live.clear();
            game.live_input(*driver, live);
            for (const SDL_Event& e : live)
                driver->record_and_dispatch_event(e);
        }
        driver->game_step(now);
        ++result.steps;
        if (game.after_step)
            game.after_step(*driver);
        // When the driver has no result pending, the game has ended: the run is marked finished
        // and stops. Otherwise it stops at max_steps with finished left at 0.
        if (!driver->result_pending) {
            result.finished = 1;
            break;
        }
    }

    // The results are taken whether or not the game finished.
    result.record = driver->field.stats.record;
    result.replay_file = file_or_empty(files, replay_file_name);
    result.cell_log_file = file_or_empty(files, cell_log_file_name);
    result.cell_log = cell_log_bytes(driver->field.cell_cache);
    result.ticks = driver->field.replay.tick_counter;
    return result;
}
