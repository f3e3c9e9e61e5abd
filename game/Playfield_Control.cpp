// Player control: the press and release handlers, the rotation action, the per-step update of a
// player's piece (auto push, gravity gun, lock timer, auto-repeat) and the held inputs at spawn.
//
// Sections: matching and helpers; press and release; rotation; the per-step update and spawn.
#include "game/Playfield_Control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Shared_Helpers.h"
#include "game/Billboard_Particle.h"
#include "game/Game_Events.h"
#include "game/Logic_Step.h"
#include "game/Piece.h"
#include "game/Playfield.h"
#include "input/InputEvent.h"

// ---------------------------------------------------------------------------------------------
// Matching and helpers

namespace {

// Matches the event against one game binding with the player's own latch, so that two players
// (or two users of one set) never take each other's axis crossings.
bool binding_hit(const Binding_Set& set, Player_Control& control, int index, const InputEvent& event)
{
    InputEvent binding = set.bindings[index];
    binding.latch = control.latches[index];
    const bool hit = binding.matches(event);
    control.latches[index] = binding.latch;
    return hit;
}

// Keys and mouse buttons can be held; joystick bindings never count as held (their state is not
// kept by the device layer either).
bool holdable(const InputEvent& binding)
{
    return binding.type == input_key_down || binding.type == input_key_up ||
           binding.type == input_mouse_button_down || binding.type == input_mouse_button_up;
}

// The push depth of a held push key or of auto push.
uint32_t push_limit(const Playfield& field, const Binding_Set& set)
{
    const int32_t limit = std::min(set.push_limit, field.game_profile.push_limit);
    return limit > 0 ? static_cast<uint32_t>(limit) : 0u;
}

void start_slot(Player_Control& control, int slot, const Binding_Set& set, float timer)
{
    control.slots[slot].interval = set.auto_shift_repeat;
    control.slots[slot].timer = timer;
}

// The move test repeated while it succeeds: the piece slides to the wall (far left and far
// right), then the blocked sound. A wall is never further than the well is wide.
void slide(Playfield& field, Piece& piece, float dx)
{
    const int bound = field.grid.width + piece_max_cubes;
    for (int i = 0; i < bound && piece.test_move(dx, 0.0f, 0.0f, field, true, 0); ++i) {
    }
    field.events().play_sound(sound_blocked);
}

// The sounds of a player's turn: the rotate sound (its echoed copy for a half turn), then the
// entry sound while the piece still waits to enter.
void play_turn_sounds(Playfield& field, const Piece& piece, bool half_turn)
{
    Sound_Request rotate(sound_rotate);
    if (half_turn)
        rotate.echoes = 1;
    field.events().play_sound(rotate);
    if (piece.entry_timer > 0.0f)
        field.events().play_sound(sound_initial_rotation);
}

// The game profile of the letter mode, the end mark of its message and the music of its end.
constexpr int32_t letter_mode_index = 9;
const char* const letter_end_mark = "~";
const char* const letter_end_music = "data/music/nationalhymne_udssr.ogg";

// Moves of the four repeating slots, in slot order.
constexpr float slot_dx[4] = {-1.0f, 1.0f, 0.0f, 0.0f};
constexpr float slot_dz[4] = {0.0f, 0.0f, 1.0f, -1.0f};

} // namespace

Player_Control& Playfield::control(uint32_t owner)
{
    return controls[owner < static_cast<uint32_t>(max_players) ? owner : 0u];
}

float Playfield::player_lock_delay(uint32_t owner) const
{
    return std::min(lock_delay_cap, binding_set(owner).lock_delay);
}

bool is_release_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
    case SDL_JOYBUTTONUP:
        return true;
    case SDL_JOYAXISMOTION:
        return event.jaxis.value > -axis_press_threshold && event.jaxis.value < axis_press_threshold;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Press and release

