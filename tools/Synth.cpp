// The asset tools' synthesiser and its WAV and Ogg Vorbis writers.
#include "tools/Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "tools/Tool_Files.h"

namespace {

const float two_pi = 6.28318530718f;

// Chamberlin state-variable filter (band and low outputs); the cutoff is kept well below a
// sixth of the rate, where this filter stays stable.
struct Svf {
    // Integrator states carried from one sample to the next; each voice declares its own Svf, so
    // every note starts from silence.
    float low = 0, band = 0;
    void step(float in, float cutoff_hz, float q, int rate)
    {
        // The cutoff is clamped to 0.15 of the rate before it becomes the coefficient: at 44100 Hz
        // a 1000 Hz cutoff gives f = 2·sin(π·1000/44100) ≈ 0.142, and any request above 6615 Hz is
        // held there.
        const float f = 2.0f * std::sin(3.14159265f * std::min(cutoff_hz, float(rate) * 0.15f) / float(rate));
        // The low output is updated from the previous band value before high is formed, and band
        // is updated last; this order is the Chamberlin recurrence, and swapping the lines changes
        // the response. A larger q subtracts less band, so it damps less.
        low += f * band;
        const float high = in - low - band / q;
        band += f * high;
    }
};

// Maps the fractional part of any phase, negative or large, onto -1..1: phase 3.25 gives 2·0.25 −
// 1 = −0.5.
float saw(float phase)
{
    return 2.0f * (phase - std::floor(phase)) - 1.0f;
}

// Attack, then exponential decay to the end, with a short release so nothing clicks.
float envelope(float t, float length, float attack, float decay_rate)
{
    // With length 1 s, attack 0.01 s and decay_rate 2, t = 0.005 gives 0.5 · e^−0.01; t = 0.99 is
    // 10 ms from the end, so release halves the value. A decay_rate of 0 leaves only the attack
    // and release ramps.
    const float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    const float release = std::min(1.0f, std::max(0.0f, (length - t) / 0.02f));
    return a * std::exp(-decay_rate * t) * release;
}

// Little-endian, low byte first: 0x01020304 is written as 04 03 02 01, the byte order RIFF uses.
void put_u32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void put_u16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

} // namespace

