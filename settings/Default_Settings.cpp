// The four performance presets of a player profile.
#include "settings/Default_Settings.h"

#include "base/Log.h"
#include "settings/Player_Profile.h"

void apply_performance_preset(Player_Profile& p, int32_t preset)
{
    p.performance_preset = preset;
    // The unsigned cast makes a negative preset huge, so one test rejects both -1 and 4.
    if (static_cast<uint32_t>(preset) > 3) {
        log_error("\nwrong init-mode.");
        p.block_style = 3;
        return;
    }
    // Only preset 0 changes music, screen size and well walls; presets 1 to 3 keep what the
    // profile had and turn on the second preview.
    const bool slow = preset == 0;
    if (slow) {
        p.music_volume = 0.0f;
        p.screen_width = 640;
        p.screen_height = 480;
        p.draw_well_walls = 0;
    } else {
        p.draw_second_preview = 1;
    }
    p.mipmaps = slow ? 0 : 1;
    p.unread_95753 = preset >= 2 ? 1 : 0;
    p.unread_95860 = slow ? 0 : 1;
    p.back_face_culling = 1;
    p.motion_blur = 0;
    p.billboards = slow ? 0 : 1;
    // Preset 0 gives 10, preset 1 gives 20, presets 2 and 3 give 30.
    p.effect_detail = slow ? 10 : preset == 1 ? 20 : 30;
    p.textures = slow ? 0 : 1;
    p.draw_billboards = slow ? 0 : 1;
    p.draw_previews = 1;
    p.unread_95728 = slow ? 0 : 2;
    p.unread_95715 = 1;
    p.skybox = slow ? 0 : 1;
    p.block_style = 3;
    // Presets 0 to 2 leave reflection and antialiasing untouched, so going down from preset 3
    // keeps both at 2.
    if (preset == 3) {
        p.reflection_mode = 2;
        p.antialiasing = 2;
    }
}

void preset_medium(Player_Profile& profile)
{
    apply_performance_preset(profile, 1);
}

void preset_fast(Player_Profile& profile)
{
    apply_performance_preset(profile, 2);
}

void preset_high_end(Player_Profile& profile)
{
    apply_performance_preset(profile, 3);
}
