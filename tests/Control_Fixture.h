#pragma once
// A well for the control tests: the expert layout with every free game record bound, round
// timings, no pull unless a test asks for one; `events` records what the game sends out.

#include <string>
#include <vector>

#include "game/Playfield_Control.h"
#include "tests/Test_Events.h"
#include "tests/Well_Fixture.h"

// The expert layout with the records it leaves free bound to letters, and round timings.
inline Binding_Set control_bindings()
{
    Binding_Set b = test_binding_set();
    b.bindings[bind_move_fore] = InputEvent::from_key(SDLK_f);
    b.bindings[bind_move_back] = InputEvent::from_key(SDLK_b);
    b.bindings[bind_move_up] = InputEvent::from_key(SDLK_u);
    b.bindings[bind_move_far_left] = InputEvent::from_key(SDLK_LEFTBRACKET);
    b.bindings[bind_move_far_right] = InputEvent::from_key(SDLK_RIGHTBRACKET);
    b.bindings[bind_rotate_z_180] = InputEvent::from_key(SDLK_h);
    b.bindings[bind_rotate_x_ccw] = InputEvent::from_key(SDLK_n);
    b.bindings[bind_rotate_y_ccw] = InputEvent::from_key(SDLK_m);
    // Half a step past whole steps, so that no count-down lands exactly on 0.
    b.auto_shift_delay = 0.15f; // the first repeat in the 8th step
    b.auto_shift_repeat = 0.05f; // then every 3rd step
    b.lock_delay = 0.5f;
    b.entry_delay = 0.35f;
    b.soft_drop_speed = 10.0f; // 0.2 cells per step
    b.drop_behaviour = 1;
    b.push_limit = 10;
    b.entry_delay_cancel = 0;
    return b;
}

class Control_Fixture : public Well_Fixture {
public:
    Player_Control_Input input;

    explicit Control_Fixture(const std::vector<std::string>& rows, int32_t depth = 1) : Well_Fixture(rows, depth)
    {
        set_up();
    }
    Control_Fixture(int32_t width, int32_t height, int32_t depth = 1) : Well_Fixture(width, height, depth)
    {
        set_up();
    }

    // A player's piece as the spawn leaves it: owner, lock timer.
    Piece& player(const std::vector<Vec3>& offsets, const Vec3& position, uint32_t owner = 0)
    {
        Piece& p = add_player(offsets, position);
        p.owner = owner;
        p.lock_timer = field.player_lock_delay(owner);
        return p;
    }
    // An event for every player's piece, as the game driver hands it on.
    void send(const SDL_Event& e)
    {
        for (uint32_t i = 0; i < field.player_pieces.size(); ++i)
            input.dispatch_player_event(field, i, e);
    }
    void press(int32_t sym) { send(key_down(sym)); }
    void release(int32_t sym) { send(key_up(sym)); }
    // Logic steps as the game step runs them for the pieces: gravity (without the environment,
    // which would overwrite the fixture's pull), the players' pieces with their control, then
    // the landed pieces.
    void step(int n = 1)
    {
        for (int k = 0; k < n; ++k) {
            for (Piece_Base& l : field.landed_pieces)
                l.acceleration = Vec3();
            for (Piece& p : field.player_pieces) {
                p.acceleration = Vec3();
                field.apply_gravity(p);
            }
            field.step_player_pieces();
            field.fall_landed_pieces();
        }
    }

private:
    void set_up()
    {
        bindings = control_bindings();
        // No pull: pieces stay where the keys put them. The caps as a game starts with them.
        field.gravity = 0.0f;
        field.drop_speed = 0.0f;
        field.lock_delay_cap = 0.5f;
        field.entry_delay_cap = 0.5f;
    }
};

const std::vector<Vec3> one_cube = {{0, 0, 0}};
const std::vector<Vec3> l_shape = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

// A piece with cubes at the offsets.
inline Piece_Base piece_of(const std::vector<Vec3>& cubes)
{
    Piece_Base p;
    for (const Vec3& v : cubes) {
        Cube c;
        c.x = v.x;
        c.y = v.y;
        c.z = v.z;
        p.add_cube(c);
    }
    p.update_bounds();
    return p;
}

// The offsets sorted, to compare shapes.
inline std::vector<std::vector<float>> offsets_of(const std::vector<Vec3>& cubes)
{
    return cube_offsets(piece_of(cubes));
}
