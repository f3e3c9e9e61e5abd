#pragma once
// The random generator of the program: a fixed linear congruential generator with results
// 0..32767, so that a game drawn from a seed is the same on every machine and C library. There is
// no process-wide instance: the game driver owns the game's generator (reseeded with each game's
// seed) and the sound engine the one of the music and jingle choices, so that those never shift
// a game's draws.

#include <cstdint>

constexpr int random_max = 32767;

class Random_Generator {
public:
    explicit Random_Generator(uint32_t seed = 1) : state_(seed) {}

    void seed(uint32_t seed) { state_ = seed; }
    // Next value in 0..random_max.
    int next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    // next() / 32767.0: a draw in [0, 1].
    double unit() { return next() / static_cast<double>(random_max); }
    uint32_t state() const { return state_; }

private:
    uint32_t state_;
};

// A seed that differs widely for readings that differ little (a clock read at two starts a few
// seconds apart): the generator's first draw moves only about 3 of 32,767 per unit of seed, so
// a raw clock reading would open with the same draw for many minutes. Every bit of the reading
// reaches every bit of the seed (the mixing of the SplitMix64 generator).
inline uint32_t mixed_seed(uint64_t reading)
{
    uint64_t z = reading + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

