// Range checks of a loaded binding set.
#include "input/Binding_Set.h"

#include "base/Value_Ranges.h"

int Binding_Set::bring_into_range()
{
    Value_Ranges r;
    // The latch only means something while a stick is held in a running game.
    for (InputEvent& binding : bindings)
        r.set(binding.latch, uint8_t{0});
    // The setup sliders' ranges, in seconds where the sliders show milliseconds; a NaN takes
    // the common default of the layouts.
    r.clamp(auto_shift_delay, 0.001f, 0.2f, 0.15f);
    r.clamp(auto_shift_repeat, 0.001f, 0.2f, 0.06f);
    r.clamp(rotation_speed, 5.0f, 2880.0f, 720.0f);
    r.clamp(movement_speed, 1.0f, 60.0f, 15.0f);
    r.clamp(lock_delay, 0.0f, 1.0f, 0.5f);
    r.clamp(entry_delay, 0.0f, 1.0f, 0.35f);
    r.clamp(line_clear_duration, 0.0f, 0.5f, 0.5f);
    r.index(drop_behaviour, 3u, 0u);
    // Each climb plays the next of the four jump sounds.
    r.clamp(climb_limit, 0, 4);
    if (!(std::isfinite(soft_drop_speed) && soft_drop_speed >= 0.0f))
        r.set(soft_drop_speed, 40.0f);
    return r.changes();
}
