// Makes the game's synthesised sounds and music: the sound effects as 16-bit PCM WAV files
// (22,050 Hz mono), and the songs and jingles as Ogg Vorbis (44,100 Hz stereo). All of it is
// our own: tones, noise and filters here, melodies written for this game. The spoken sounds
// come from tools/make_data.sh (espeak-ng).
//
//   qm_make_sounds <data folder>
//
// Sections: effects, music helpers, songs, jingles, main.
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tools/Synth.h"

namespace {

// Every effect uses this sample rate. That covers the buffers in make_effects, each voice call in
// the effects list, and the sample loop in blip, so changing it changes every effect at once.
const int fx_rate = 22050;
// Every song and jingle uses this sample rate, both for the Arrangement mix and for each voice an
// Arrangement adds.
const int music_rate = 44100;

// ------------------------------------------------------------------------------------ effects

struct Effect {
    // The name is joined to the data folder as data + "/wav/" + file, so it must be a bare file
    // name with its extension.
    const char* file;   // under data/wav/
    // make_effects passes this to normalise after make has run. It sets the target loudness of the
    // finished effect, whatever gains were used inside make.
    float peak;         // loudness after normalising
    // This is called once per effect on an empty mono buffer. It gets its own Tool_Random, seeded
    // from the effect's position in the list.
    std::function<void(Sound_Buffer&, Tool_Random&)> make;
};

// The vector is taken by value, so the caller's samples are left alone and a scaled copy comes
// back. A gain of 1.0 returns the samples unchanged.
std::vector<float> scaled(std::vector<float> v, float gain)
{
    for (float& s : v)
        s *= gain;
    return v;
}

// An impact: a falling low sine with a noisy attack, heavier with weight (0..1).
void thud(Sound_Buffer& b, Tool_Random& r, float weight)
{
    // Weight sets the length, the start pitch and the last glide argument. For lock.wav (weight
    // 0.3) the sine lasts 0.255 s and falls from 148 Hz to 45 Hz, and the last argument is 12.2.
    b.add(voice::glide(fx_rate, 0.18f + 0.25f * weight, 160.0f - 40 * weight, 45.0f, 14.0f - 6 * weight), 0, 1.0f);
    // The noisy attack gets longer and louder with weight: for weight 0.3 it lasts 0.065 s at gain
    // 0.69.
    b.add(voice::swept_noise(fx_rate, 0.05f + 0.05f * weight, 2500.0f, 300.0f, 0.8f, r), 0, 0.6f + 0.3f * weight);
    // Of the callers in the effects list, only drop3.wav (weight 0.9) is above 0.6 and gets this
    // extra low rumble, which starts 10 ms in.
    if (weight > 0.6f)
        b.add(voice::swept_noise(fx_rate, 0.5f, 200.0f, 60.0f, 1.5f, r), 0.01f, 0.5f);
}

// A chime of several bell notes, one after another.
void chime(Sound_Buffer& b, const std::vector<float>& notes, float step, float length)
{
    // Note i starts at i * step seconds, so a step of 0 sounds all the notes together. For
    // lines4.wav the four notes start at 0, 0.06, 0.12 and 0.18 s.
    for (size_t i = 0; i < notes.size(); ++i)
        b.add(voice::bell(fx_rate, midi_hz(notes[i]), length), float(i) * step, 0.8f);
}

// Short square-wave notes, like an arcade pick-up.
std::vector<float> blip(float hz, float seconds, float decay)
{
    // The length is truncated to whole samples: 0.13 s becomes 2866 samples.
    std::vector<float> out(size_t(seconds * fx_rate));
    // Phase counts cycles. Only its fractional part is used, so it can grow without wrapping.
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / fx_rate;
        // Each sample moves the phase on by hz / fx_rate cycles. At 98 Hz that is about 0.0044 per
        // sample, or one cycle every 225 samples.
        phase += hz / fx_rate;
        // This is a linear fade over the last 10 ms that avoids a click at the cut. It is 1 until
        // 10 ms before the end, and 0.5 when 5 ms remain.
        const float release = std::fmin(1.0f, (seconds - t) / 0.01f);
        // The square wave is +0.5 for the first half of each cycle and -0.5 for the second, times
        // an exponential decay. With decay 18, the level at 0.13 s is about exp(-2.34), which is
        // roughly 0.096.
        out[i] = ((phase - std::floor(phase)) < 0.5f ? 0.5f : -0.5f) * std::exp(-decay * t) * release;
    }
    return out;
}

