// Player profile defaults, range checks of loaded profiles and the creation stamp.
#include "settings/Player_Profile.h"

#include <cstring>
#include <memory>

#include "settings/Default_Settings.h"
#include "input/Default_Bindings.h"
#include "base/Log.h"
#include "settings/Option_Tables.h"
#include "base/Shared_Helpers.h"
#include "base/Value_Ranges.h"
#include "base/Version.h"
#include "platform/Calendar.h"
#include "platform/System.h"

namespace {

// Writes the four components in order r, g, b, a; the array-reference parameter only accepts
// arrays of exactly four floats, like the light and material fields below.
void set_rgba(float (&target)[4], float r, float g, float b, float a)
{
    target[0] = r;
    target[1] = g;
    target[2] = b;
    target[3] = a;
}

} // namespace

void Profile_Colors::set_defaults()
{
    // One row per colour entry with the same shape as rgba, [13][4] floats, so the memcpy below
    // fills the whole 208-byte table in one step.
    static const float defaults[profile_color_count][4] = {
        {0.0f, 0.0f, 0.0f, 1.0f},                      // 0 no piece
        {1.0f, 0.0f, 0.0f, 1.0f},                      // 1 Z
        {0.0f, 1.0f, 0.0f, 1.0f},                      // 2 S
        {0.0f, 0.0f, 1.0f, 1.0f},                      // 3 J
        {1.0f, 1.0f, 0.0f, 1.0f},                      // 4 O
        {0.0f, 1.0f, 1.0f, 1.0f},                      // 5 I
        {0.5f, 0.0f, 0.5f, 1.0f},                      // 6 T
        {1.0f, 0.5f, 0.0f, 1.0f},                      // 7 L
        {1.0f, 1.0f, 1.0f, 1.0f},                      // 8 border
        {0.8039216f, 0.49803922f, 0.19607843f, 1.0f},  // 9
        {0.7529412f, 0.7529412f, 0.7529412f, 1.0f},    // 10 4x4 square
        {0.83137256f, 0.6862745f, 0.21568628f, 1.0f},  // 11 4x8 square
        {1.0f, 0.75686276f, 0.14509805f, 1.0f},        // 12 8x8 square
    };
    std::memcpy(rgba, defaults, sizeof rgba);
}

Player_Profile::Player_Profile()
{
    // Every byte, reserved and run-time ones included, starts at zero, so that two default
    // profiles are the same bytes however they were made.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // Runs after the memset, so any byte that set_defaults does not write, such as the reserved
    // padding, stays zero.
    set_defaults();
}

