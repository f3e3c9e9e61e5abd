// CPU time of the sound engine per second of sound: the music stream (decoding, refills and the
// mixing of OpenAL Soft's loopback device) and a busy second of the game's sound events.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/Data_Archive.h"
#include "settings/Player_Profile.h"
#include "tests/Sound_Fixture.h"
#include "tests/Test_Files.h"

namespace {

constexpr int steps_per_second = 50;

std::vector<uint8_t> song_image()
{
    return read_bytes(std::string(QM_SOURCE_DIR) + "/data/music/floating.ogg");
}

// One second of music: 50 logic steps, each with the engine's update and 20 ms of mixing.
void BM_MusicStreamingSecond(benchmark::State& state)
{
    const std::vector<uint8_t> song = song_image();
    Loopback_Engine loop;
    loop.engine.open_music_file(song);
    for (auto _ : state) {
        for (int i = 0; i < steps_per_second; ++i)
            benchmark::DoNotOptimize(loop.step());
        if (loop.engine.music.finished()) {
            state.PauseTiming();
            loop.engine.open_music_file(song);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MusicStreamingSecond)->Unit(benchmark::kMillisecond);

// The decoding alone: one second of 44.1 kHz stereo into a buffer.
void BM_OggDecodeSecond(benchmark::State& state)
{
    const std::vector<uint8_t> song = song_image();
    Loopback_Engine loop;
    oggstream stream;
    stream.open(song);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    double seconds = 0.0;
    for (auto _ : state) {
        if (!stream.stream(buffer)) {
            state.PauseTiming();
            stream.open(song);
            state.ResumeTiming();
            continue;
        }
        seconds += oggstream::buffer_bytes / 176400.0;
    }
    state.counters["ms_per_second_of_music"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stream.release();
    alDeleteBuffers(1, &buffer);
}
BENCHMARK(BM_OggDecodeSecond)->Unit(benchmark::kMillisecond);

// A busy second of a game: a move or rotation every step, a lock with a three-echo pattern
// every fifth, a four-line clear and a spoken word every tenth; all 32 voices in use.
void BM_BusySoundEventsSecond(benchmark::State& state)
{
    Loopback_Engine loop;
    auto profile = std::make_unique<Player_Profile>();
    profile->set_defaults();
    Data_Archive archive(QM_EXECUTABLE);
    load_sound_table(archive, profile->sounds, {});
    Sound_Event lock = profile->sounds[7];
    lock.echoes = 3;
    lock.echo_decay = 0.3f;
    lock.echo_delay = 0.08f;
    for (auto _ : state) {
        for (int i = 0; i < steps_per_second; ++i) {
            loop.engine.play_sound(profile->sounds[i % 2 == 0 ? 0 : 8]);
            if (i % 5 == 0)
                loop.engine.play_sound(lock);
            if (i % 10 == 0) {
                loop.engine.play_sound(profile->sounds[16]);
                loop.engine.play_sound(profile->sounds[34]);
            }
            benchmark::DoNotOptimize(loop.step());
        }
    }
    release_sound_buffers(loop.engine, profile->sounds);
}
BENCHMARK(BM_BusySoundEventsSecond)->Unit(benchmark::kMillisecond);

} // namespace