// Many short claps at random times, swelling and fading: applause.
void claps(Sound_Buffer& b, Tool_Random& r, float seconds, int count)
{
    // Each clap gets a uniformly random start time, so the count sets the density. applause.wav
    // puts 420 claps into 2.4 s, about 175 per second.
    for (int i = 0; i < count; ++i) {
        const float t = r.range(0.0f, seconds);
        // This is a half sine over the whole length: 0 at the ends and 1 in the middle. The
        // resulting gain (0.5 * swell + 0.1) runs from 0.1 at the ends to 0.6 at 1.2 s for
        // applause.wav.
        const float swell = std::sin(3.14159f * t / seconds);
        // Each clap gets its own noise band, falling to 80% of its centre, so the claps differ in
        // colour.
        const float centre = r.range(900.0f, 2600.0f);
        b.add(voice::swept_noise(fx_rate, 0.03f, centre, centre * 0.8f, 2.0f, r), t, 0.5f * swell + 0.1f);
    }
}

// The order of this list matters for the sound as well as for the file list. make_effects seeds
// each effect's randomness from its index, so inserting an entry changes the noise of every effect
// after it.
const std::vector<Effect> effects = {
    {"move.wav", 0.45f, [](Sound_Buffer& b, Tool_Random& r) {
         b.add(voice::swept_noise(fx_rate, 0.03f, 3000, 1800, 3.0f, r), 0, 1.0f);
         b.add(voice::glide(fx_rate, 0.04f, 900, 700, 60.0f), 0, 0.5f);
     }},
    {"move_repeat.wav", 0.35f, [](Sound_Buffer& b, Tool_Random& r) {
         b.add(voice::swept_noise(fx_rate, 0.025f, 3800, 2600, 3.0f, r), 0, 1.0f);
     }},
    {"cantmove.wav", 0.6f, [](Sound_Buffer& b, Tool_Random&) {
         // Two square waves 6 Hz apart (98 and 104 Hz) beat against each other, which gives the
         // buzzy refusal sound.
         b.add(scaled(blip(98.0f, 0.13f, 18.0f), 1.0f), 0, 1.0f);
         b.add(scaled(blip(104.0f, 0.13f, 18.0f), 1.0f), 0, 0.8f);
     }},
    {"lock.wav", 0.7f, [](Sound_Buffer& b, Tool_Random& r) { thud(b, r, 0.3f); }},
    {"rotate.wav", 0.5f, [](Sound_Buffer& b, Tool_Random& r) {
         b.add(voice::swept_noise(fx_rate, 0.09f, 700, 4200, 2.5f, r), 0, 1.0f);
     }},
    {"initial_rotation.wav", 0.35f, [](Sound_Buffer& b, Tool_Random& r) {
         b.add(voice::swept_noise(fx_rate, 0.07f, 1200, 5000, 3.0f, r), 0, 1.0f);
     }},
    {"drop1.wav", 0.6f, [](Sound_Buffer& b, Tool_Random& r) { thud(b, r, 0.2f); }},
    {"drop2.wav", 0.8f, [](Sound_Buffer& b, Tool_Random& r) { thud(b, r, 0.55f); }},
    {"drop3.wav", 0.95f, [](Sound_Buffer& b, Tool_Random& r) { thud(b, r, 0.9f); }},
    {"lines1.wav", 0.7f, [](Sound_Buffer& b, Tool_Random&) { chime(b, {84}, 0.0f, 0.8f); }},
    {"lines2.wav", 0.75f, [](Sound_Buffer& b, Tool_Random&) { chime(b, {84, 88}, 0.08f, 0.9f); }},
    {"lines3.wav", 0.8f, [](Sound_Buffer& b, Tool_Random&) { chime(b, {84, 88, 91}, 0.07f, 1.0f); }},
    {"lines4.wav", 0.9f, [](Sound_Buffer& b, Tool_Random&) {
         // The main arpeggio rises C, E, G, C. The second call stacks two higher notes on top,
         // both starting at time 0 like the first.
         chime(b, {84, 88, 91, 96}, 0.06f, 1.2f);
         chime(b, {100, 103}, 0.05f, 0.8f);
     }},
    {"levelup.wav", 0.85f, [](Sound_Buffer& b, Tool_Random&) {
         const float notes[] = {72, 76, 79, 84, 88};
         // The first four notes are short (0.09 s) and start 0.07 s apart. The fifth, at 0.28 s,
         // is held for 0.5 s, and the bell joins at 0.3 s.
         for (int i = 0; i < 5; ++i)
             b.add(voice::lead(fx_rate, midi_hz(notes[i]), i == 4 ? 0.5f : 0.09f, 0.0f), 0.07f * float(i), 0.8f);
         b.add(voice::bell(fx_rate, midi_hz(96), 0.8f), 0.3f, 0.4f);
     }},
    {"colordel.wav", 0.7f, [](Sound_Buffer& b, Tool_Random& r) {
         // This gives 14 bell notes at random pitches between MIDI 86 and 104, 25 ms apart (0 to
         // 0.325 s), over a rising noise sweep.
         for (int i = 0; i < 14; ++i)
             b.add(voice::bell(fx_rate, midi_hz(r.range(86.0f, 104.0f)), 0.35f, 0.5f), 0.025f * float(i), 0.5f);
         b.add(voice::swept_noise(fx_rate, 0.4f, 2000, 9000, 4.0f, r), 0, 0.2f);
     }},
    {"points.wav", 0.6f, [](Sound_Buffer& b, Tool_Random&) {
         b.add(blip(midi_hz(83), 0.07f, 6.0f), 0, 1.0f);
         b.add(blip(midi_hz(88), 0.35f, 7.0f), 0.07f, 1.0f);
     }},
    {"flashbulb.wav", 0.95f, [](Sound_Buffer& b, Tool_Random& r) {
         b.add(voice::swept_noise(fx_rate, 0.9f, 3000, 80, 0.7f, r), 0, 1.0f);
         b.add(voice::glide(fx_rate, 0.7f, 90, 30, 5.0f), 0, 0.9f);
         b.add(voice::swept_noise(fx_rate, 0.05f, 6000, 4000, 0.8f, r), 0, 0.6f);
     }},
    {"bleep.wav", 0.5f, [](Sound_Buffer& b, Tool_Random&) {
         b.add(voice::glide(fx_rate, 0.12f, 880, 880, 6.0f), 0, 1.0f);
     }},
    {"game_over_success.wav", 0.9f, [](Sound_Buffer& b, Tool_Random&) {
         // Each row is {MIDI pitch, start in seconds, length in seconds}. The brass note below is
         // held 0.1 s longer than its length, so each note overlaps the next one slightly.
         const float melody[][3] = {{67, 0.0f, 0.15f}, {72, 0.15f, 0.15f}, {76, 0.3f, 0.15f},
                                    {79, 0.45f, 0.3f}, {76, 0.8f, 0.15f}, {79, 0.95f, 0.9f}};
         for (const auto& n : melody)
             b.add(voice::brass(fx_rate, midi_hz(n[0]), n[2] + 0.1f), n[1], 0.7f);
         // The closing pad chord (C, E, G, C) and the bell enter at 0.95 s, together with the last
         // melody note.
         for (float note : {60.0f, 64.0f, 67.0f, 72.0f})
             b.add(voice::pad(fx_rate, midi_hz(note), 1.6f, 1800.0f), 0.95f, 0.25f);
         b.add(voice::bell(fx_rate, midi_hz(91), 1.2f), 0.95f, 0.3f);
     }},
    {"game_over_munchor.wav", 0.85f, [](Sound_Buffer& b, Tool_Random&) {
         // Four sad steps down, the last one sagging and wobbling.
         const float steps[][3] = {{62, 0.0f, 0.32f}, {61, 0.38f, 0.32f}, {60, 0.76f, 0.32f}};
         // Each step is played an octave below the pitch in its row (n[0] - 12).
         for (const auto& n : steps)
             b.add(voice::brass(fx_rate, midi_hz(n[0] - 12), n[2]), n[1], 0.8f);
         // The fourth step, a low note at 1.14 s, is doubled by a lead at gain 2.2. That lead's
         // last argument (0.03) is larger than in the other lead calls.
         b.add(voice::brass(fx_rate, midi_hz(35), 1.4f), 1.14f, 0.8f);
         b.add(voice::lead(fx_rate, midi_hz(47), 1.4f, 0.03f), 1.14f, 2.2f);
     }},
    {"applause.wav", 0.8f, [](Sound_Buffer& b, Tool_Random& r) { claps(b, r, 2.4f, 420); }},
    {"cheer.wav", 0.85f, [](Sound_Buffer& b, Tool_Random& r) {
         // The claps run for 2.0 s, and the noise under them lasts 1.8 s from 0.05 s.
         claps(b, r, 2.0f, 260);
         // The crowd's roar: low noise swelling up, and two whistles.
         b.add(voice::swept_noise(fx_rate, 1.8f, 500, 900, 0.6f, r), 0.05f, 0.35f);
         b.add(voice::glide(fx_rate, 0.45f, 1500, 2600, 1.5f), 0.2f, 0.25f);
         b.add(voice::glide(fx_rate, 0.5f, 2600, 1700, 1.5f), 0.75f, 0.2f);
     }},
    {"all_clear.wav", 0.85f, [](Sound_Buffer& b, Tool_Random&) {
         // This is a 16-note whole-tone run up from MIDI 72 to 102, one bell every 35 ms (0 to
         // 0.525 s), with a pad chord entering at 0.5 s.
         for (int i = 0; i < 16; ++i)
             b.add(voice::bell(fx_rate, midi_hz(72.0f + float(i) * 2.0f), 0.6f, 0.7f), 0.035f * float(i), 0.5f);
         for (float note : {72.0f, 76.0f, 79.0f, 84.0f})
             b.add(voice::pad(fx_rate, midi_hz(note), 1.4f, 2500.0f), 0.5f, 0.3f);
     }},
    {"menu_mouseover.wav", 0.3f, [](Sound_Buffer& b, Tool_Random&) {
         b.add(voice::glide(fx_rate, 0.035f, 2200, 2600, 40.0f), 0, 1.0f);
     }},
    {"menu_enter.wav", 0.55f, [](Sound_Buffer& b, Tool_Random&) {
         // The second tone starts at 0.06 s, slightly before the first one ends at 0.07 s, and is
         // a fifth above it (660 to 990 Hz).
         b.add(voice::glide(fx_rate, 0.07f, 660, 660, 20.0f), 0, 1.0f);
         b.add(voice::glide(fx_rate, 0.14f, 990, 990, 14.0f), 0.06f, 1.0f);
     }},
    {"menu_keypress.wav", 0.4f, [](Sound_Buffer& b, Tool_Random& r) {
         b.add(voice::swept_noise(fx_rate, 0.02f, 2500, 2000, 4.0f, r), 0, 1.0f);
         b.add(voice::glide(fx_rate, 0.03f, 1500, 1400, 50.0f), 0, 0.4f);
     }},
};

