// The sound effects, rendered for real through OpenAL Soft's loopback device: delays, decay,
// loops, echoes and the master volume heard in the samples, the voice choice, sound off, the
// effect buffers and the device list.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Data_Archive.h"
#include "base/Program_Context.h"
#include "settings/Player_Profile.h"
#include "settings/Sound_Event.h"
#include "tests/Log_Capture.h"
#include "tests/Sound_Fixture.h"

namespace {

Sound_Event tone_event(Loopback_Engine& /*loop: its context is current*/, float seconds)
{
    Sound_Event event{};
    event.set_defaults("tone.wav");
    event.buffer = 0;
    load_buffer(event, tone_wav(seconds));
    EXPECT_NE(event.buffer, 0u);
    return event;
}

// Loudness per half step (441 frames), for sounds that end and restart inside a step.
std::vector<double> half_steps(Loopback_Engine& loop, int steps)
{
    std::vector<double> rms;
    for (int i = 0; i < steps; ++i) {
        const Step_Samples s = loop.step();
        for (int half = 0; half < 2; ++half) {
            Step_Samples part;
            part.samples.assign(s.samples.begin() + half * step_frames, s.samples.begin() + (half + 1) * step_frames);
            rms.push_back(part.rms());
        }
    }
    return rms;
}

} // namespace

