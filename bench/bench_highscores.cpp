// The highscore list's work per save and per opening of the list: the file image (with its
// CRC-32), the shown list of a variant (filter, sort, place of a new record) and the page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/Profiles_And_Settings.h"
#include "online/Highscore_File.h"
#include "online/Highscore_List.h"
#include "online/Highscore_Page.h"

namespace {

// n records, every second one of the settings' current variant.
std::vector<Score_Record> records(Profiles_And_Settings& settings, int64_t n)
{
    std::vector<Score_Record> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        Score_Record& r = out[static_cast<size_t>(i)];
        r.score = static_cast<int32_t>((i * 7919) % 100000);
        r.set_name("Somebody");
        r.key = settings.current_profile().current_game_profile().key();
        r.key.start_level = static_cast<int32_t>(i % 2);
    }
    return out;
}

void file_image(benchmark::State& state)
{
    Profiles_And_Settings settings;
    const std::vector<Score_Record> list = records(settings, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(highscore_file_image(list).data());
    state.SetBytesProcessed(state.iterations() * state.range(0) * static_cast<int64_t>(sizeof(Score_Record)));
}

void select_with_new_record(benchmark::State& state)
{
    Profiles_And_Settings settings;
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string data_file = (dir / "bench_highscore.dat").string();
    const std::string page_file = (dir / "bench_highscore.html").string();
    {
        Random_Generator jingle_random;
        Highscore_List list(settings, {}, jingle_random, data_file, page_file);
        list.stored = records(settings, state.range(0));
        Score_Record entry = list.stored[0];
        for (auto _ : state) {
            list.select_variant_scores(&entry);
            benchmark::DoNotOptimize(list.new_record_place);
        }
    }
    std::remove(data_file.c_str());
    std::remove(page_file.c_str());
}

void page(benchmark::State& state)
{
    Profiles_And_Settings settings;
    const std::vector<Score_Record> shown = records(settings, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(highscore_page(shown).data());
}

} // namespace

BENCHMARK(file_image)->Arg(100)->Arg(1000);
BENCHMARK(select_with_new_record)->Arg(100)->Arg(1000);
BENCHMARK(page)->Arg(100)->Arg(1000);