void on_key_press(Playfield& field, const SDL_Event& sdl_event, Piece& piece)
{
    const InputEvent event = InputEvent::from_sdl_event(sdl_event);
    const Binding_Set& set = field.binding_set(piece.owner);
    Player_Control& control = field.control(piece.owner);

    // Every binding the press looks at, matched once in the order of the actions below.
    static constexpr int tested[] = {bind_single_button, bind_gravity_gun, bind_push, bind_move_left,
                                     bind_move_right, bind_move_fore, bind_move_back, bind_move_far_right,
                                     bind_move_far_left, bind_move_up, bind_jump, bind_move_down,
                                     bind_rotate_x_ccw, bind_rotate_x_cw, bind_rotate_y_ccw, bind_rotate_y_cw,
                                     bind_rotate_left, bind_rotate_right, bind_rotate_z_180, bind_drop,
                                     bind_instant_drop};
    bool hit[binding_game_count] = {};
    for (int i : tested) {
        hit[i] = binding_hit(set, control, i, event);
        if (hit[i] && holdable(set.bindings[i]))
            control.held[i] = 1;
    }

    const int climbs = set.climb_limit;
    bool moved = false;
    auto move = [&](float dx, float dy, float dz) {
        const bool ok = piece.attempt_move(field, dx, dy, dz, climbs);
        moved = moved || ok;
        return ok;
    };

    if (hit[bind_single_button]) {
        // One key for everything: during the entry delay it turns the piece (and holds it a
        // second longer); a second without a press drops it; otherwise it steps right and wraps
        // round to the left wall.
        if (piece.entry_timer > 0.0f) {
            rotate_piece(field, piece, +1, 2);
            piece.entry_timer = 1.0f;
        } else if (piece.previous_lock_timer <= 0.0f) {
            piece.hard_drop(field, true);
        } else {
            bool ok = piece.attempt_move(field, 1.0f, 0.0f, 0.0f, climbs);
            if (!ok) {
                const Vec3 wrapped(-piece.box_min.x, piece.position.y, piece.position.z);
                if (piece.can_move_to_vec(wrapped, field)) {
                    piece.move_to(wrapped, field);
                    piece.display_position = piece.position;
                    ok = true;
                }
            }
            if (ok) {
                piece.previous_lock_timer = 1.0f;
                moved = true;
            }
        }
    }
    if (hit[bind_gravity_gun])
        piece.carry = 1;
    if (hit[bind_push])
        piece.push_depth = push_limit(field, set);
    // Left and right move at once (unless the piece still waits to enter) and start repeating
    // after the auto-shift delay; fore, back and up start their slot only when the first move
    // succeeds. Each stops the opposite direction.
    const bool may_enter = piece.entry_timer <= 0.0f || set.entry_delay_cancel;
    const struct {
        int binding;
        int slot;
        int opposite;
        Vec3 step;
    } sideways[] = {
        {bind_move_left, repeat_left, repeat_right, {-1.0f, 0.0f, 0.0f}},
        {bind_move_right, repeat_right, repeat_left, {1.0f, 0.0f, 0.0f}},
    }, starting[] = {
        {bind_move_fore, repeat_fore, repeat_back, {0.0f, 0.0f, 1.0f}},
        {bind_move_back, repeat_back, repeat_fore, {0.0f, 0.0f, -1.0f}},
    };
    for (const auto& m : sideways) {
        if (!hit[m.binding])
            continue;
        control.stop_slot(m.opposite);
        if (!control.slot_running(m.slot)) {
            start_slot(control, m.slot, set, set.auto_shift_delay);
            if (may_enter)
                move(m.step.x, m.step.y, m.step.z);
        }
    }
    for (const auto& m : starting) {
        if (!hit[m.binding])
            continue;
        control.stop_slot(m.opposite);
        if (!control.slot_running(m.slot) && move(m.step.x, m.step.y, m.step.z))
            start_slot(control, m.slot, set, set.auto_shift_delay);
    }
    if (hit[bind_move_far_right])
        slide(field, piece, 1.0f);
    if (hit[bind_move_far_left])
        slide(field, piece, -1.0f);
    if (hit[bind_move_up]) {
        control.stop_slot(repeat_down);
        if (!control.slot_running(repeat_up) && move(0.0f, 1.0f, 0.0f))
            start_slot(control, repeat_up, set, set.auto_shift_delay);
    }
    if (hit[bind_jump])
        piece.may_climb = 1;
    if (hit[bind_move_down]) {
        if (field.game_profile.overall_style == style_3d) {
            control.stop_slot(repeat_up);
            if (!control.slot_running(repeat_down) && move(0.0f, -1.0f, 0.0f))
                start_slot(control, repeat_down, set, set.auto_shift_delay);
        } else {
            // The soft drop; a piece already lying on something locks at once.
            piece.drop_velocity = -set.soft_drop_speed;
            if (piece.landed)
                piece.stop();
        }
    }
    if (moved) {
        // Moving a piece ends its entry delay.
        piece.entry_timer = 0.0f;
        field.events().play_sound(sound_move);
    }

    const struct {
        int binding;
        int direction;
        int axis;
    } turns[] = {
        {bind_rotate_x_ccw, +1, 0}, {bind_rotate_x_cw, -1, 0}, {bind_rotate_y_ccw, +1, 1},
        {bind_rotate_y_cw, -1, 1},  {bind_rotate_left, +1, 2}, {bind_rotate_right, -1, 2},
    };
    for (const auto& t : turns)
        if (hit[t.binding])
            rotate_piece(field, piece, t.direction, t.axis);
    if (hit[bind_rotate_z_180]) {
        rotate_piece(field, piece, -1, 2);
        rotate_piece(field, piece, -1, 2);
    }

    if (hit[bind_drop]) {
        switch (set.drop_behaviour) {
        case 0: // fast drop
            piece.drop_velocity = -set.soft_drop_speed;
            break;
        case 1: // instant drop, then the lock delay; a piece already down locks
            if (!piece.landed)
                piece.hard_drop(field, true);
            else
                piece.stop();
            break;
        case 2: // instant drop and lock
            piece.hard_drop(field, true);
            piece.stop();
            break;
        default:
            piece.hard_drop(field, true);
            break;
        }
    }
    if (hit[bind_instant_drop]) {
        piece.hard_drop(field, true);
        piece.stop();
    }
}