bool make_effects(const std::string& data)
{
    // The seeds are fixed (7919, 15838, ...), so every run produces the same random noise and
    // identical files.
    uint32_t seed = 1;
    for (const Effect& e : effects) {
        // This is a 3 s mono buffer. The longest effect here, game_over_munchor.wav, ends at about
        // 2.54 s (1.14 s + 1.4 s).
        Sound_Buffer b(fx_rate, 1, 3.0f);
        Tool_Random random(seed++ * 7919u);
        // The effect is first built at the gains chosen inside make. normalise then scales it to
        // the effect's own peak, so the gains inside make only set the balance between layers.
        e.make(b, random);
        b.normalise(e.peak);
        b.trim(0.03f, 0.03f);
        // The first file that fails to write stops the run. Files written before it stay on disk.
        if (!b.write_wav(data + "/wav/" + e.file))
            return false;
    }
    return true;
}

// ------------------------------------------------------------------------------ music helpers

// A note of a score: pitch (MIDI), start and length in beats.
struct Note {
    // Beat and length are in beats, not seconds. at() and len() convert them at the arrangement's
    // tempo.
    float pitch, beat, beats;
};

// One Arrangement is one piece of music. The helpers add their notes into mix, and finish must be
// called once at the end to add reverb, cut or fold the tail, normalise and write the file.
struct Arrangement {
    float bpm;
    // The stereo buffer is 2.5 s longer than the piece, so notes, pads and reverb that sound past
    // the last beat have room.
    Sound_Buffer mix;
    // Only drums draws from this generator, for snares and hats. The seed fixes those sounds for
    // each piece.
    Tool_Random random;
    // This is the exact length of the piece without the extra room. For Floating, 64 beats at 84
    // bpm is about 45.71 s.
    float length;
    Arrangement(float bpm_, float beats, uint32_t seed)
        : bpm(bpm_), mix(music_rate, 2, beats * 60.0f / bpm_ + 2.5f), random(seed), length(beats * 60.0f / bpm_)
    {
    }
    // This converts beats to seconds at the tempo. At 84 bpm, beat 16 starts at about 11.43 s.
    float at(float beat) const { return beat * 60.0f / bpm; }
    // This uses the same conversion as at(), but for lengths: 0.45 beats at 84 bpm is about 0.321
    // s.
    float len(float beats) const { return beats * 60.0f / bpm; }