TEST(Sound_Events, DelayCountsDownBeforeTheSoundStarts)
{
    struct Case {
        float delay;
        int first_step; // 0 = the step of play_sound's update
    };
    // 0.05 -> 0.03 -> 0.01 -> -0.01: heard on the third step.
    const Case cases[] = {{0.0f, 0}, {0.05f, 2}, {0.11f, 5}, {0.29f, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Loopback_Engine loop;
        Sound_Event event = tone_event(loop, 1.0f);
        event.delay = c.delay;
        event.decay = 2.0f;
        loop.engine.play_sound(event);
        const std::vector<double> rms = loop.run(c.first_step + 3);
        EXPECT_EQ(first_loud_step(rms), c.first_step);
        // No decay while it waits: two steps after the start the gain is 1 - 3 x 2 x 0.02 (the
        // mixer reaches a new gain over a step, so it may still show the step before).
        const double full = rms[c.first_step] / 0.96;
        EXPECT_GE(rms[c.first_step + 2] / full, 0.87);
        EXPECT_LE(rms[c.first_step + 2] / full, 0.93);
    }
}

TEST(Sound_Events, DecayFadesTheGainStepByStepAndStopsUpdatingAtZero)
{
    Loopback_Engine loop;
    Sound_Event event = tone_event(loop, 1.0f);
    event.decay = 2.0f; // gain 1 to 0 in 0.5 s
    loop.engine.play_sound(event);
    const std::vector<double> rms = loop.run(45);
    const double full = rms[0] / 0.96; // the first step already lost 2 x 0.02
    // Step k plays at gain 1 - 0.04 (k + 1), or the step before's while the mixer ramps.
    for (int k : {4, 11, 19}) {
        SCOPED_TRACE(k);
        EXPECT_GE(rms[k] / full, 1.0 - 0.04 * (k + 1) - 0.01);
        EXPECT_LE(rms[k] / full, 1.0 - 0.04 * k + 0.01);
    }
    // From gain 0 on the voice is left at the last gain it had (0.04 or less) until the
    // buffer ends after 50 steps.
    for (int k = 25; k < 45; ++k)
        EXPECT_LT(rms[k], 0.05 * full) << k;
    EXPECT_GT(rms[30], silent_rms / 3);
}

TEST(Sound_Events, LoopsRepeatTheSoundAfterItEnds)
{
    Loopback_Engine loop;
    Sound_Event event = tone_event(loop, 0.05f); // five half steps
    event.loops = 2;
    loop.engine.play_sound(event);
    const std::vector<double> rms = half_steps(loop, 12);
    // Each repeat starts at the first step after the sound stopped: a quiet half step (the
    // mixer's tail reaches a little into it) between the bursts.
    const double burst = rms[1] / 2;
    EXPECT_EQ(onsets(rms, burst), (std::vector<int>{0, 6, 12}));
    for (size_t i = 18; i < rms.size(); ++i)
        EXPECT_LT(rms[i], silent_rms) << i;
}

TEST(Sound_Events, EchoesFollowAtTheirDelaysWithFallingGains)
{
    Loopback_Engine loop;
    Sound_Event event = tone_event(loop, 0.04f); // two steps
    event.delay = 0.01f;
    event.echoes = 3;
    event.echo_decay = 0.4f;
    event.echo_delay = 0.1f;
    loop.engine.play_sound(event);
    const std::vector<double> rms = loop.run(16);
    // Delays 0.01, 0.11 and 0.21 s: steps 0, 5 and 10; gains 1.0, 0.6 and 0.2.
    ASSERT_EQ(onsets(rms), (std::vector<int>{0, 5, 10}));
    EXPECT_NEAR(rms[5] / rms[0], 0.6, 0.03);
    EXPECT_NEAR(rms[10] / rms[0], 0.2, 0.03);
}

TEST(Sound_Events, EchoPatternVoices)
{
    struct Case {
        const char* name;
        int32_t echoes;
        float echo_decay;
        float master;
        std::vector<float> gains; // of the voices started, in order
        std::vector<float> delays;
    };
    const Case cases[] = {
        {"three echoes", 3, 0.4f, 1.0f, {1.0f, 0.6f, 0.2f}, {0.3f, 0.4f, 0.5f}},
        {"stops at gain 0", 5, 0.5f, 1.0f, {1.0f, 0.5f}, {0.3f, 0.4f}},
        {"no echoes", 0, 0.5f, 1.0f, {1.0f}, {0.3f}},
        {"one echo is one sound", 1, 0.5f, 1.0f, {1.0f}, {0.3f}},
        {"master volume scales every echo", 3, 0.4f, 0.5f, {0.5f, 0.3f, 0.1f}, {0.3f, 0.4f, 0.5f}},
        {"master volume 0 plays nothing", 3, 0.4f, 0.0f, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback_Engine loop;
        loop.engine.master_effect_volume = c.master;
        Sound_Event event = tone_event(loop, 0.1f);
        event.delay = 0.3f;
        event.echoes = c.echoes;
        event.echo_decay = c.echo_decay;
        event.echo_delay = 0.1f;
        loop.engine.play_sound(event);
        std::vector<float> gains;
        std::vector<float> delays;
        for (const Sound_Source& v : loop.engine.voices) {
            if (v.source == 0)
                continue;
            gains.push_back(v.gain);
            delays.push_back(v.delay);
        }
        ASSERT_EQ(gains.size(), c.gains.size());
        for (size_t i = 0; i < gains.size(); ++i) {
            EXPECT_NEAR(gains[i], c.gains[i], 1e-5) << i;
            EXPECT_NEAR(delays[i], c.delays[i], 1e-5) << i;
        }
    }
}

TEST(Sound_Events, MasterVolumeScalesTheSoundAndSurvivesOpeningTheDevice)
{
    // The world sets the volume from the profile before the first frame opens the device.
    double full = 0.0;
    for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        Loopback_Engine loop(volume);
        EXPECT_EQ(loop.engine.master_effect_volume, volume);
        loop.engine.play_sound(tone_event(loop, 0.5f));
        const double rms = loop.run(3)[1];
        if (volume == 1.0f)
            full = rms;
        else if (volume > 0.0f)
            EXPECT_NEAR(rms / full, volume, 0.02);
        else
            EXPECT_LT(rms, silent_rms);
    }
}

TEST(Sound_Events, VoiceChoice)
{
    uint32_t now = 1000;
    Loopback_Engine loop;
    AudioEngine& engine = loop.engine;
    engine.clock = [&now] { return now; };
    Sound_Event looping = tone_event(loop, 0.2f);
    looping.loops = 10;
    // Voices without a source are taken first, in order.
    for (int i = 0; i < AudioEngine::voice_count; ++i) {
        EXPECT_EQ(engine.pick_source(), i);
        now += 10;
        engine.play_sound(looping);
    }
    loop.step(); // all playing
    // All 32 busy and looping: the one started longest ago, ties to the earlier voice.
    engine.voices[7].start_time = engine.voices[3].start_time = 0.0f;
    EXPECT_EQ(engine.pick_source(), 3);
    engine.play_sound(looping);
    EXPECT_EQ(engine.voices[3].start_time, float(now));
    EXPECT_EQ(engine.pick_source(), 7);
    // All started this very millisecond: voice 0.
    for (Sound_Source& v : engine.voices)
        v.start_time = float(now);
    EXPECT_EQ(engine.pick_source(), 0);
    // An idle voice (done waiting, no loops left, silent or stopped) beats the oldest.
    engine.voices[20].loops = 0;
    engine.voices[20].gain = 0.0f;
    EXPECT_EQ(engine.pick_source(), 20);
    engine.voices[12].loops = 0;
    alSourceStop(engine.voices[12].source);
    EXPECT_EQ(engine.pick_source(), 12);
    engine.voices[12].delay = 0.1f; // still waiting: not idle
    EXPECT_EQ(engine.pick_source(), 20);
}

TEST(Sound_Events, WithoutADeviceNothingPlaysButVoicesCountDown)
{
    Log_Capture log;
    AudioEngine engine;
    engine.init_with_device(nullptr, nullptr);
    EXPECT_NE(log.err.find("\nno audio device: the game runs without sound."), std::string::npos);
    EXPECT_EQ(engine.sound_on, 0);
    ASSERT_EQ(engine.voices.size(), 32u);
    Sound_Event event{};
    event.set_defaults("data/wav/move.wav");
    event.buffer = 0;
    engine.play_sound(event);
    engine.voices[4].delay = 0.05f;
    engine.voices[5].gain = 1.0f;
    engine.voices[5].decay = 1.0f;
    engine.update();
    EXPECT_NEAR(engine.voices[4].delay, 0.03f, 1e-6);
    EXPECT_NEAR(engine.voices[5].gain, 0.98f, 1e-6);
    for (const Sound_Source& v : engine.voices)
        EXPECT_EQ(v.source, 0u);
    // No music either: nothing opens without a context.
    EXPECT_FALSE(engine.open_music_file(tone_ogg(2.0f)));
    EXPECT_FALSE(engine.music.is_open());
}

TEST(Sound_Events, CleanupClosesEverything)
{
    Log_Capture log;
    Loopback_Engine loop(0.5f);
    loop.engine.play_sound(tone_event(loop, 0.2f));
    loop.engine.cleanup();
    EXPECT_EQ(loop.engine.voices.size(), 0u);
    EXPECT_EQ(loop.engine.device, nullptr);
    EXPECT_EQ(loop.engine.sound_on, 0);
    EXPECT_EQ(loop.engine.master_effect_volume, 1.0f);
    EXPECT_NE(log.out.find("\nAudio cleaned."), std::string::npos);
}

TEST(Sound_Buffers, ASecondLoadFreesTheFirstBuffer)
{
    Log_Capture log;
    Loopback_Engine loop;
    Sound_Event event = tone_event(loop, 0.1f);
    const ALuint first = event.buffer;
    load_buffer(event, tone_wav(0.2f));
    // The old name may come back for the new buffer, but only once it was freed.
    EXPECT_TRUE(event.buffer == first || !alIsBuffer(first));
    EXPECT_TRUE(alIsBuffer(event.buffer));
    EXPECT_NE(log.out.find("\n buffer freed."), std::string::npos);
}

TEST(Sound_Buffers, TheProgramsEffectsLoadAndFollowADeviceChange)
{
    Log_Capture log;
    auto profile = std::make_unique<Player_Profile>();
    profile->set_defaults();
    Data_Archive& archive = executable_archive();
    ASSERT_TRUE(archive.open(QM_EXECUTABLE));
    AudioEngine engine;
    engine.init_device("default");
    ASSERT_EQ(engine.sound_on, 1);
    load_sound_table(archive, profile->sounds, {});
    for (const Sound_Event& e : profile->sounds)
        EXPECT_TRUE(alIsBuffer(e.buffer)) << e.wav_name;
    // A new device: the old buffers went with the old one; every effect is loaded anew and
    // the name is kept in the profile.
    engine.master_effect_volume = 0.5f;
    reinit_audio_device(&engine, *profile, "");
    EXPECT_EQ(engine.master_effect_volume, 0.5f);
    for (const Sound_Event& e : profile->sounds)
        EXPECT_TRUE(alIsBuffer(e.buffer)) << e.wav_name;
    EXPECT_STREQ(profile->sound_device, "");
    release_sound_buffers(engine, profile->sounds);
    for (const Sound_Event& e : profile->sounds)
        EXPECT_EQ(e.buffer, 0u);
}

TEST(Sound_Devices, DeviceListAsHtml)
{
    EXPECT_EQ(audio_devices_html({"OpenAL Soft", "Other"}, 0),
              "available openAL audio devices:<br><ul><li>OpenAL Soft (default)</li>\n<li>Other</li>\n</ul>");
    EXPECT_EQ(audio_devices_html({}, 0), "available openAL audio devices:<br><ul></ul>");
    // The system's names are text in the page.
    EXPECT_EQ(audio_devices_html({"A", "B<&>\""}, 1),
              "available openAL audio devices:<br><ul><li>A</li>\n<li>B&lt;&amp;&gt;&quot; (default)</li>\n</ul>");
    AudioEngine engine;
    engine.init_device("");
    EXPECT_EQ(engine.devices, std::vector<std::string>{"OpenAL Soft"});
    EXPECT_EQ(engine.default_device, 0);
}
