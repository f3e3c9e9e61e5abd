// The computer player: the cost of one plan (every rotation and column of the piece, dropped
// and rated) on the wells of a demonstration game of each mode, and long demonstration soaks
// with their counts (simulated hours of play; real time per run).
//
// plan_per_piece: the demonstration game plays on between the timed plans, so they meet the
// wells and pieces of a real game; each iteration times a few plans of the current piece (the
// plan leaves the game as it was) and reports their mean.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Computer_Player.h"
#include "game/Game_Driver.h"
#include "game/Logic_Step.h"
#include "tests/Demo_Soak.h"
#include "tests/Scripted_Player.h"

namespace {

void plan_per_piece(benchmark::State& state)
{
    const int32_t mode = static_cast<int32_t>(state.range(0));
    uint32_t now = 1000;
    auto settings = std::make_unique<Profiles_And_Settings>();
    settings->current_profile().current_game_profile_index = mode;
    auto driver = std::make_unique<Game_Driver>(*settings, nullptr, nullptr, 1u, now);
    driver->field.letter_font = &program_letter_font();
    driver->next_seed = 300 + mode;
    driver->start_game(1, now);

    constexpr int plans_per_iteration = 8;
    double cubes = 0.0;
    for (auto _ : state) {
        // On to a piece in the well of a running game (not the end of one).
        for (int i = 0; i < 25 || driver->field.topped_out || driver->field.player_pieces.at(0).cube_count == 0; ++i) {
            now += logic_step_ms;
            driver->game_step(now);
        }
        Playfield& field = driver->field;
        Piece& piece = field.player_pieces.at(0);
        cubes += piece.cube_count;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < plans_per_iteration; ++i) {
            Computer_Player spare;
            computer_player_plan(piece, spare, field);
            benchmark::DoNotOptimize(spare.moves_pending);
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / plans_per_iteration);
    }
    const Well_Grid& g = driver->field.grid;
    state.counters["well_cells"] = static_cast<double>(g.width * g.height * g.depth);
    state.counters["cubes_per_piece"] = cubes / static_cast<double>(state.iterations());
    state.SetLabel(option_tables().game_mode_names[static_cast<size_t>(mode)]);
    driver.reset();
}

// Arguments: mode, players, simulated hours.
void demonstration_soak(benchmark::State& state)
{
    Demo_Soak soak;
    soak.mode = static_cast<int32_t>(state.range(0));
    soak.players = static_cast<int32_t>(state.range(1));
    soak.steps = static_cast<uint32_t>(state.range(2) * 180000);
    soak.letter_font = &program_letter_font();
    soak.plan_check_interval = 500;
    Demo_Soak_Result r;
    for (auto _ : state)
        r = run_demo_soak(soak);
    Demo_Census late = r.quarter_peaks[3];
    Demo_Census early;
    for (int q = 0; q < 3; ++q)
        early.take_peak(r.quarter_peaks[q]);
    state.counters["games_ended"] = r.games_ended;
    state.counters["lines"] = static_cast<double>(r.lines);
    state.counters["peak_particles_early"] = static_cast<double>(early.particles);
    state.counters["peak_particles_last_quarter"] = static_cast<double>(late.particles);
    state.counters["peak_blocks_early"] = static_cast<double>(early.effect_blocks);
    state.counters["peak_blocks_last_quarter"] = static_cast<double>(late.effect_blocks);
    state.counters["cells_astray"] = r.cells_astray;
    state.counters["plans_changing_the_grid"] = r.plans_that_changed_the_grid;
    state.SetLabel(option_tables().game_mode_names[static_cast<size_t>(soak.mode)]);
}

} // namespace

BENCHMARK(plan_per_piece)->DenseRange(0, 9)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(demonstration_soak)
    ->ArgsProduct({benchmark::CreateDenseRange(0, game_mode_count - 1, 1), {1, 2, 3}, {1}})
    ->Args({0, 1, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