    // make receives the sample rate, the frequency in Hz and the length in seconds. This lets a
    // lambda such as a bell with a longer ring plug in as the voice.
    void melody(const std::vector<Note>& notes, float gain, float pan,
                std::vector<float> (*make)(int, float, float))
    {
        for (const Note& n : notes)
            mix.add(make(music_rate, midi_hz(n.pitch), len(n.beats)), at(n.beat), gain, pan);
    }
    void chord(const std::vector<float>& notes, float beat, float beats, float gain, float cutoff)
    {
        // The notes are spread from left to right. With 3 notes the pans are -0.5, -0.17 and 0.17;
        // with 4 notes they are -0.5, -0.25, 0 and 0.25.
        float pan = -0.5f;
        for (float n : notes) {
            // Each pad lasts 0.3 s longer than its chord, so it overlaps the next chord instead of
            // leaving a gap.
            mix.add(voice::pad(music_rate, midi_hz(n), len(beats) + 0.3f, cutoff), at(beat), gain, pan);
            pan += 1.0f / float(notes.size());
        }
    }
    void drums(float beat, const char* pattern, float gain)
    {
        // One character per eighth note: k kick, s snare, h hat, x kick and hat, '.' rest.
        for (size_t i = 0; pattern[i]; ++i) {
            // The pattern must end with a NUL. Each character advances half a beat, so an
            // eight-character pattern fills one 4/4 bar.
            const float t = at(beat + 0.5f * float(i));
            const char c = pattern[i];
            if (c == 'k' || c == 'x')
                mix.add(voice::kick(music_rate), t, gain);
            if (c == 's')
                mix.add(voice::snare(music_rate, random), t, gain * 0.7f, 0.1f);
            if (c == 'h' || c == 'x')
                mix.add(voice::hat(music_rate, random, 0.08f), t, gain * 0.35f, 0.35f);
        }
    }
    // reverb is the only varying argument to add_reverb; the other two values are fixed for every
    // piece.
    bool finish(const std::string& path, const std::string& title, float reverb, bool loop)
    {
        // The reverb goes in before the tail is folded or trimmed, so the reverb's tail is handled
        // by those steps too.
        mix.add_reverb(reverb, 0.45f, 0.045f);
        // A loop keeps its exact length so that it can follow itself; a jingle rings out.
        if (loop)
            mix.fold_tail(length);
        else
            mix.trim(2.0f, 0.3f);
        // Normalising comes after the reverb and the tail handling, so the peak is measured on the
        // finished mix.
        mix.normalise(0.89f);
        return mix.write_ogg(path, 0.0f, title);
    }
};