void on_key_release(Playfield& field, const SDL_Event& sdl_event, Piece& piece)
{
    const InputEvent event = InputEvent::from_sdl_event(sdl_event);
    const Binding_Set& set = field.binding_set(piece.owner);
    Player_Control& control = field.control(piece.owner);

    // The bindings the release acts on first, then every other game binding once, so that each
    // axis binding drops its latch.
    static constexpr int tested[binding_game_count] = {
        bind_gravity_gun,   bind_push,         bind_move_left,    bind_move_right,   bind_move_fore,
        bind_move_back,     bind_move_up,      bind_move_down,    bind_jump,         bind_drop,
        bind_instant_drop,  bind_rotate_right, bind_rotate_left,  bind_rotate_y_cw,  bind_rotate_y_ccw,
        bind_rotate_x_cw,   bind_rotate_x_ccw, bind_hold_piece,   bind_move_far_left, bind_move_far_right,
        bind_rotate_z_180,  bind_single_button};
    bool hit[binding_game_count] = {};
    for (int i : tested) {
        hit[i] = binding_hit(set, control, i, event);
        if (hit[i])
            control.held[i] = 0;
    }

    if (hit[bind_gravity_gun])
        piece.carry = 0;
    if (hit[bind_push] && !set.auto_push)
        piece.push_depth = 0;
    static constexpr int slot_of_binding[] = {repeat_left, repeat_right, repeat_fore, repeat_back, repeat_up};
    for (int b = bind_move_left; b <= bind_move_up; ++b)
        if (hit[b])
            control.stop_slot(slot_of_binding[b]);
    if (hit[bind_move_down]) {
        if (field.game_profile.overall_style == style_3d)
            control.stop_slot(repeat_down);
        else
            piece.drop_velocity = 0.0f; // the soft drop ends
    }
    if (hit[bind_jump])
        piece.may_climb = 0;
}

void dispatch_player_event(Playfield& field, const SDL_Event& event, Piece& piece)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
        on_key_press(field, event, piece);
        break;
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
    case SDL_JOYBUTTONUP:
        on_key_release(field, event, piece);
        break;
    case SDL_JOYAXISMOTION:
        if (is_release_event(event)) {
            on_key_release(field, event, piece);
            field.axis_held = 0;
        } else {
            on_key_press(field, event, piece);
            field.axis_held = 1;
        }
        break;
    default:
        break;
    }
}