float midi_hz(float note)
{
    // Equal temperament with note 69 at 440 Hz: note 81 gives 880 Hz, note 60 about 261.6 Hz.
    // Fractional notes give the pitches in between.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Frames are seconds·rate truncated, zero-filled and interleaved by channel: 2 s at 44100 Hz
// stereo holds 176400 floats.
Sound_Buffer::Sound_Buffer(int rate, int channels, float seconds)
    : rate_(rate), channels_(channels), samples_(size_t(seconds * float(rate)) * size_t(channels), 0.0f)
{
}

void Sound_Buffer::add(const std::vector<float>& mono, float start, float gain, float pan)
{
    // A negative start is clamped to 0, and samples that fall past the last frame are dropped
    // rather than growing the buffer.
    const size_t first = size_t(std::max(0.0f, start) * float(rate_));
    // Constant-power pan: pan 0 gives each side gain·√0.5 ≈ 0.707·gain, pan −1 puts the full gain
    // left and none right. A mono buffer ignores pan and takes the plain gain.
    const float left = channels_ == 1 ? gain : gain * std::sqrt(0.5f * (1.0f - pan));
    const float right = gain * std::sqrt(0.5f * (1.0f + pan));
    for (size_t i = 0; i < mono.size() && first + i < frames(); ++i) {
        at(first + i, 0) += mono[i] * left;
        if (channels_ == 2)
            at(first + i, 1) += mono[i] * right;
    }
}

void Sound_Buffer::add_reverb(float mix, float feedback, float delay_seconds)
{
    // Four combs of different lengths per channel, cross-fed for width.
    const float lengths[4] = {1.0f, 1.37f, 1.71f, 2.13f};
    // Each channel is processed on its own, and its wet sum is added only after all four combs
    // have run, so every comb reads the dry signal rather than earlier echoes.
    for (int ch = 0; ch < channels_; ++ch) {
        std::vector<float> wet(frames(), 0.0f);
        for (int k = 0; k < 4; ++k) {
            // At 44100 Hz with delay_seconds 0.05 the left combs are 2205, 3020, 3770 and 4696
            // frames long; the right channel's are 7% longer, which decorrelates the two sides.
            const size_t d = size_t(delay_seconds * lengths[k] * (ch == 0 ? 1.0f : 1.07f) * float(rate_));
            std::vector<float> line(frames(), 0.0f);
            float damp = 0.0f;
            for (size_t i = 0; i < frames(); ++i) {
                // A comb line spans the whole buffer and starts at zero, so nothing echoes before
                // the first d frames. Each delayed sample passes through a one-pole low-pass
                // before it is fed back scaled by feedback.
                const float back = i >= d ? line[i - d] : 0.0f;
                damp += 0.4f * (back - damp); // darker echoes
                line[i] = at(i, ch) + damp * feedback;
                wet[i] += back * 0.25f;
            }
        }
        for (size_t i = 0; i < frames(); ++i)
            at(i, ch) += wet[i] * mix;
    }
}

void Sound_Buffer::normalise(float peak)
{
    float top = 0.0f;
    for (float s : samples_)
        top = std::max(top, std::fabs(s));
    // A silent buffer is left as it is, which avoids a division by zero. Otherwise every sample is
    // scaled by peak/top, up or down: a peak of 0.5 with peak 0.9 scales by 1.8.
    if (top <= 0.0f)
        return;
    for (float& s : samples_)
        s *= peak / top;
}

void Sound_Buffer::trim(float min_seconds, float tail_seconds)
{
    // Last frame in which any channel exceeds 0.002 in magnitude; 0 if none does.
    size_t last = 0;
    for (size_t i = 0; i < frames(); ++i)
        for (int ch = 0; ch < channels_; ++ch)
            if (std::fabs(at(i, ch)) > 0.002f)
                last = i;
    // The kept length is the longer of min_seconds and the last audible frame plus the tail, but
    // never longer than the buffer.
    size_t keep = std::max(size_t(min_seconds * float(rate_)), last + size_t(tail_seconds * float(rate_)));
    keep = std::min(keep, frames());
    // Fade the last 10 ms so the cut never clicks.
    const size_t fade = std::min(keep, size_t(rate_ / 100));
    // The ramp runs backwards from the cut, so the final kept frame is multiplied by 0 and the
    // frame fade frames earlier by nearly 1; at 44100 Hz fade is 441 frames.
    for (size_t i = 0; i < fade; ++i)
        for (int ch = 0; ch < channels_; ++ch)
            at(keep - 1 - i, ch) *= float(i) / float(fade);
    samples_.resize(keep * size_t(channels_));
}

void Sound_Buffer::fold_tail(float seconds)
{
    // Each frame past the cut is added onto the frame one length earlier, before the buffer
    // shrinks: with a 4 s length, the sound at 4.5 s lands on 0.5 s.
    const size_t keep = std::min(frames(), size_t(seconds * float(rate_)));
    for (size_t i = keep; i < frames(); ++i)
        for (int ch = 0; ch < channels_; ++ch)
            at(i - keep, ch) += at(i, ch);
    samples_.resize(keep * size_t(channels_));
}

bool Sound_Buffer::write_wav(const std::string& path) const
{
    std::vector<uint8_t> out;
    // Two bytes per sample; the RIFF size that follows counts the 36 header bytes after it plus
    // the data.
    const uint32_t data_bytes = uint32_t(samples_.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put_u32(out, 36 + data_bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, uint16_t(channels_));
    put_u32(out, uint32_t(rate_));
    // Byte rate and then block align, both derived from 16-bit samples: 44100 Hz stereo gives
    // 176400 bytes a second and 4 bytes a frame.
    put_u32(out, uint32_t(rate_ * channels_ * 2));
    put_u16(out, uint16_t(channels_ * 2));
    put_u16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_u32(out, data_bytes);
    // Samples are clamped to −1..1, scaled by 32767 and rounded, so 0.5 becomes 16384 and −1
    // becomes −32767; the uint16 cast keeps the two's-complement bits for put_u16.
    for (float s : samples_)
        put_u16(out, uint16_t(int16_t(std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f))));
    return write_tool_file(path, out);
}

bool Sound_Buffer::write_ogg(const std::string& path, float quality, const std::string& title) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels_, rate_, quality) != 0) {
        std::fclose(file);
        std::cerr << "vorbis encoder refused the settings for " << path << "\n";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_comment_add_tag(&comment, "ARTIST", "Quillmarn");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number is fixed, so identical input produces identical files.
    ogg_stream_init(&stream, 0x51554C4D); // a fixed serial number keeps the files reproducible
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    bool ok = true;
    // Once a write fails, ok stays false and the remaining pages are skipped, but encoding
    // continues until the end so the encoder state can be cleared.
    auto write_page = [&] {
        ok = ok && std::fwrite(page.header, 1, size_t(page.header_len), file) == size_t(page.header_len);
        ok = ok && std::fwrite(page.body, 1, size_t(page.body_len), file) == size_t(page.body_len);
    };
    // Flushing forces the three header packets onto their own pages before any audio packet is
    // queued.
    while (ogg_stream_flush(&stream, &page) != 0)
        write_page();
    const size_t chunk = 4096;
    for (size_t done = 0;;) {
        // Feeds at most 4096 frames a pass. When none are left, writing 0 frames tells the encoder
        // the stream has ended, so its remaining blocks and the end-of-stream page come out.
        const size_t n = std::min(chunk, frames() - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The encoder takes one float array per channel, so the interleaved frames are split
            // into channels here.
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int ch = 0; ch < channels_; ++ch)
                    buffer[ch][i] = at(done + i, ch);
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        bool end = false;
        // Drains every block the encoder can complete from the data written so far, passing each
        // through the bitrate manager before its packets go into the Ogg stream.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    write_page();
                    end = end || ogg_page_eos(&page) != 0;
                }
            }
        }
        // The loop ends after the end-of-input pass, or earlier once a page marked end-of-stream
        // has been written.
        if (n == 0 || end)
            break;
    }
    // Writes whatever partial page is still queued.
    while (ogg_stream_flush(&stream, &page) != 0)
        write_page();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose runs even when an earlier write failed, and its own failure also makes the result
    // false.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::cerr << "cannot write " << path << "\n";
    return ok;
}