// Arpeggio notes over a chord: the chord tones up and down, one per step of beats.
std::vector<Note> arpeggio(const std::vector<float>& chord, float beat, float beats, float step, float octave)
{
    // Steps run from beat to beat + beats. The 0.001 margin keeps float rounding from adding an
    // extra step at the end.
    std::vector<Note> out;
    const int n = int(chord.size());
    int i = 0, dir = 1;
    for (float b = 0; b < beats - 0.001f; b += step) {
        // Each note is 90% of a step long, which leaves a small gap between notes. The octave
        // argument is in semitones: 12 raises the notes one octave and 24 raises them two.
        out.push_back({chord[size_t(i)] + octave, beat + b, step * 0.9f});
        // The index bounces at both ends without repeating the end note. For {57, 60, 64} over 4
        // beats in half-beat steps, the eight notes use indices 0, 1, 2, 1, 0, 1, 2, 1.
        if (i + dir < 0 || i + dir >= n)
            dir = -dir;
        i += dir;
    }
    return out;
}

// --------------------------------------------------------------------------------------- songs

// "Floating": slow, airy pads and bell arpeggios in A minor. 16 bars at 84 bpm.
bool song_floating(const std::string& path)
{
    // 64 beats make 16 bars of 4/4. The seed 11 is only used by drums, which this song never
    // calls.
    Arrangement a(84.0f, 64.0f, 11);
    const std::vector<std::vector<float>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int bar = 0; bar < 16; ++bar) {
        // The four chords repeat every four bars, so bars 0, 4, 8 and 12 share a chord.
        const auto& c = chords[size_t(bar % 4)];
        const float beat = float(bar) * 4.0f;
        a.chord(c, beat, 4.0f, 0.22f, 1200.0f);
        // The bass plays the chord root an octave lower for 3.5 of the 4 beats.
        a.melody({{c[0] - 12, beat, 3.5f}}, 0.35f, 0.0f, voice::bass);
        // The bells ring for three times the note length, so neighbouring arpeggio notes overlap:
        // 0.45 beats is about 0.96 s at this tempo.
        a.melody(arpeggio(c, beat, 4.0f, 0.5f, 24.0f), 0.16f, 0.4f,
                 [](int r, float hz, float s) { return voice::bell(r, hz, s * 3.0f, 0.6f); });
    }
    // The tune only plays in bars 5 to 8 (beats 16 to 32) and bars 13 to 16 (beats 48 to 64). The
    // other bars have only pads, bass and bells.
    const std::vector<Note> tune = {{76, 16, 2}, {74, 18, 1}, {72, 19, 1}, {71, 20, 3}, {72, 24, 1},
                                    {74, 25, 1}, {76, 26, 2}, {79, 28, 4}, {81, 48, 2}, {79, 50, 2},
                                    {76, 52, 4}, {74, 56, 2}, {72, 58, 2}, {69, 60, 4}};
    a.melody(tune, 0.3f, -0.2f, [](int r, float hz, float s) { return voice::lead(r, hz, s, 0.006f); });
    return a.finish(path, "Floating", 0.35f, true);
}

