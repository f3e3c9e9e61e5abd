#pragma once
// Test helper: the sound engine on an OpenAL Soft loopback device, rendered one logic step
// (882 stereo frames at 44.1 kHz) after each update, and tones as WAV and Ogg file images.

#include <cstdint>
#include <string>
#include <vector>

#include "sound/AudioEngine.h"

constexpr int step_frames = 882;

// The stereo samples of one rendered step, and their loudness.
struct Step_Samples {
    std::vector<int16_t> samples; // interleaved left, right
    double rms() const;
    int peak() const;
    // Zero crossings of the left channel: the pitch of a pure tone.
    int crossings() const;
};

class Loopback_Engine {
public:
    // Opens a loopback device and hands it to the engine (sound on); the master volume is set
    // before, as the world sets it before its first frame opens the device.
    explicit Loopback_Engine(float master_volume = 1.0f);
    AudioEngine engine;

    // One logic step: the engine's update, then the step's samples.
    Step_Samples step();
    // `count` steps, the loudness of each.
    std::vector<double> run(int count);
    // Renders frames without updating the engine (a stall of the logic steps).
    Step_Samples render(int frames);
};

// A sine tone of `hz` with a peak of `amplitude` (0..1).
std::vector<uint8_t> tone_wav(float seconds, float hz = 440.0f, float amplitude = 0.5f);
std::vector<uint8_t> tone_ogg(float seconds, float hz = 440.0f, int channels = 2, int rate = 44100,
                              float amplitude = 0.5f);

// Below this a step counts as silent (the mixer's dither is far below it).
constexpr double silent_rms = 30.0;

// The index of the first step at or above the loudness; -1 when none.
int first_loud_step(const std::vector<double>& rms, int from = 0, double level = silent_rms);
// The steps at which a run of loud steps begins.
std::vector<int> onsets(const std::vector<double>& rms, double level = silent_rms);
