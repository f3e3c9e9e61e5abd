// The cost of one game step over whole games of every game mode, played headless by the
// scripted bot: the median and the worst step of each mode are reported as counters.
//
// Each iteration plays the same game again (a game is fixed by its seed and its input), so
// step k does the same work every time; a step's cost is its least processor time over the
// iterations. That keeps the scheduler's and other processes' pauses out of the worst step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "settings/Option_Tables.h"
#include "game/Game_Driver.h"
#include "game/Headless_Runner.h"
#include "tests/Scripted_Player.h"

namespace {

double cpu_seconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void whole_games(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int32_t seed = 100 + mode;
    std::vector<double> least; // least seconds of each step over the iterations
    for (auto _ : state) {
        Scripted_Keys keys;
        Drop_Bot bot(static_cast<uint32_t>(seed));
        Headless_Game game = game_of_mode(mode, seed);
        game.input = &keys;
        game.max_steps = 100000;
        double start = 0.0;
        double total = 0.0;
        size_t step = 0;
        // The bot's keys are handed over inside the callback, so that the time from its end to
        // the next callback is the game step alone.
        game.live_input = [&](Game_Driver& driver, std::vector<SDL_Event>&) {
            std::vector<SDL_Event> pressed;
            bot.keys(driver, pressed);
            for (const SDL_Event& e : pressed)
                driver.record_and_dispatch_event(e);
            start = cpu_seconds();
        };
        game.after_step = [&](Game_Driver&) {
            const double s = cpu_seconds() - start;
            total += s;
            if (step < least.size())
                least[step] = std::min(least[step], s);
            else
                least.push_back(s);
            ++step;
        };
        const Headless_Result result = run_headless_game(game);
        benchmark::DoNotOptimize(result.record.score);
        state.SetIterationTime(total);
    }
    if (least.empty())
        return;
    std::vector<double> sorted = least;
    std::sort(sorted.begin(), sorted.end());
    state.counters["steps"] = static_cast<double>(sorted.size());
    state.counters["median_step_us"] = sorted[sorted.size() / 2] * 1e6;
    state.counters["worst_step_us"] = sorted.back() * 1e6;
    state.SetLabel(option_tables().game_mode_names[static_cast<size_t>(mode)]);
}

} // namespace

BENCHMARK(whole_games)->DenseRange(0, game_mode_count - 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