// "Cascade": bright and bouncy, bass, drums and a lead in C major. 16 bars at 124 bpm.
bool song_cascade(const std::string& path)
{
    Arrangement a(124.0f, 64.0f, 23);
    const std::vector<std::vector<float>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 16; ++bar) {
        const auto& c = chords[size_t(bar % 4)];
        const float beat = float(bar) * 4.0f;
        a.chord(c, beat, 4.0f, 0.12f, 2200.0f);
        std::vector<Note> line;
        for (int i = 0; i < 8; ++i)
            line.push_back({c[0] - 24 + (i % 4 == 3 ? 7.0f : 0.0f), beat + 0.5f * float(i), 0.45f});
        a.melody(line, 0.32f, 0.0f, voice::bass);
        // Every fourth bar ends with two snares instead of snare and hat, marking the end of the
        // four-chord cycle.
        a.drums(beat, bar % 4 == 3 ? "xhshxhss" : "xhshxhsh", 0.45f);
        a.melody(arpeggio(c, beat, 4.0f, 0.25f, 12.0f), 0.07f, 0.5f,
                 [](int r, float hz, float s) { return voice::bell(r, hz, s * 2.0f, 0.8f); });
    }
    const std::vector<Note> hook = {{72, 0, 1},   {74, 1, 0.5f}, {76, 1.5f, 1.5f}, {79, 3, 1},
                                    {77, 4, 1},   {76, 5, 0.5f}, {74, 5.5f, 1.5f}, {72, 7, 1},
                                    {69, 8, 1},   {72, 9, 1},    {74, 10, 1},      {76, 11, 1},
                                    {74, 12, 1.5f}, {71, 13.5f, 0.5f}, {67, 14, 2}};
    // The same 16-beat hook is copied to beats 16 and 48, with each note shortened to 90% for
    // detached phrasing.
    for (float start : {16.0f, 48.0f}) {
        std::vector<Note> part;
        for (const Note& n : hook)
            part.push_back({n.pitch, n.beat + start, n.beats * 0.9f});
        a.melody(part, 0.28f, -0.15f, [](int r, float hz, float s) { return voice::lead(r, hz, s, 0.004f); });
    }
    return a.finish(path, "Cascade", 0.2f, true);
}

