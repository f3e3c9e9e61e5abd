#pragma once
// A small synthesiser for the asset tools: oscillators, envelopes, filters, instruments and a
// stereo mix buffer, with writers for 16-bit PCM WAV and Ogg Vorbis.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/Picture.h" // Tool_Random

float midi_hz(float note);

// A mono or stereo buffer of float samples in -1..1 at one sample rate.
class Sound_Buffer {
public:
    Sound_Buffer(int rate, int channels, float seconds);

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    size_t frames() const { return samples_.size() / size_t(channels_); }
    float& at(size_t frame, int channel) { return samples_[frame * size_t(channels_) + size_t(channel)]; }
    float at(size_t frame, int channel) const { return samples_[frame * size_t(channels_) + size_t(channel)]; }

    // Mixes a mono signal in at a time (seconds), with a gain and a pan (-1 left .. 1 right).
    void add(const std::vector<float>& mono, float start, float gain, float pan = 0.0f);
    // A feedback echo and a short diffuse tail, for room.
    void add_reverb(float mix, float feedback, float delay_seconds);
    // Scales the peak to the given level and trims the length to the last audible sample plus a
    // short tail (never below min_seconds).
    void normalise(float peak);
    void trim(float min_seconds, float tail_seconds);
    // Cuts the buffer to a length and mixes what rang on past it into the start, so that the
    // buffer loops without a seam.
    void fold_tail(float seconds);

    // 16-bit signed PCM WAV: "RIFF", "fmt " (16 bytes, format 1), "data".
    bool write_wav(const std::string& path) const;
    // Ogg Vorbis, variable bit rate at the quality (-0.1 .. 1).
    bool write_ogg(const std::string& path, float quality, const std::string& title) const;

private:
    int rate_;
    int channels_;
    std::vector<float> samples_;
};

// Mono voices, each a whole note rendered at a sample rate.
namespace voice {
// A bell-like tone: a few inharmonic partials with their own decays.
std::vector<float> bell(int rate, float hz, float seconds, float brightness = 1.0f);
// Plucked/keyed tone with a soft attack (a detuned pair of saw waves through a low-pass).
std::vector<float> pad(int rate, float hz, float seconds, float cutoff);
std::vector<float> lead(int rate, float hz, float seconds, float vibrato);
std::vector<float> bass(int rate, float hz, float seconds);
// A brass-like tone: saw waves with a filter that opens on the attack.
std::vector<float> brass(int rate, float hz, float seconds);
std::vector<float> kick(int rate);
std::vector<float> snare(int rate, Tool_Random& random);
std::vector<float> hat(int rate, Tool_Random& random, float seconds);
// Noise through a band-pass whose centre moves from one frequency to another.
std::vector<float> swept_noise(int rate, float seconds, float from_hz, float to_hz, float q, Tool_Random& random);
// A sine whose pitch glides exponentially, with an exponential decay.
std::vector<float> glide(int rate, float seconds, float from_hz, float to_hz, float decay);
} // namespace voice