void Player_Control_Input::dispatch_player_event(Playfield& field, uint32_t player, const SDL_Event& event)
{
    if (player < field.player_pieces.size())
        ::dispatch_player_event(field, event, field.player_pieces[player]);
}

// ---------------------------------------------------------------------------------------------
// Rotation

void rotate_piece(Playfield& field, Piece& piece, int direction, int axis)
{
    // Kicks go the other way first while the piece is being moved left.
    const float a = field.control(piece.owner).slot_running(repeat_left) ? -1.0f : 1.0f;
    const float b = 1.0f;
    const float c = 1.0f;
    const bool half_turn_allowed = field.game_profile.overall_style != style_3d && (axis == 0 || axis == 1);
    const float quarter = static_cast<float>(direction) * 90.0f;
    const float half = static_cast<float>(direction) * 180.0f;

    if (Piece_Base* held = field.find_piece_below_footprint(piece)) {
        // The gravity gun turns the piece it holds instead.
        Rotation_Result first;
        held->rotate_with_kicks(field, axis, quarter, 1.0f, 1.0f, 1.0f, first);
        bool sounded = false;
        if (!first.success && half_turn_allowed) {
            Rotation_Result second;
            held->rotate_with_kicks(field, axis, half, a, b, c, second);
            if (second.success) {
                piece.bump_sound = 0;
                Sound_Request echoed(sound_rotate);
                echoed.echoes = 1;
                field.events().play_sound(echoed);
                sounded = true;
            }
        } else if (field.gun_turn_sound) {
            piece.bump_sound = 0;
            field.events().play_sound(sound_rotate);
            sounded = true;
        }
        if (sounded && piece.entry_timer > 0.0f)
            field.events().play_sound(sound_initial_rotation);
        return;
    }

    // A piece whose lock resets have run out no longer turns at all.
    Rotation_Result result;
    if (piece.countdown_counter > 0) {
        piece.rotate_with_kicks(field, axis, quarter, a, b, c, result);
        if (!result.success && half_turn_allowed) {
            piece.rotate_with_kicks(field, axis, half, a, b, c, result);
            if (result.success)
                play_turn_sounds(field, piece, true);
        } else {
            play_turn_sounds(field, piece, false);
        }
    }

    // A turn that kicked the piece along the up axis resets its lock timer, each time shorter,
    // at most 20 times.
    if (std::fabs(result.offset.dot(field.up_axis())) > 0.0f && piece.landed && piece.countdown_counter > 0) {
        piece.lock_sound = 1;
        piece.lock_timer = static_cast<float>(piece.countdown_counter) * field.player_lock_delay(piece.owner) / 20.0f;
        const Well_Grid& g = field.grid;
        const Vec3 above(piece.position.x + 0.5f - static_cast<float>(g.width) * 0.5f,
                         piece.position.y + piece.box_max.y + 1.0f - static_cast<float>(g.height) * 0.5f,
                         piece.position.z + 0.5f - static_cast<float>(g.depth) * 0.5f);
        const int32_t ms = static_cast<int32_t>(std::trunc(piece.lock_timer * 1000.0f));
        field.events().show_popup(to_string(ms), Vec3(0.0f, 50.0f, 0.0f), &above, piece.lock_timer * 2.0f);
        --piece.countdown_counter;
    }
}

// ---------------------------------------------------------------------------------------------
// The per-step update and spawn

