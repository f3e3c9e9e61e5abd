// The 16 default keyboard layouts of a binding set.
#include "input/Default_Bindings.h"

#include <SDL_keysym.h>

#include "input/Binding_Set.h"
#include "base/Log.h"

namespace {

// Overwrites slot index with a key-down binding of sym on device 0. A sym of 0 stores a binding
// that matches() never fires, which is how the camera up, down and roll slots stay keyless.
void key(Binding_Set& set, int index, int32_t sym)
{
    set.bindings[index] = InputEvent::from_key(sym);
}

// Stores the stick direction as the binding's axis value. matches() presses it only when an event
// on that axis lies outside the centre zone and within 8000 of this value. For example, direction
// -32767 fires at -30000 (distance 2767) but not at -20000 (distance 12767).
void axis(Binding_Set& set, int index, int32_t number, int32_t direction)
{
    set.bindings[index] = InputEvent::from_device(input_joy_axis, number, direction);
}

// Joystick button bindings carry state 1 and no value, because from_device ignores its third
// argument for this type.
void button(Binding_Set& set, int index, int32_t number)
{
    set.bindings[index] = InputEvent::from_device(input_joy_button_down, number, 0);
}

// The keys shared by the layouts "Expert" and "Wii - Remote".
void expert_layout(Binding_Set& set)
{
    // Runs from the switch after the game bindings were reset, so only the slots named here end up
    // bound.
    key(set, bind_move_left, SDLK_LEFT);
    key(set, bind_move_right, SDLK_RIGHT);
    key(set, bind_move_down, SDLK_SPACE);
    key(set, bind_drop, SDLK_UP);
    key(set, bind_instant_drop, SDLK_DOWN);
    key(set, bind_rotate_right, SDLK_x);
    key(set, bind_rotate_left, SDLK_z);
    key(set, bind_rotate_y_cw, SDLK_c);
    key(set, bind_rotate_x_cw, SDLK_v);
    key(set, bind_gravity_gun, SDLK_LCTRL);
    key(set, bind_push, SDLK_LALT);
    key(set, bind_jump, SDLK_LSHIFT);
    // Overrides the common timings set earlier in default_bindings: repeat 0.02 against 0.06,
    // rotation 1080 against 720, movement 35 against 15 and soft drop 60 against 40.
    set.drop_behaviour = 1;
    set.auto_shift_repeat = 0.02f;
    set.rotation_speed = 1080.0f;
    set.movement_speed = 35.0f;
    set.soft_drop_speed = 60.0f;
    set.auto_push = 0;
    set.auto_jump = 0;
}

// The keys shared by the two Cavelorn keyboard layouts, all but the six rotations.
void cavelorn_layout(Binding_Set& set)
{
    // Moves the four camera moves from w, s, a, d to t, g, f, h. Both Cavelorn rotation sets use
    // w, a, s and d, and a key bound twice would match both bindings on one press.
    key(set, bind_move_left, SDLK_LEFT);
    key(set, bind_move_right, SDLK_RIGHT);
    key(set, bind_move_up, SDLK_UP);
    key(set, bind_move_down, SDLK_DOWN);
    key(set, bind_drop, SDLK_SPACE);
    key(set, bind_gravity_gun, SDLK_LCTRL);
    key(set, bind_push, SDLK_LALT);
    key(set, bind_camera_forward, SDLK_t);
    key(set, bind_camera_backward, SDLK_g);
    key(set, bind_camera_left, SDLK_f);
    key(set, bind_camera_right, SDLK_h);
    set.rotation_speed = 720.0f;
    set.movement_speed = 15.0f;
    set.drop_behaviour = 0;
}

// Arguments follow slot order: right, left, y cw, y ccw, x cw, x ccw. The modern set passes e, q,
// d, a, w, s, so d and a turn about y.
void rotation_keys(Binding_Set& set, int32_t right, int32_t left, int32_t y_cw, int32_t y_ccw, int32_t x_cw,
                   int32_t x_ccw)
{
    key(set, bind_rotate_right, right);
    key(set, bind_rotate_left, left);
    key(set, bind_rotate_y_cw, y_cw);
    key(set, bind_rotate_y_ccw, y_ccw);
    key(set, bind_rotate_x_cw, x_cw);
    key(set, bind_rotate_x_ccw, x_ccw);
}

// The joystick buttons shared by the two joystick layouts.
void joystick_buttons(Binding_Set& set)
{
    // Button numbers are as SDL counts them, from 0. The far-left and far-right moves are bound in
    // no keyboard layout.
    button(set, bind_rotate_right, 1);
    button(set, bind_rotate_left, 0);
    button(set, bind_gravity_gun, 5);
    button(set, bind_move_far_left, 4);
    button(set, bind_move_far_right, 6);
}

} // namespace