namespace voice {

std::vector<float> bell(int rate, float hz, float seconds, float brightness)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    // Inharmonic partial ratios; brightness scales only the upper three partials, never the
    // fundamental.
    const float ratios[4] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float gains[4] = {1.0f, 0.45f * brightness, 0.25f * brightness, 0.12f * brightness};
    const float decays[4] = {3.0f, 5.0f, 8.0f, 12.0f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        float s = 0.0f;
        // At 22050 Hz the limit is 9922.5 Hz, so a 2000 Hz bell keeps its partials at 2000 and
        // 5520 Hz and drops those at 10800 and 17860 Hz.
        for (int k = 0; k < 4; ++k)
            if (hz * ratios[k] < 0.45f * float(rate)) // partials past the Nyquist limit would fold back
                s += gains[k] * std::sin(two_pi * hz * ratios[k] * t) * std::exp(-decays[k] * t / seconds * 1.5f);
        out[i] = 0.5f * s * envelope(t, seconds, 0.002f, 0.0f);
    }
    return out;
}

std::vector<float> pad(int rate, float hz, float seconds, float cutoff)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    Svf filter;
    // The phases start at different offsets so the three oscillators do not begin in step.
    float p1 = 0, p2 = 0.31f, p3 = 0.57f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        p1 += hz / float(rate);
        p2 += hz * 1.006f / float(rate);
        p3 += hz * 0.497f / float(rate);
        // Two saws 0.6% apart beat slowly, and a sine at 0.497 of the pitch adds weight near an
        // octave below.
        const float raw = (saw(p1) + saw(p2)) * 0.5f + 0.3f * std::sin(two_pi * p3);
        filter.step(raw, cutoff, 0.8f, rate);
        // Linear ramps instead of envelope(): 0.25 s in and 0.35 s out, with no decay in between.
        const float attack = std::min(1.0f, t / 0.25f);
        const float release = std::min(1.0f, std::max(0.0f, (seconds - t) / 0.35f));
        out[i] = filter.low * attack * release * 0.6f;
    }
    return out;
}