// "Starfall": driving minor-key arpeggios with a slow brass line. 16 bars at 108 bpm.
bool song_starfall(const std::string& path)
{
    Arrangement a(108.0f, 64.0f, 37);
    const std::vector<std::vector<float>> chords = {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}};
    for (int bar = 0; bar < 16; ++bar) {
        const auto& c = chords[size_t(bar % 4)];
        const float beat = float(bar) * 4.0f;
        a.chord(c, beat, 4.0f, 0.14f, 900.0f);
        a.melody({{c[0] - 24, beat, 1.5f}, {c[0] - 24, beat + 1.5f, 0.5f}, {c[0] - 12, beat + 2, 2}}, 0.34f, 0.0f,
                 voice::bass);
        // Adding the root an octave up gives a four-note bounce: 0, 1, 2, 3, 2, 1, 0, 1 over the
        // 16 quarter-beat steps.
        a.melody(arpeggio({c[0], c[1], c[2], c[0] + 12}, beat, 4.0f, 0.25f, 12.0f), 0.1f, 0.45f,
                 [](int r, float hz, float s) { return voice::lead(r, hz, s, 0.0f); });
        // The drums only come in from bar 4 (beat 16). Odd bars play the plain pattern, and even
        // bars play the variant with a doubled kick and two snares.
        if (bar >= 4)
            a.drums(beat, bar % 2 ? "khshkhsh" : "khshkkss", 0.35f);
    }
    const std::vector<Note> line = {{74, 16, 4}, {77, 20, 4}, {76, 24, 3}, {73, 27, 5},
                                    {74, 48, 2}, {77, 50, 2}, {81, 52, 4}, {79, 56, 2}, {76, 58, 2}, {73, 60, 4}};
    a.melody(line, 0.22f, -0.3f, voice::brass);
    return a.finish(path, "Starfall", 0.3f, true);
}

// ------------------------------------------------------------------------------------- jingles

// A rising fanfare for a place in the highscore list (about 5 s).
bool jingle_fanfare(const std::string& path)
{
    // 10 beats at 120 bpm make 5 s. The buffer leaves 2.5 s for the final chord and its reverb,
    // which finish then trims because this is not a loop.
    Arrangement a(120.0f, 10.0f, 41);
    const std::vector<Note> tune = {{67, 0, 0.5f}, {72, 0.5f, 0.5f}, {76, 1, 0.5f}, {79, 1.5f, 1},
                                    {76, 2.5f, 0.5f}, {79, 3, 0.5f}, {84, 3.5f, 3}};
    a.melody(tune, 0.5f, -0.1f, voice::brass);
    a.chord({60, 64, 67, 72}, 3.5f, 3.0f, 0.2f, 2000.0f);
    a.melody({{48, 3.5f, 3}}, 0.4f, 0, voice::bass);
    // A single kick marks the arrival of the held top note at beat 3.5. The dots keep the pattern
    // one bar long.
    a.drums(3.5f, "k.......", 0.5f);
    return a.finish(path, "Highscore", 0.35f, false);
}

