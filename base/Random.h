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
