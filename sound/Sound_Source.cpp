// One voice: start, per-step update and release.
#include "sound/Sound_Source.h"

#include "settings/Sound_Event.h"
#include "sound/AudioEngine.h"

void Sound_Source::copy_event(const Sound_Event& event)
{
    gain = event.gain;
    pitch = event.pitch;
    decay = event.decay;
    delay = event.delay;
    start_time = event.start_time;
    loops = event.loops;
    echoes = event.echoes;
    echo_decay = event.echo_decay;
    echo_delay = event.echo_delay;
    buffer = event.buffer;
}

void Sound_Source::start(uint32_t now_ms)
{
    // Milliseconds are stored as a float; the field's note gives the range this keeps exact.
    start_time = static_cast<float>(now_ms);
    // A source is made once and reused by later starts; release() sets it back to 0.
    if (source == 0) {
        alGenSources(1, &source);
        check_al_error();
    }
    // Rewinding returns the source to its initial state, which update() takes as the sign to play
    // it.
    alSourceRewind(source);
    // With a rolloff of 0, distance never lowers the gain.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // OpenAL looping stays off: update() counts the loops itself and replays a stopped source.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_PITCH, pitch);
    alSourcefv(source, AL_POSITION, position);
    alSourcefv(source, AL_VELOCITY, velocity);
    alSourcef(source, AL_GAIN, gain);
}

void Sound_Source::update()
{
    // Nothing is sent or played while the delay is still positive or the gain is zero or below.
    if (source == 0 || delay > 0.0f || gain <= 0.0f)
        return;
    alSourcefv(source, AL_POSITION, position);
    alSourcefv(source, AL_VELOCITY, velocity);
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    const ALint now = state();
    // A voice not yet started is played. A stopped one is replayed while loops remain, each replay
    // using up one loop.
    if (now == AL_INITIAL) {
        alSourcePlay(source);
    } else if (now == AL_STOPPED && loops > 0) {
        alSourcePlay(source);
        --loops;
    }
}

void Sound_Source::release()
{
    if (source != 0) {
        alSourceStop(source);
        // The name is deleted only while OpenAL still knows it as a source.
        if (alIsSource(source))
            alDeleteSources(1, &source);
    }
    source = 0;
}

ALint Sound_Source::state() const
{
    // A voice without a source reports AL_INITIAL.
    ALint value = AL_INITIAL;
    if (source != 0)
        alGetSourcei(source, AL_SOURCE_STATE, &value);
    return value;
}