// The full celebration for a new best score: a festive tune over chords (about 13 s).
bool jingle_celebration(const std::string& path)
{
    // 28 beats at 132 bpm make about 12.7 s.
    Arrangement a(132.0f, 28.0f, 43);
    const std::vector<Note> tune = {
        {72, 0, 1},  {76, 1, 1},  {79, 2, 1},   {84, 3, 2},   {83, 5, 0.5f}, {81, 5.5f, 0.5f}, {79, 6, 2},
        {77, 8, 1},  {76, 9, 1},  {74, 10, 1},  {76, 11, 1},  {77, 12, 1},   {79, 13, 1},      {81, 14, 2},
        {79, 16, 1}, {81, 17, 1}, {83, 18, 1},  {84, 19, 1},  {86, 20, 1},   {83, 21, 1},      {79, 22, 2},
        {84, 24, 4}};
    // The same tune is played twice: a lead panned left and a quieter brass part panned right.
    a.melody(tune, 0.4f, -0.15f, [](int r, float hz, float s) { return voice::lead(r, hz, s, 0.004f); });
    a.melody(tune, 0.2f, 0.3f, voice::brass);
    const std::vector<std::vector<float>> chords = {{60, 64, 67}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67},
                                                    {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (size_t i = 0; i < chords.size(); ++i) {
        const float beat = float(i) * 4.0f;
        a.chord(chords[i], beat, 4.0f, 0.15f, 1800.0f);
        // Each chord gets two bass notes: the root two octaves down at the chord's start, and the
        // fifth above that root (minus 17) two beats later.
        a.melody({{chords[i][0] - 24, beat, 1}, {chords[i][0] - 17, beat + 2, 1}}, 0.35f, 0, voice::bass);
        a.drums(beat, "xhshxhsh", 0.35f);
    }
    // The closing C chord starts at beat 24, together with the seventh chord of the loop above,
    // and both sound to the end.
    a.chord({60, 64, 67, 72}, 24.0f, 4.0f, 0.2f, 2500.0f);
    a.melody({{48, 24, 4}}, 0.4f, 0, voice::bass);
    a.drums(24.0f, "x.......", 0.5f);
    return a.finish(path, "Champion", 0.3f, false);
}

// A solemn brass call in a minor key, the other highscore jingle (about 5 s).
bool jingle_call(const std::string& path)
{
    // 8 beats at 96 bpm make 5 s. There are no drums, so the seed is not used.
    Arrangement a(96.0f, 8.0f, 47);
    const std::vector<Note> tune = {{62, 0, 1.5f}, {65, 1.5f, 0.5f}, {69, 2, 1}, {67, 3, 0.5f},
                                    {65, 3.5f, 0.5f}, {64, 4, 1}, {62, 5, 2.5f}};
    a.melody(tune, 0.55f, 0.0f, voice::brass);
    a.melody({{50, 0, 2}, {46, 2, 2}, {45, 4, 1}, {50, 5, 2.5f}}, 0.35f, 0, voice::bass);
    a.chord({50, 53, 57}, 5.0f, 2.5f, 0.2f, 1200.0f);
    return a.finish(path, "Summons", 0.4f, false);
}

// The grand, slow march at the end of the letters game (about 22 s).
bool jingle_anthem(const std::string& path)
{
    // 26 beats at 72 bpm make about 21.7 s.
    Arrangement a(72.0f, 26.0f, 53);
    const std::vector<Note> tune = {
        {67, 0, 1},    {72, 1, 1.5f}, {67, 2.5f, 0.5f}, {69, 3, 1},   {71, 4, 2},    {64, 6, 1},
        {69, 7, 1.5f}, {67, 8.5f, 0.5f}, {65, 9, 1},  {67, 10, 2},   {60, 12, 1},   {62, 13, 1},
        {64, 14, 1},   {65, 15, 1},   {67, 16, 2},    {69, 18, 1},   {71, 19, 1},   {72, 20, 4}};
    a.melody(tune, 0.45f, -0.1f, voice::brass);
    const std::vector<std::vector<float>> chords = {{48, 52, 55}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60},
                                                    {48, 52, 55}, {55, 59, 62}};
    for (size_t i = 0; i < chords.size(); ++i) {
        const float beat = float(i) * 4.0f;
        a.chord(chords[i], beat, 4.0f, 0.18f, 1000.0f);
        // The bass plays the root an octave down for two beats, then the fifth above it (minus 5)
        // for two beats.
        a.melody({{chords[i][0] - 12, beat, 2}, {chords[i][0] - 5, beat + 2, 2}}, 0.4f, 0, voice::bass);
        a.drums(beat, "k...s...", 0.3f);
    }
    // The final chord and the low bass note are held for 5 beats from beat 20, to the end of the
    // piece. The chord starts together with the sixth chord of the loop above.
    a.chord({48, 52, 55, 60}, 20.0f, 5.0f, 0.25f, 1500.0f);
    a.melody({{36, 20, 5}}, 0.45f, 0, voice::bass);
    return a.finish(path, "Finale", 0.45f, false);
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the data folder, is needed. Exit code 2 is a usage error, and 1 is a
    // failed write.
    if (argc != 2) {
        std::cerr << "usage: qm_make_sounds <data folder>\n";
        return 2;
    }
    const std::string data = argv[1];
    // The && chain stops at the first failure, so later files are not written. The effects come
    // first, so a failed effect also means no music is made.
    const bool ok = make_effects(data) && song_floating(data + "/music/floating.ogg") &&
                    song_cascade(data + "/music/cascade.ogg") && song_starfall(data + "/music/starfall.ogg") &&
                    jingle_fanfare(data + "/ogg/ode_to_joy_anfang.ogg") &&
                    jingle_celebration(data + "/ogg/ode_to_joy.ogg") && jingle_call(data + "/ogg/udssr_anfang.ogg") &&
                    jingle_anthem(data + "/music/nationalhymne_udssr.ogg");
    // The process returns 0 only if every effect and every piece of music was written.
    return ok ? 0 : 1;
}