std::vector<float> lead(int rate, float hz, float seconds, float vibrato)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    Svf filter;
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        // The vibrato depth is a fraction of the pitch at 5.5 Hz, faded in over 0.3 s: vibrato
        // 0.01 swings the pitch by ±1%.
        const float v = 1.0f + vibrato * std::sin(two_pi * 5.5f * t) * std::min(1.0f, t / 0.3f);
        phase += hz * v / float(rate);
        const float square = (phase - std::floor(phase)) < 0.5f ? 0.7f : -0.7f;
        // A ±0.7 square plus half a saw on the same phase, low-passed at five times the pitch,
        // subject to the Svf's clamp.
        filter.step(square + 0.5f * saw(phase), hz * 5.0f, 0.9f, rate);
        out[i] = filter.low * envelope(t, seconds, 0.01f, 1.2f) * 0.7f;
    }
    return out;
}

std::vector<float> bass(int rate, float hz, float seconds)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    Svf filter;
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        phase += hz / float(rate);
        // The cutoff starts at 8·hz and settles towards 2·hz with a time constant of 1/12 s; a
        // sine on the same phase reinforces the fundamental.
        filter.step(saw(phase), hz * (2.0f + 6.0f * std::exp(-t * 12.0f)), 1.2f, rate);
        out[i] = (filter.low + 0.4f * std::sin(two_pi * phase)) * envelope(t, seconds, 0.005f, 2.0f) * 0.8f;
    }
    return out;
}

std::vector<float> brass(int rate, float hz, float seconds)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    Svf filter;
    float p1 = 0, p2 = 0.5f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        p1 += hz / float(rate);
        p2 += hz * 1.004f / float(rate);
        // open rises from 0 towards 1 with a time constant of 1/18 s, sweeping the cutoff from
        // 1.5·hz up towards 6·hz.
        const float open = 1.0f - std::exp(-t * 18.0f);
        filter.step(0.5f * (saw(p1) + saw(p2)), hz * (1.5f + 4.5f * open), 1.0f, rate);
        out[i] = filter.low * envelope(t, seconds, 0.04f, 0.4f) * 0.8f;
    }
    return out;
}

std::vector<float> kick(int rate)
{
    // A 0.35 s sine falling from 120 to 42 Hz.
    return glide(rate, 0.35f, 120.0f, 42.0f, 9.0f);
}

std::vector<float> snare(int rate, Tool_Random& random)
{
    std::vector<float> out(size_t(0.22f * float(rate)));
    Svf filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        // One random.range call per sample, so each snare advances random by 0.22·rate draws.
        filter.step(random.range(-1.0f, 1.0f), 3000.0f, 0.7f, rate);
        // Band-passed noise around 3000 Hz plus a 190 Hz tone that fades faster, both under an
        // overall e^−18t decay.
        out[i] = (filter.band * 0.9f + 0.5f * std::sin(two_pi * 190.0f * t) * std::exp(-t * 30.0f)) *
                 std::exp(-t * 18.0f);
    }
    return out;
}

std::vector<float> hat(int rate, Tool_Random& random, float seconds)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    float previous = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        const float n = random.range(-1.0f, 1.0f);
        // The difference of successive noise values removes the low frequencies. The decay is
        // scaled by the length, so the hat ends at e^−6 ≈ 0.0025 whatever its length.
        out[i] = (n - previous) * 0.5f * std::exp(-t * 6.0f / seconds); // high-passed noise
        previous = n;
    }
    return out;
}

std::vector<float> swept_noise(int rate, float seconds, float from_hz, float to_hz, float q, Tool_Random& random)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    Svf filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const float u = float(i) / float(out.size());
        // The centre moves geometrically, reaching the halfway point when u = 0.5: from 200 to
        // 3200 Hz it is 800 Hz at u = 0.5. u stays below 1, so to_hz itself is never quite
        // reached.
        filter.step(random.range(-1.0f, 1.0f), from_hz * std::pow(to_hz / from_hz, u), q, rate);
        out[i] = filter.band;
    }
    return out;
}

std::vector<float> glide(int rate, float seconds, float from_hz, float to_hz, float decay)
{
    std::vector<float> out(size_t(seconds * float(rate)));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        // The phase accumulates the changing frequency, so the pitch moves without jumps: the kick
        // is at 120·0.35^0.5 ≈ 71 Hz halfway through.
        phase += from_hz * std::pow(to_hz / from_hz, t / seconds) / float(rate);
        out[i] = std::sin(two_pi * phase) * envelope(t, seconds, 0.002f, decay);
    }
    return out;
}

} // namespace voice
