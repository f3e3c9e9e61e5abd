// AudioEngine's clean-up.
#include "sound/AudioEngine.h"

#include "app/base/Log.h"

void AudioEngine::cleanup()
{
    sound_on = 0;
    master_effect_volume = 1.0f;
    log_info("\nAudio cleaned.");
}
