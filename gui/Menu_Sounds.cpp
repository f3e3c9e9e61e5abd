// The menus' sounds through the sound engine: the one place the menus call it.
#include "gui/Menu_Sounds.h"

#include "settings/Profiles_And_Settings.h"
#include "sound/AudioEngine.h"

void Profile_Menu_Sounds::play(int entry)
{
    if (entry < 0 || entry >= sound_event_count)
        return;
    audio.play_sound(settings.current_profile().sounds[entry]);
}
