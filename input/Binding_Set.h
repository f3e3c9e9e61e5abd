#pragma once
// Binding_Set: one player's controls (42 InputEvent bindings: 22 game keys, 8 interface keys,
// 12 camera keys) and timings, 1,900 bytes. A player profile holds 16 of them (set i starts as
// keyboard layout i). Stored in the settings file, so the layout is fixed.

#include <cstddef>
#include <cstdint>

#include "input/InputEvent.h"

// Binding record indices.
enum Binding_Index : int {
    // game keys 0 to 21
    bind_move_left = 0,
    bind_move_right = 1,
    bind_move_fore = 2,
    bind_move_back = 3,
    bind_move_up = 4, // move/jump up
    bind_move_down = 5,
    bind_drop = 6,
    bind_instant_drop = 7, // unnamed in the key list; "instant drop" in the controls tab
    bind_rotate_right = 8,
    bind_rotate_left = 9,
    bind_rotate_y_cw = 10,
    bind_rotate_y_ccw = 11,
    bind_rotate_x_cw = 12,
    bind_rotate_x_ccw = 13,
    bind_gravity_gun = 14,
    bind_hold_piece = 15, // unnamed in the key list; "hold piece" in the controls tab
    bind_push = 16,
    bind_jump = 17,
    bind_move_far_left = 18,
    bind_move_far_right = 19,
    bind_rotate_z_180 = 20,
    bind_single_button = 21, // unnamed; the "Single Button (space)" layout binds it
    // interface keys 22 to 29
    bind_ui_left = 22,
    bind_ui_right = 23,
    bind_ui_up = 24,
    bind_ui_down = 25,
    bind_ui_enter = 26,
    bind_pause = 27,
    bind_boss_key = 28,
    bind_record_video = 29,
    // camera keys 30 to 41
    bind_camera_up = 30,
    bind_camera_down = 31,
    bind_camera_forward = 32,
    bind_camera_backward = 33,
    bind_camera_left = 34,
    bind_camera_right = 35,
    bind_camera_tilt_cw = 36,
    bind_camera_pan_cw = 37,
    bind_camera_roll_cw = 38,
    bind_camera_tilt_ccw = 39,
    bind_camera_pan_ccw = 40,
    bind_camera_roll_ccw = 41,

    binding_game_first = 0,
    binding_game_count = 22,
    binding_interface_first = 22,
    binding_interface_count = 8,
    binding_camera_first = 30,
    binding_camera_count = 12,
    binding_count = 42,
};

struct Binding_Set {
    InputEvent bindings[binding_count]; // 0: game keys, interface keys at 968, camera keys at 1320
    uint8_t layout_flag;             // 1848: set per layout by default_bindings; not read
    uint8_t joysticks_off;           // 1849: when clear the world opens the joysticks
    uint8_t reserved_1850[2];
    float auto_shift_delay;          // 1852: seconds (entered in ms, 1 to 200)
    float auto_shift_repeat;         // 1856: seconds (1 to 200 ms)
    float rotation_speed;            // 1860: degrees per second (5 to 2880)
    float movement_speed;            // 1864: cells per second (1 to 60)
    float lock_delay;                // 1868: seconds (0 to 1000 ms)
    float entry_delay;               // 1872: seconds (0 to 1000 ms)
    float line_clear_duration;       // 1876: seconds (0 to 500 ms)
    uint8_t entry_delay_cancel;      // 1880: a movement key ends the entry delay
    uint8_t auto_push;               // 1881
    uint8_t auto_jump;               // 1882
    uint8_t reserved_1883;
    int32_t push_limit;              // 1884: the game uses the smaller of this and the game profile's
    int32_t climb_limit;             // 1888: cells a blocked key-press move may climb
    uint32_t drop_behaviour;         // 1892: 0 fast drop, 1 instant drop with lock delay, 2 instant drop and lock
    float soft_drop_speed;           // 1896: cells per second of the move-down and drop keys and of
                                     //       the computer player's drops

    // Brings every loaded value into the range that the setup windows and the game allow and
    // clears the axis latches. Returns the number of values changed.
    int bring_into_range();
};

static_assert(sizeof(Binding_Set) == 1900, "Binding_Set is 1,900 bytes");
static_assert(offsetof(Binding_Set, bindings[binding_interface_first]) == 968 &&
                  offsetof(Binding_Set, bindings[binding_camera_first]) == 1320, "binding groups");
static_assert(offsetof(Binding_Set, layout_flag) == 1848 && offsetof(Binding_Set, joysticks_off) == 1849 &&
                  offsetof(Binding_Set, auto_shift_delay) == 1852 && offsetof(Binding_Set, auto_shift_repeat) == 1856 &&
                  offsetof(Binding_Set, rotation_speed) == 1860 && offsetof(Binding_Set, movement_speed) == 1864 &&
                  offsetof(Binding_Set, lock_delay) == 1868 && offsetof(Binding_Set, entry_delay) == 1872 &&
                  offsetof(Binding_Set, line_clear_duration) == 1876,
              "Binding_Set timing offsets");
static_assert(offsetof(Binding_Set, entry_delay_cancel) == 1880 && offsetof(Binding_Set, auto_push) == 1881 &&
                  offsetof(Binding_Set, auto_jump) == 1882 && offsetof(Binding_Set, push_limit) == 1884 &&
                  offsetof(Binding_Set, climb_limit) == 1888 && offsetof(Binding_Set, drop_behaviour) == 1892 &&
                  offsetof(Binding_Set, soft_drop_speed) == 1896,
              "Binding_Set option offsets");