// Also called by set_defaults_keeping_machine_settings on a used profile, where the reserved bytes
// keep whatever they already held.
void Player_Profile::set_defaults()
{
    online.version = static_cast<uint32_t>(quillmarn_version);
    current_binding_set_index = 1;
    ghost_piece = 1;
    rotation_system = 1;
    for (int i = 0; i < binding_set_count; ++i)
        default_bindings(binding_sets[i], i);
    second_binding_set_index = 8;
    // Zero in every row means each of the three players falls back to default_multi_player_layout
    // until a choice is stored.
    std::memset(multi_player_layouts, 0, sizeof multi_player_layouts);

    set_text_field(online.country, "EA");
    set_text_field(online.name, "");
    set_text_field(online.email, "@");
    set_text_field(online.picture_link, "http://");
    set_text_field(online.website, "http://");
    set_text_field(online.greetings, "");
    set_text_field(online.password_md5, "");
    // The five creation-date entries and the seconds stay 0 until stamp_profile_creation fills
    // them.
    for (int i = 0; i < 5; ++i)
        online.creation_date[i] = 0;
    online.creation_seconds = 0;
    online.creation_clock = 0;
    online.volume_serial = 0;
    online.avatar_jpeg_size = 0;
    online.avatar_present = 0;
    std::memset(online.avatar, 0, sizeof online.avatar);

    colors.set_defaults();
    unread_50944 = 0.08f;
    sleep_ms = 5.0f;
    show_console = 0;
    performance_preset = 1;

    set_rgba(light0_ambient, 0.1f, 0.1f, 0.1f, 1.0f);
    set_rgba(light0_specular, 0.4f, 0.4f, 0.4f, 1.0f);
    set_rgba(light0_diffuse, 1.0f, 1.0f, 1.0f, 0.0f);
    set_rgba(material_ambient, 0.4f, 0.4f, 0.4f, 1.0f);
    set_rgba(material_specular, 1.0f, 1.0f, 1.0f, 1.0f);
    set_rgba(material_diffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    material_shininess = 20.0f;
    gravity = 9.81f;

    music_volume = 1.0f;
    effects_volume = 0.5f;
    set_text_field(music_archive, "music.pak");
    set_text_field(playlist, "");
    set_text_field(sound_device, "default");
    preview_sound = 1;
    preview_voice = 0;
    unread_83258 = 1;
    // Sound event i takes entry i of the media table's sound effects, so both tables must list the
    // events in the same order.
    const Media_File_Tables& media = media_file_tables();
    for (int i = 0; i < sound_event_count; ++i)
        sounds[i].set_defaults(media.sound_effects[i]);

    draw_billboards = 1;
    full_screen = 0;
    antialiasing = 0;
    effect_detail = 20;
    guide_lines = 2;
    smooth_movement = 1;
    draw_previews = 1;
    draw_second_preview = 1;
    draw_well_walls = 1;
    skybox = 1;
    block_style = 3;
    unread_95728 = 2;
    textures = 1;
    active_piece_border = 1;
    bevel = 0.15f;
    sphere_detail = 20;
    screen_width = 0;
    screen_height = 0;
    mipmaps = 1;
    unread_95753 = 0;
    reflection_mode = 0;
    back_face_culling = 1;
    motion_blur = 0;
    billboards = 1;

    // Each game profile gets its own mode index, the same index bring_into_range passes when it
    // checks that profile.
    for (int i = 0; i < game_mode_count; ++i)
        game_profiles[i].set_defaults(i);
    current_game_profile_index = 0;
    player_count = 1;

    grab_mouse = 0;
    std::memset(auto_repeat, 0, sizeof auto_repeat);
    players_times_ten = 1;
    unread_82584[0] = unread_82584[1] = 1;
    unread_82592 = 1;
    unread_82596 = 15.0f;
    unread_82600 = 0.0f;
    unread_82732 = 1024;
    gravity_gun_rotation = 1;
    unread_82737[0] = unread_82737[1] = unread_82737[2] = 1;
    unread_95715 = 1;
    unread_95724 = 1;
    unread_95860 = 1;
}

// Texts are terminated first, so later reads stay inside their arrays. Value_Ranges counts its own
// corrections, and the counts that sub-objects return are added to that total.
int Player_Profile::bring_into_range()
{
    Value_Ranges r;
    r.terminate(online.country);
    r.terminate(online.name);
    r.terminate(online.email);
    r.terminate(online.picture_link);
    r.terminate(online.website);
    r.terminate(online.greetings);
    r.terminate(online.password_md5);
    r.terminate(sound_device);
    r.terminate(music_archive);
    r.terminate(playlist);

    r.clamp(sleep_ms, 0.0f, 60.0f, 5.0f);
    r.index(performance_preset, 4, 1);
    for (auto& color : colors.rgba)
        for (float& component : color)
            r.clamp(component, 0.0f, 1.0f, 1.0f);

    int changes = 0;
    for (int i = 0; i < game_mode_count; ++i)
        changes += game_profiles[i].bring_into_range(i);
    r.index(current_game_profile_index, game_mode_count, 0);
    // Three players at most, the number of rows in multi_player_layouts.
    r.clamp(player_count, 1, 3);

    for (Binding_Set& set : binding_sets)
        changes += set.bring_into_range();
    r.index(current_binding_set_index, binding_set_count, 1);
    r.index(second_binding_set_index, binding_set_count, 8);
    // A row holds a binding-set index plus 1, or 0 for its default.
    for (uint8_t& row : multi_player_layouts)
        r.index(row, static_cast<uint8_t>(binding_set_count + 1), uint8_t{0});
    // The fallbacks given here match the defaults in set_defaults, for example rotation_system 1
    // and the second binding set 8.
    r.index(rotation_system, 2u, 1u);
    // The auto-repeat slots are run-time state, so any value loaded from the file is replaced by
    // 0.
    for (Auto_Repeat_Slot& slot : auto_repeat) {
        r.set(slot.interval, 0.0f);
        r.set(slot.timer, 0.0f);
    }

    r.clamp(music_volume, 0.0f, 1.0f, 1.0f);
    r.clamp(effects_volume, 0.0f, 1.0f, 0.5f);
    for (Sound_Event& sound : sounds)
        changes += sound.bring_into_range();

    r.clamp(antialiasing, 0, 16);
    r.index(guide_lines, 3, 2);
    r.clamp(bevel, 0.0f, 1.0f, 0.15f);
    // A size the window cannot open would end every start; 0 lets the window choose.
    if (screen_width < 0 || screen_width > max_screen_side)
        r.set(screen_width, 0);
    if (screen_height < 0 || screen_height > max_screen_side)
        r.set(screen_height, 0);
    return changes + r.changes();
}

// Examples: a width of 200 on a 1920 desktop becomes 320 and the call returns true; 2560 becomes
// 1920; with a 300-wide desktop, 200 first rises to 320 and then falls to 300. A side of 0 passes
// both tests unchanged. A desktop size of 0 or less sets no upper bound.
bool keep_window_size_within(int32_t& width, int32_t& height, int32_t desktop_width, int32_t desktop_height)
{
    const auto within = [](int32_t& side, int32_t least, int32_t desktop) {
        const int32_t asked = side;
        if (side != 0 && side < least)
            side = least;
        // A desktop smaller than the least size wins: the window stays on it.
        if (desktop > 0 && side > desktop)
            side = desktop;
        return side != asked;
    };
    // Both sides are computed before the ||, so the height is still adjusted when the width
    // already changed.
    const bool width_changed = within(width, min_window_width, desktop_width);
    const bool height_changed = within(height, min_window_height, desktop_height);
    return width_changed || height_changed;
}

// The start is converted from local time, so the result counts from local midnight. Each of the
// two failures logs a line and returns 0. A clock set before the start point gives a negative
// result.
double seconds_since_2008(const platform::Clocks& clocks)
{
    int64_t now = 0;
    if (!clocks.wall_seconds(now)) {
        log_info("Cannot get current time\n");
        return 0.0;
    }
    int64_t start = 0;
    if (!platform::local_date_to_seconds({2008, 1, 1, 0, 0, 0}, start)) {
        log_info("Cannot convert time\n");
        return 0.0;
    }
    return static_cast<double>(now - start);
}

// The copy is kept on the heap because the profile is 95,868 bytes. It holds the old values while
// set_defaults overwrites everything, and then only the machine fields are copied back.
void Player_Profile::set_defaults_keeping_machine_settings()
{
    const auto kept = std::make_unique<Player_Profile>(*this);
    set_defaults();
    copy_machine_settings(*kept, *this);
}

// The sound device is copied as all 128 bytes, terminator included, so no bounded string copy is
// needed.
void copy_machine_settings(const Player_Profile& from, Player_Profile& to)
{
    to.show_console = from.show_console;
    to.sleep_ms = from.sleep_ms;
    to.performance_preset = from.performance_preset;
    to.full_screen = from.full_screen;
    to.antialiasing = from.antialiasing;
    to.screen_width = from.screen_width;
    to.screen_height = from.screen_height;
    std::memcpy(to.sound_device, from.sound_device, sizeof to.sound_device);
}

void stamp_profile_creation(Player_Profile& profile, const platform::Clocks& clocks)
{
    profile.online.creation_clock = clocks.ms();
    const double seconds = seconds_since_2008(clocks);
    // The value is truncated to a whole number through int64_t before being narrowed to the 32-bit
    // field. When the time cannot be read, the field stays 0, which means not stamped.
    profile.online.creation_seconds = static_cast<uint32_t>(static_cast<int64_t>(seconds));
    log_info("\nprofile created " + to_string(static_cast<int>(profile.online.creation_seconds)) +
             " Seconds since start of epoch 01/01/2008.");
    profile.online.volume_serial = platform::volume_serial();

    int64_t now = 0;
    platform::Local_Date date{};
    // The wall clock is read again here, so the minute can differ slightly from the seconds stamp
    // above. When either call fails, the date keeps its earlier values, which are zeros after
    // set_defaults.
    if (clocks.wall_seconds(now) && platform::local_date(now, date)) {
        profile.online.creation_date[0] = date.year;
        profile.online.creation_date[1] = date.month;
        profile.online.creation_date[2] = date.day;
        profile.online.creation_date[3] = date.hour;
        profile.online.creation_date[4] = date.minute;
    }
}