void Playfield::update_player_piece(uint32_t player)
{
    if (player >= player_pieces.size())
        return;
    Piece& piece = player_pieces[player];
    const Binding_Set& set = binding_set(piece.owner);
    Player_Control& c = control(piece.owner);

    if (set.auto_push)
        piece.push_depth = push_limit(*this, set);

    if (Piece_Base* held = find_piece_below_footprint(piece)) {
        spawn_gun_beam(effects, piece, *held, billboards != 0, random_);
        held->landed = 0;
        const float largest = std::max({held->box_min.x, held->box_min.y, held->box_min.z, held->box_max.x,
                                        held->box_max.y, held->box_max.z});
        const float m = std::trunc(largest);
        const float gap = (std::floor(piece.position.y) + piece.box_min.y) -
                          (std::floor(held->position.y) + held->box_max.y) - 2.0f;
        if (gap <= m) {
            // Up against the carrier: it moves along with it.
            held->velocity = piece.velocity;
            held->drop_velocity = piece.drop_velocity;
        } else {
            held->acceleration += up_axis() * std::clamp(gravity, 100.0f, 1000.0f);
        }
    }

    move_piece_step(piece);

    if (!piece.landed) {
        piece.lock_timer = player_lock_delay(piece.owner);
    } else {
        piece.previous_lock_timer = piece.lock_timer;
        piece.lock_timer = count_down(piece.lock_timer);
        if (piece.lock_timer <= 0.0f && piece.lock_sound) {
            events().play_sound(sound_lock);
            piece.lock_sound = 0;
        }
    }

    for (int s = repeat_left; s <= repeat_back; ++s)
        if (c.slot_running(s))
            c.slots[s].timer = count_down(c.slots[s].timer);

    if (piece.lock_timer > 0.0f && piece.entry_timer <= 0.0f) {
        bool repeated = false;
        for (int s = repeat_left; s <= repeat_back; ++s) {
            if (!c.slot_running(s) || c.slots[s].timer > 0.0f)
                continue;
            c.slots[s].timer = c.slots[s].interval;
            // Auto-repeat never climbs.
            if (piece.attempt_move(*this, slot_dx[s], 0.0f, slot_dz[s], 0))
                repeated = true;
        }
        if (repeated)
            events().play_sound(sound_move_repeat);
    }

    if (piece.entry_timer <= 0.0f)
        piece.previous_lock_timer = count_down(piece.previous_lock_timer);
}

void Playfield::update_preview(uint32_t player)
{
    if (player >= player_pieces.size() || player >= piece_queues.size())
        return;
    const Piece& piece = player_pieces[player];
    Piece_Queue& queue = piece_queues[player];
    queue.place_preview(grid.width, grid.height);
    const Vec3& p = piece.position;
    const bool inside = p.x >= 0.0f && p.x <= static_cast<float>(grid.width) && p.y >= 0.0f &&
                        p.y <= static_cast<float>(grid.height) && p.z >= 0.0f && p.z <= static_cast<float>(grid.depth);
    if (inside)
        queue.preview_motion -= queue.preview_motion * (8.0f * frame_time);

    // The letter mode ends with its message: once the end mark is the next letter, the game is
    // over (once: the game step stops at its end), with the success sounds and the anthem.
    if (game_mode == letter_mode_index && !topped_out && !queue.queue.empty() &&
        queue.queue.back().name == letter_end_mark) {
        topped_out = 1;
        events().play_sound(sound_game_voice);
        events().play_sound(sound_game_over_success);
        events().play_music(letter_end_music);
    }
}

void Playfield::apply_held_inputs(Piece& piece)
{
    const Binding_Set& set = binding_set(piece.owner);
    Player_Control& c = control(piece.owner);
    bool rotated = false;
    bool started = false;
    if (c.held[bind_rotate_right]) {
        rotate_piece(*this, piece, -1, 2);
        rotated = true;
    }
    if (c.held[bind_rotate_left]) {
        rotate_piece(*this, piece, +1, 2);
        rotated = true;
    }
    if (c.held[bind_rotate_z_180]) {
        rotate_piece(*this, piece, -1, 2);
        rotate_piece(*this, piece, -1, 2);
        rotated = true;
    }
    // A held direction repeats from the first step.
    for (int s = repeat_left; s <= repeat_back; ++s) {
        if (c.held[bind_move_left + s]) {
            start_slot(c, s, set, 0.0f);
            started = true;
        }
    }
    if (c.held[bind_move_far_right]) {
        slide(*this, piece, 1.0f);
        started = true;
    }
    if (c.held[bind_move_far_left]) {
        slide(*this, piece, -1.0f);
        started = true;
    }
    if (rotated)
        events().play_sound(sound_initial_rotation);
    if (started)
        events().play_sound(sound_move);
}

void Playfield::reset_player_controls()
{
    for (Player_Control& c : controls)
        c.reset();
    axis_held = 0;
    mouse_play.reset();
}