void default_bindings(Binding_Set& set, int32_t layout)
{
    // The unsigned cast folds the negative check into one comparison. -1 becomes 4294967295,
    // which, like 16 and above, falls back to layout 1, Expert.
    if (static_cast<uint32_t>(layout) >= static_cast<uint32_t>(keyboard_layout_count)) {
        log_info("\nundefined keyboard profile, falling back to Expert Profile.");
        layout = 1;
    }

    // Camera keys; "no key" for up, down and the two rolls.
    key(set, bind_camera_up, 0);
    key(set, bind_camera_down, 0);
    // Layouts 8 and 9 replace these four in cavelorn_layout.
    key(set, bind_camera_forward, SDLK_w);
    key(set, bind_camera_backward, SDLK_s);
    key(set, bind_camera_left, SDLK_a);
    key(set, bind_camera_right, SDLK_d);
    key(set, bind_camera_tilt_cw, SDLK_PAGEDOWN);
    key(set, bind_camera_pan_cw, SDLK_HOME);
    key(set, bind_camera_roll_cw, 0);
    key(set, bind_camera_tilt_ccw, SDLK_PAGEUP);
    key(set, bind_camera_pan_ccw, SDLK_END);
    key(set, bind_camera_roll_ccw, 0);

    // Interface keys.
    key(set, bind_ui_left, SDLK_LEFT);
    key(set, bind_ui_right, SDLK_RIGHT);
    key(set, bind_ui_up, SDLK_UP);
    key(set, bind_ui_down, SDLK_DOWN);
    key(set, bind_ui_enter, SDLK_RETURN);
    key(set, bind_pause, SDLK_p);
    key(set, bind_boss_key, SDLK_F1);
    key(set, bind_record_video, SDLK_F12);

    // Timings and options common to every layout.
    set.lock_delay = 0.5f;
    // These are written on every call, so a set reused from an earlier layout loses that layout's
    // overrides.
    set.entry_delay = 0.35f;
    set.line_clear_duration = 0.5f;
    set.auto_shift_delay = 0.15f;
    set.auto_shift_repeat = 0.06f;
    set.soft_drop_speed = 40.0f;
    set.rotation_speed = 720.0f;
    set.movement_speed = 15.0f;
    set.drop_behaviour = 0;
    set.entry_delay_cancel = 0;
    set.auto_push = 0;
    set.auto_jump = 0;
    set.layout_flag = 0;
    set.joysticks_off = 0;
    // No layout case changes the push and climb limits.
    set.push_limit = 10;
    set.climb_limit = 4;

    // Clears every game binding before the switch. Slots a layout leaves out then match nothing,
    // because type 0 fails each branch of matches(), and no binding from an earlier call survives.
    // Layouts 6 and 11 end with all game bindings unbound.
    for (int i = binding_game_first; i < binding_game_first + binding_game_count; ++i)
        set.bindings[i] = InputEvent::unbound();

    switch (layout) {
    case 0: // Beginner
        key(set, bind_move_left, SDLK_LEFT);
        key(set, bind_move_right, SDLK_RIGHT);
        key(set, bind_move_down, SDLK_DOWN);
        key(set, bind_drop, SDLK_SPACE);
        key(set, bind_rotate_right, SDLK_UP);
        key(set, bind_gravity_gun, SDLK_LCTRL);
        key(set, bind_push, SDLK_LALT);
        key(set, bind_jump, SDLK_LSHIFT);
        // Only Beginner turns auto push and auto jump on, and it lowers the soft drop speed below
        // the common 40.
        set.auto_push = 1;
        set.auto_jump = 1;
        set.soft_drop_speed = 20.0f;
        break;
    case 1: // Expert
        expert_layout(set);
        break;
    case 2: // Wii - Remote
        expert_layout(set);
        set.joysticks_off = 1;
        break;
    case 3: // Joystick
        axis(set, bind_move_left, 0, -32767);
        axis(set, bind_move_right, 0, 32767);
        axis(set, bind_move_down, 1, 32767);
        // The negative direction of axis 1 drops here, while layout 10 binds it to moving up.
        axis(set, bind_drop, 1, -32767);
        joystick_buttons(set);
        break;
    case 4: // 2Player-P1
        // The two player layouts share no game key. Player 1 uses the arrows, right control, right
        // alt and slash; player 2 uses w, a, s, d, q, left control and left shift.
        key(set, bind_move_left, SDLK_LEFT);
        key(set, bind_move_right, SDLK_RIGHT);
        key(set, bind_move_down, SDLK_DOWN);
        key(set, bind_drop, SDLK_RCTRL);
        key(set, bind_rotate_right, SDLK_UP);
        key(set, bind_gravity_gun, SDLK_SLASH);
        key(set, bind_push, SDLK_RALT);
        set.drop_behaviour = 1;
        break;
    case 5: // 2Player-P2
        key(set, bind_move_left, SDLK_a);
        key(set, bind_move_right, SDLK_d);
        key(set, bind_move_down, SDLK_s);
        key(set, bind_drop, SDLK_LCTRL);
        key(set, bind_rotate_right, SDLK_w);
        key(set, bind_gravity_gun, SDLK_q);
        key(set, bind_push, SDLK_LSHIFT);
        set.drop_behaviour = 1;
        break;
    case 7: // Single Button (space)
        key(set, bind_single_button, SDLK_SPACE);
        // Layouts 7 and 12 to 15 set layout_flag to 1, and the custom ones bind no game slot at
        // all.
        set.layout_flag = 1;
        break;
    case 8: // Cavelorn modern
        cavelorn_layout(set);
        rotation_keys(set, SDLK_e, SDLK_q, SDLK_d, SDLK_a, SDLK_w, SDLK_s);
        break;
    case 9: // Cavelorn classic
        cavelorn_layout(set);
        rotation_keys(set, SDLK_e, SDLK_d, SDLK_s, SDLK_w, SDLK_a, SDLK_q);
        break;
    case 10: // Cavelorn with Joystick
        axis(set, bind_move_left, 0, -32767);
        axis(set, bind_move_right, 0, 32767);
        axis(set, bind_move_up, 1, -32767);
        axis(set, bind_move_down, 1, 32767);
        joystick_buttons(set);
        break;
    case 12: // custom 1 to 4
    case 13:
    case 14:
    case 15:
        set.layout_flag = 1;
        break;
    default: // 6 Highspeed direct-jump, 11 Cavelorn Wii-Remote: nothing bound
        break;
    }
}
