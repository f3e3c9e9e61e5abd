// CPU time of the sound engine per second of sound: the music stream (decoding, refills and the
// mixing of OpenAL Soft's loopback device) and a busy second of the game's sound events; and the
// cost of one song try (open the file, read the headers, decode the first two buffers or refuse
// the song) for a good song and for song files made to hold the loop.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/Data_Archive.h"
#include "settings/Player_Profile.h"
#include "tests/Log_Capture.h"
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

enum class Song_Kind { good, false_page_heads_2mib, zeros_64mib, random_64mib };

// One song try as the playlist makes it, on a song file of the kind: `work_mib` is what the page
// reader searched and checked per try.
void BM_SongTry(benchmark::State& state, Song_Kind kind)
{
    const std::vector<uint8_t> song = song_image();
    const std::vector<uint8_t> headers = ogg_header_pages(song);
    Temp_Dir dir;
    const std::string path = dir.file("song.ogg");
    switch (kind) {
    case Song_Kind::good:
        write_bytes(path, song);
        break;
    case Song_Kind::false_page_heads_2mib:
        write_bytes(path, with_false_page_heads(headers, 2u << 20));
        break;
    case Song_Kind::zeros_64mib:
        write_sparse_file(path, headers, uint64_t(64) << 20);
        break;
    case Song_Kind::random_64mib: {
        std::vector<uint8_t> bytes = headers;
        Random_Generator random(7);
        bytes.resize(64u << 20);
        for (size_t i = headers.size(); i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(random.next());
        write_bytes(path, bytes);
        break;
    }
    }
    Loopback_Engine loop;
    Log_Capture quiet;
    const uint64_t work_before = loop.engine.music.input_work();
    uint64_t tries = 0;
    for (auto _ : state) {
        if (loop.engine.open_music_path(path))
            benchmark::DoNotOptimize(loop.engine.music.play());
        loop.engine.music.release();
        ++tries;
    }
    state.counters["work_mib"] = double(loop.engine.music.input_work() - work_before) / double(tries) / (1 << 20);
}
BENCHMARK_CAPTURE(BM_SongTry, good_song, Song_Kind::good)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SongTry, false_page_heads_2mib, Song_Kind::false_page_heads_2mib)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SongTry, headers_then_zeros_64mib, Song_Kind::zeros_64mib)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SongTry, headers_then_random_64mib, Song_Kind::random_64mib)->Unit(benchmark::kMillisecond);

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
