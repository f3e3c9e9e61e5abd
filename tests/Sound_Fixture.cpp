// The loopback sound fixture.
#include "tests/Sound_Fixture.h"

#include <AL/alext.h>
#include <AL/alut.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "tests/Test_Files.h"
#include "tools/Synth.h"

namespace {

// The loopback device needs no backend; the null backend serves the tests that open a real
// device. Set before OpenAL reads its configuration.
const bool null_driver = [] {
    // Runs as a static initialiser, before any test opens a device. Forcing the null driver and
    // dropping ALSOFT_CONF leaves any outside OpenAL configuration out of the tests.
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("ALSOFT_CONF");
    // ALUT is started without a context, since the engine makes its own.
    alutInitWithoutContext(nullptr, nullptr);
    return true;
}();

LPALCLOOPBACKOPENDEVICESOFT loopback_open()
{
    // The loopback extension's functions are looked up by name from the OpenAL library.
    return reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
}

LPALCRENDERSAMPLESSOFT loopback_render()
{
    return reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
}

std::vector<uint8_t> tone_file(float seconds, float hz, int channels, int rate, float amplitude, bool ogg)
{
    Sound_Buffer buffer(rate, channels, seconds);
    const double pi = 3.14159265358979323846;
    for (size_t f = 0; f < buffer.frames(); ++f)
        for (int c = 0; c < channels; ++c)
            buffer.at(f, c) = amplitude * static_cast<float>(std::sin(2.0 * pi * hz * double(f) / rate));
    Temp_Dir dir;
    const std::string path = dir.file(ogg ? "tone.ogg" : "tone.wav");
    // The tone is written to a temporary folder with the synth's own writer and read back, so the
    // bytes are a real file of that format.
    if (!(ogg ? buffer.write_ogg(path, 0.4f, "tone") : buffer.write_wav(path)))
        throw std::runtime_error("could not write " + path);
    return read_bytes(path);
}

} // namespace

double Step_Samples::rms() const
{
    double sum = 0.0;
    for (int16_t s : samples)
        sum += double(s) * s;
    // An empty block gives 0 rather than dividing by zero.
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

int Step_Samples::peak() const
{
    int top = 0;
    for (int16_t s : samples)
        top = std::max(top, std::abs(int(s)));
    return top;
}

int Step_Samples::crossings() const
{
    int count = 0;
    // Steps by two to read only the left channel of the interleaved stereo, counting sign changes.
    // A sine makes two per period, so 441 Hz over 4410 frames gives about 88.
    for (size_t i = 2; i < samples.size(); i += 2)
        if ((samples[i - 2] < 0) != (samples[i] < 0))
            ++count;
    return count;
}

Loopback_Engine::Loopback_Engine(float master_volume)
{
    (void)null_driver;
    engine.master_effect_volume = master_volume;
    ALCdevice* device = loopback_open()(nullptr);
    // The device renders stereo 16-bit samples at 44100 Hz, the interleaved int16 pairs that
    // render reads. The list ends with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, 44100, 0};
    engine.init_with_device(device, attributes);
}

Step_Samples Loopback_Engine::render(int frames)
{
    Step_Samples step;
    // Two samples per frame, for left and right.
    step.samples.resize(size_t(frames) * 2);
    // Without a device, the block stays all zeros.
    if (engine.device)
        loopback_render()(engine.device, step.samples.data(), frames);
    return step;
}

Step_Samples Loopback_Engine::step()
{
    // The engine is updated once before each block is rendered, so each block shows the state
    // after that update.
    engine.update();
    return render(step_frames);
}

std::vector<double> Loopback_Engine::run(int count)
{
    std::vector<double> rms;
    for (int i = 0; i < count; ++i)
        rms.push_back(step().rms());
    return rms;
}

std::vector<uint8_t> tone_wav(float seconds, float hz, float amplitude)
{
    return tone_file(seconds, hz, 1, 44100, amplitude, false);
}

std::vector<uint8_t> tone_ogg(float seconds, float hz, int channels, int rate, float amplitude)
{
    return tone_file(seconds, hz, channels, rate, amplitude, true);
}

int first_loud_step(const std::vector<double>& rms, int from, double level)
{
    for (size_t i = size_t(from); i < rms.size(); ++i)
        if (rms[i] >= level)
            return int(i);
    // Returns -1 when no step from `from` onward reaches the level.
    return -1;
}

std::vector<int> onsets(const std::vector<double>& rms, double level)
{
    std::vector<int> starts;
    for (size_t i = 0; i < rms.size(); ++i)
        if (rms[i] >= level && (i == 0 || rms[i - 1] < level))
            starts.push_back(int(i));
    return starts;
}
