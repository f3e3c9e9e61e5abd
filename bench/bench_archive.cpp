// Reading records from a data archive: stored and compressed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "base/Data_Archive.h"
#include "tools/Archive_Writer.h"

namespace {

// Writes a 256 KiB archive holding the same bytes twice, once stored and once compressed, to a
// file in the working directory and returns its path.
std::string make_archive()
{
    std::vector<Archive_Source> sources;
    std::vector<uint8_t> data(256 * 1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
    sources.push_back({"data/stored.bin", data, false});
    sources.push_back({"data/packed.wav", data, true});
    std::vector<uint8_t> archive;
    std::string error;
    build_archive(sources, 0, archive, error);
    const std::string path = "bench_archive.pak";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
    return path;
}

void read_record(benchmark::State& state, const char* name)
{
    // The archive file is built once per process and shared by both benchmarks.
    static const std::string path = make_archive();
    Data_Archive archive(path);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        archive.read_entry(name, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The bytes per iteration come from the last read.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

} // namespace

BENCHMARK_CAPTURE(read_record, stored_256k, "data/stored.bin");
BENCHMARK_CAPTURE(read_record, bzip2_256k, "data/packed.wav");
