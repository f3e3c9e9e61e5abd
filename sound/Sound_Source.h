#pragma once
// Sound_Source: one of the engine's 32 voices. It copies a sound event when it starts, waits out
// the event's delay, fades by its decay and restarts for its loops, once per logic step.

#include <cstdint>

#include <AL/al.h>

struct Sound_Event;

struct Sound_Source {
    // Copied from the sound event when the voice starts.
    float gain = 1.0f;
    float pitch = 1.0f;
    float decay = 0.0f;      // gain lost per second once the delay is over
    float delay = 0.0f;      // seconds still to wait before the voice sounds
    float start_time = 0.0f; // clock milliseconds at the last start; f32 keeps 1 ms steps for 4.6 hours
    int32_t loops = 0;       // restarts left
    int32_t echoes = 0;
    float echo_decay = 0.0f;
    float echo_delay = 0.0f;
    uint32_t buffer = 0;
    // The voice's own.
    ALuint source = 0; // 0 until first used
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};

    // Takes the event's playing fields (gain to echo delay, and the buffer).
    void copy_event(const Sound_Event& event);
    // Makes the source ready with this voice's buffer, pitch and gain at the time now_ms (clock
    // milliseconds); update() plays it once the delay is over.
    void start(uint32_t now_ms);
    // Plays a waiting voice once its delay is over and restarts it for its loops.
    void update();
    // Stops and deletes the source.
    void release();
    // The source's state (AL_INITIAL when it has none).
    ALint state() const;
};
