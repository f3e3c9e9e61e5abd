// Player control: event sequences that move, turn, drop, push, lift and carry a piece; the
// auto-repeat and lock timings of the binding set; rotation kicks, half turns and lock resets;
// joystick axes; held inputs at spawn; players with their own binding sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "input/Default_Bindings.h"
#include "game/Playfield_Control.h"
#include "tests/Control_Fixture.h"
#include "tests/Test_Events.h"

namespace {

bool near(const Vec3& a, const Vec3& b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// One entry of an event script: an event, or a number of logic steps.
struct Act {
    SDL_Event event;
    int steps;
};
Act press(int32_t sym) { return {key_down(sym), 0}; }
Act release(int32_t sym) { return {key_up(sym), 0}; }
Act steps(int n) { return {SDL_Event{}, n}; }

void run(Control_Fixture& f, const std::vector<Act>& script)
{
    for (const Act& a : script) {
        if (a.steps > 0)
            f.step(a.steps);
        else
            f.send(a.event);
    }
}

} // namespace

TEST(Player_Control, EventSequencesMoveThePiece)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows; // the well, '.' empty, letters landed pieces
        int32_t depth;
        std::vector<Vec3> cubes;
        Vec3 start;
        uint8_t landed;
        std::vector<Act> script;
        Vec3 expected;
        std::vector<Vec3> expected_cubes; // empty: the shape is unchanged
        char other = 0;                   // a landed piece whose position is checked too
        Vec3 other_expected = Vec3();
    };
    const std::vector<std::string> empty = {"........", "........", "........", "........", "........", "........"};
    const std::vector<std::string> block_right = {"........", "........", "........", "........", "........", ".....A.."};
    const std::vector<std::string> block_below = {"........", "........", "........", "........", "........", "....A..."};
    const Case cases[] = {
        {"left moves at once", empty, 1, one_cube, {4, 3, 0}, 0, {press(SDLK_LEFT)}, {3, 3, 0}, {}},
        {"right, released before any repeat", empty, 1, one_cube, {4, 3, 0}, 0,
         {press(SDLK_RIGHT), release(SDLK_RIGHT), steps(20)}, {5, 3, 0}, {}},
        {"left wall stops", empty, 1, one_cube, {0, 3, 0}, 0, {press(SDLK_LEFT)}, {0, 3, 0}, {}},
        {"fore and back", empty, 3, one_cube, {4, 3, 1}, 0,
         {press(SDLK_f), release(SDLK_f), press(SDLK_b), release(SDLK_b), press(SDLK_b), release(SDLK_b)},
         {4, 3, 0}, {}},
        {"up", empty, 1, one_cube, {4, 3, 0}, 0, {press(SDLK_u), release(SDLK_u)}, {4, 4, 0}, {}},
        {"far right slides to the wall", empty, 1, one_cube, {2, 3, 0}, 0, {press(SDLK_RIGHTBRACKET)}, {7, 3, 0}, {}},
        {"far left slides to the wall", empty, 1, l_shape, {5, 3, 0}, 0, {press(SDLK_LEFTBRACKET)}, {1, 3, 0}, {}},
        {"soft drop while held", empty, 1, one_cube, {4, 5, 0}, 0,
         {press(SDLK_SPACE), steps(5), release(SDLK_SPACE), steps(5)}, {4, 4, 0}, {}},
        {"drop key drops to the floor", empty, 1, l_shape, {4, 5, 0}, 0, {press(SDLK_UP)}, {4, 0, 0}, {}},
        {"instant drop onto a piece", block_below, 1, one_cube, {4, 4, 0}, 0, {press(SDLK_DOWN)}, {4, 1, 0}, {}},
        {"push key pushes the piece beside", block_right, 1, one_cube, {4, 0, 0}, 1,
         {press(SDLK_LALT), press(SDLK_RIGHT)}, {5, 0, 0}, {}, 'A', {6, 0, 0}},
        {"no push without the key", block_right, 1, one_cube, {4, 0, 0}, 1, {press(SDLK_RIGHT)}, {4, 0, 0}, {}, 'A',
         {5, 0, 0}},
        {"push key released", block_right, 1, one_cube, {4, 0, 0}, 1,
         {press(SDLK_LALT), release(SDLK_LALT), press(SDLK_RIGHT)}, {4, 0, 0}, {}, 'A', {5, 0, 0}},
        {"jump key climbs the step", block_right, 1, one_cube, {4, 0, 0}, 1, {press(SDLK_LSHIFT), press(SDLK_RIGHT)},
         {5, 1, 0}, {}, 'A', {5, 0, 0}},
        {"no climb without the jump key", block_right, 1, one_cube, {4, 0, 0}, 1, {press(SDLK_RIGHT)}, {4, 0, 0}, {}},
        {"rotate right turns clockwise", empty, 1, l_shape, {4, 3, 0}, 0, {press(SDLK_x)}, {4, 3, 0},
         {{0, 1, 0}, {0, 0, 0}, {0, -1, 0}, {1, -1, 0}}},
        {"rotate left turns counter-clockwise", empty, 1, l_shape, {4, 3, 0}, 0, {press(SDLK_z)}, {4, 3, 0},
         {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}}},
        {"half turn", empty, 1, l_shape, {4, 3, 0}, 0, {press(SDLK_h)}, {4, 3, 0},
         {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {-1, -1, 0}}},
        {"x turn in a flat well flips the piece", empty, 1, l_shape, {4, 3, 0}, 0, {press(SDLK_v)}, {4, 3, 0},
         {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, -1, 0}}},
        {"x turn in a deep well stands the piece up", empty, 3, l_shape, {4, 3, 1}, 0, {press(SDLK_n)}, {4, 3, 1},
         {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}},
        // Downward kicks come first: straight down is still in the wall, down and right is free.
        {"rotation kicks off the wall", empty, 1, {{0, 1, 0}, {0, 0, 0}, {0, -1, 0}}, {0, 3, 0}, 0, {press(SDLK_x)},
         {1, 2, 0}, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"gravity gun carries the piece below", block_below, 1, one_cube, {4, 3, 0}, 0,
         {press(SDLK_LCTRL), press(SDLK_LEFT)}, {3, 3, 0}, {}, 'A', {3, 0, 0}},
        {"gun released", block_below, 1, one_cube, {4, 3, 0}, 0,
         {press(SDLK_LCTRL), release(SDLK_LCTRL), press(SDLK_LEFT)}, {3, 3, 0}, {}, 'A', {4, 0, 0}},
        {"an unbound key does nothing", empty, 1, one_cube, {4, 3, 0}, 0, {press(SDLK_k), steps(10)}, {4, 3, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control_Fixture f(c.rows, c.depth);
        Piece& p = f.player(c.cubes, c.start);
        p.landed = c.landed;
        run(f, c.script);
        EXPECT_TRUE(near(p.position, c.expected)) << p.position.x << " " << p.position.y << " " << p.position.z;
        EXPECT_EQ(cube_offsets(p), offsets_of(c.expected_cubes.empty() ? c.cubes : c.expected_cubes));
        if (c.other) {
            EXPECT_TRUE(near(f.piece(c.other).position, c.other_expected));
        }
    }
}

TEST(Player_Control, DropBehaviours)
{
    struct Case {
        uint32_t behaviour;
        uint8_t landed;
        float y_after;       // right after the key
        float drop_velocity; // right after the key
        bool locked;         // lock timer 0
    };
    const Case cases[] = {
        {0, 0, 3, -10, false}, // fast drop: the soft-drop speed
        {0, 1, 3, -10, false},
        {1, 0, 0, 0, false},   // instant drop, the lock delay still runs
        {1, 1, 3, 0, true},    // already down: locks where it is
        {2, 0, 0, 0, true},    // instant drop and lock
        {2, 1, 0, 0, true},
        {3, 0, 0, 0, false},   // larger values: instant drop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behaviour << " landed " << int(c.landed));
        Control_Fixture f(6, 6);
        f.bindings.drop_behaviour = c.behaviour;
        Piece& p = f.player(one_cube, {2, 3, 0});
        p.landed = c.landed;
        f.press(SDLK_UP);
        EXPECT_TRUE(near(p.position, {2, c.y_after, 0}));
        EXPECT_EQ(p.drop_velocity, c.drop_velocity);
        EXPECT_EQ(p.lock_timer == 0.0f, c.locked);
    }
}

TEST(Player_Control, AutoRepeatFollowsTheBindingSetTimings)
{
    struct Case {
        const char* name;
        float delay;
        float repeat;
        std::vector<int> move_steps; // the steps after the press in which the piece moves again
    };
    const Case cases[] = {
        {"0.15 s then 0.05 s", 0.15f, 0.05f, {8, 11, 14, 17}},
        {"0.09 s then 0.03 s", 0.09f, 0.03f, {5, 7, 9, 11, 13, 15, 17}},
        {"0.05 s then 0.11 s", 0.05f, 0.11f, {3, 9, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control_Fixture f(30, 4);
        f.bindings.auto_shift_delay = c.delay;
        f.bindings.auto_shift_repeat = c.repeat;
        Piece& p = f.player(one_cube, {28, 1, 0});
        f.press(SDLK_LEFT);
        EXPECT_EQ(p.position.x, 27.0f); // one cell at once
        std::vector<int> moved;
        for (int s = 1; s <= 18; ++s) {
            const float before = p.position.x;
            f.step();
            if (p.position.x != before)
                moved.push_back(s);
        }
        EXPECT_EQ(moved, c.move_steps);
        // Repeats play the repeat sound, the first move the move sound.
        const std::vector<int32_t> sounds = f.events.entries();
        EXPECT_EQ(sounds.front(), sound_move);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), int32_t(sound_move_repeat)),
                  static_cast<long>(c.move_steps.size()));
        f.release(SDLK_LEFT);
        const float stopped = p.position.x;
        f.step(20);
        EXPECT_EQ(p.position.x, stopped);
    }
}

TEST(Player_Control, OppositeKeyStopsTheRepeat)
{
    Control_Fixture f(30, 4);
    Piece& p = f.player(one_cube, {15, 1, 0});
    f.press(SDLK_LEFT);
    f.step(8); // the first repeat: 13
    ASSERT_EQ(p.position.x, 13.0f);
    f.press(SDLK_RIGHT); // stops left, moves right at once
    EXPECT_EQ(p.position.x, 14.0f);
    EXPECT_FALSE(f.field.controls[0].slot_running(repeat_left));
    f.release(SDLK_RIGHT);
    f.step(20); // left is still held, but its repeat was stopped
    EXPECT_EQ(p.position.x, 14.0f);
}

TEST(Player_Control, EntryDelayHoldsTheFirstMoveUnlessCancelled)
{
    for (uint8_t cancel : {0, 1}) {
        SCOPED_TRACE(int(cancel));
        Control_Fixture f(30, 4);
        f.bindings.entry_delay_cancel = cancel;
        Piece& p = f.player(one_cube, {15, 1, 0});
        p.entry_timer = 0.31f;
        f.press(SDLK_LEFT);
        if (cancel) {
            EXPECT_EQ(p.position.x, 14.0f);
            EXPECT_EQ(p.entry_timer, 0.0f); // a move ends the entry delay
        } else {
            EXPECT_EQ(p.position.x, 15.0f);
            EXPECT_GT(p.entry_timer, 0.0f);
            // The held key repeats only once the entry delay is over (in the 16th step).
            f.step(15);
            EXPECT_EQ(p.position.x, 15.0f);
            f.step(1);
            EXPECT_EQ(p.position.x, 14.0f);
        }
    }
}

TEST(Player_Control, LockDelayFollowsTheBindingSet)
{
    struct Case {
        const char* name;
        float binding_lock;
        float cap;
        int steps_to_lock; // steps on the floor until the lock timer has run out
    };
    const Case cases[] = {
        {"0.11 s", 0.11f, 0.5f, 6},
        {"0.31 s", 0.31f, 0.5f, 16},
        {"the environment's cap is shorter", 0.5f, 0.21f, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control_Fixture f(6, 6);
        f.bindings.lock_delay = c.binding_lock;
        f.field.lock_delay_cap = c.cap;
        f.field.drop_speed = -5.0f; // a constant fall: the piece lands
        Piece& p = f.player(one_cube, {2, 2, 0});
        int falling = 0;
        while (!p.landed && falling < 200) {
            f.step();
            ++falling;
            if (!p.landed) { // the timer is held at the full delay while the piece falls
                EXPECT_EQ(p.lock_timer, std::min(c.binding_lock, c.cap));
            }
        }
        ASSERT_TRUE(p.landed);
        int on_floor = 1; // the landing step counted down once
        while (p.lock_timer > 0.0f && on_floor < 200) {
            f.step();
            ++on_floor;
        }
        EXPECT_EQ(on_floor, c.steps_to_lock);
        f.step(3);
        const std::vector<int32_t> sounds = f.events.entries();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), int32_t(sound_lock)), 1); // once only
    }
}

TEST(Player_Control, KickedTurnsResetTheLockTimerTwentyTimes)
{
    Control_Fixture f(8, 8);
    // A bar of three lying on the floor: standing it up needs a kick upward, laying it down
    // again one downward; both reset the lock timer.
    Piece& p = f.player({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {4, 0, 0});
    p.landed = 1;
    std::vector<std::string> expected_popups;
    for (int n = 20; n >= 1; --n) {
        SCOPED_TRACE(n);
        f.press(SDLK_x);
        f.release(SDLK_x);
        const float expected = static_cast<float>(n) * 0.5f / 20.0f;
        EXPECT_FLOAT_EQ(p.lock_timer, expected);
        EXPECT_EQ(p.countdown_counter, static_cast<uint32_t>(n - 1));
        EXPECT_EQ(p.lock_sound, 1);
        expected_popups.push_back(std::to_string(static_cast<int>(expected * 1000.0f)));
    }
    EXPECT_EQ(f.events.popups, expected_popups);
    // After the twentieth reset the piece does not turn any more, silently.
    const auto shape = cube_offsets(p);
    const size_t sounds = f.events.sounds.size();
    f.press(SDLK_x);
    EXPECT_EQ(cube_offsets(p), shape);
    EXPECT_EQ(f.events.sounds.size(), sounds);
}

TEST(Player_Control, TurnSounds)
{
    struct Case {
        const char* name;
        int32_t style;
        int32_t key;
        float entry_timer;
        std::vector<int32_t> sounds;
        int echoes; // of the rotate sound
    };
    const Case cases[] = {
        {"quarter turn", 0, SDLK_x, 0.0f, {sound_rotate}, -1},
        {"quarter turn while entering", 0, SDLK_x, 0.2f, {sound_rotate, sound_initial_rotation}, -1},
        {"half turn about x", 0, SDLK_v, 0.0f, {sound_rotate}, 1},
        // In the 3D style there is no half-turn fallback; the failed turn still sounds.
        {"no half turn in the 3D style", 3, SDLK_v, 0.0f, {sound_rotate}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control_Fixture f(8, 8);
        f.field.game_profile.overall_style = c.style;
        Piece& p = f.player(l_shape, {4, 4, 0});
        p.entry_timer = c.entry_timer;
        const auto before = cube_offsets(p);
        f.press(c.key);
        EXPECT_EQ(f.events.entries(), c.sounds);
        EXPECT_EQ(f.events.sounds.front().echoes, c.echoes);
        if (c.style == 3) {
            EXPECT_EQ(cube_offsets(p), before);
        }
    }
}

TEST(Player_Control, GravityGunTurnsAndPullsTheHeldPiece)
{
    Control_Fixture f({"........", "........", "........", "........", "........", "........", "...AAA.."});
    f.field.gravity = 49.05f;
    f.field.gun_turn_sound = 1;
    f.field.billboards = 1;
    Piece& p = f.player(one_cube, {4, 6, 0});
    f.press(SDLK_LCTRL);
    // The turn key turns the held piece, not the carrier.
    f.press(SDLK_x);
    EXPECT_EQ(cube_offsets(p), offsets_of(one_cube));
    EXPECT_EQ(cube_offsets(f.piece('A')), offsets_of({{0, 1, 0}, {0, 0, 0}, {0, -1, 0}}));
    EXPECT_EQ(f.events.entries(), std::vector<int32_t>{sound_rotate});
    // Held far below, the piece is pulled up toward the carrier, with the beam.
    const float y0 = f.piece('A').position.y;
    f.step(5);
    EXPECT_GT(f.piece('A').position.y, y0);
    const size_t beam = f.field.effects.billboards.size();
    EXPECT_GT(beam, 0u);
    // Let go: it falls back.
    f.release(SDLK_LCTRL);
    f.step(60);
    EXPECT_EQ(f.field.effects.billboards.size(), beam);
    EXPECT_LT(f.piece('A').position.y, y0 + 1.0f);
}

TEST(Player_Control, JoystickAxisPressesOnceAndReleasesOnce)
{
    Control_Fixture f(30, 4);
    f.bindings.bindings[bind_move_left] = InputEvent::from_device(input_joy_axis, 0, -8000);
    f.bindings.bindings[bind_rotate_right] = InputEvent::from_device(input_joy_button_down, 1, 0);
    Piece& p = f.player(l_shape, {15, 1, 0});
    f.send(joy_axis(0, -9000));
    EXPECT_EQ(p.position.x, 14.0f);
    EXPECT_EQ(f.field.axis_held, 1);
    f.send(joy_axis(0, -12000)); // still pressed: nothing more
    EXPECT_EQ(p.position.x, 14.0f);
    f.step(8);
    EXPECT_EQ(p.position.x, 13.0f); // the held axis repeats
    f.send(joy_axis(0, 0));
    EXPECT_EQ(f.field.axis_held, 0);
    EXPECT_FALSE(f.field.controls[0].slot_running(repeat_left));
    f.step(20);
    EXPECT_EQ(p.position.x, 13.0f);
    f.send(joy_axis(0, -9000)); // a new push moves again
    EXPECT_EQ(p.position.x, 12.0f);
    // Joystick button: press turns, release does not.
    const auto shape = cube_offsets(p);
    f.send(joy_button(SDL_JOYBUTTONDOWN, 1));
    EXPECT_NE(cube_offsets(p), shape);
    const auto turned = cube_offsets(p);
    f.send(joy_button(SDL_JOYBUTTONUP, 1));
    EXPECT_EQ(cube_offsets(p), turned);
    // The binding set itself is never written.
    EXPECT_EQ(f.bindings.bindings[bind_move_left].latch, 0);
}

TEST(Player_Control, MouseButtonBinding)
{
    Control_Fixture f(8, 8);
    f.bindings.bindings[bind_rotate_left] = InputEvent::from_device(input_mouse_button_down, SDL_BUTTON_RIGHT, 0);
    Piece& p = f.player(l_shape, {4, 4, 0});
    f.send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    EXPECT_EQ(cube_offsets(p), offsets_of({{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}}));
    f.send(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)); // unbound
    EXPECT_EQ(cube_offsets(p), offsets_of({{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}}));
}

TEST(Player_Control, HeldInputsAtSpawn)
{
    Control_Fixture f(12, 8);
    Piece& first = f.player(l_shape, {6, 4, 0});
    f.press(SDLK_x);     // rotate right, still held
    f.press(SDLK_RIGHT); // move right, still held
    f.release(SDLK_x);
    f.events.sounds.clear();

    // The next piece: right is still held, rotate right no longer.
    f.field.remove_piece(first);
    first = Piece();
    Piece& next = first;
    const Piece_Base shape = piece_of(l_shape);
    for (uint32_t i = 0; i < shape.cube_count; ++i)
        next.add_cube(shape.cubes[i]);
    next.update_bounds();
    next.position = next.display_position = Vec3(6, 4, 0);
    next.lock_timer = 0.5f;
    f.field.place_piece(next);
    f.field.controls[0].stop_slot(repeat_right);
    f.field.apply_held_inputs(next);
    EXPECT_EQ(cube_offsets(next), offsets_of(l_shape)); // not turned
    EXPECT_EQ(f.events.entries(), std::vector<int32_t>{sound_move});
    EXPECT_TRUE(f.field.controls[0].slot_running(repeat_right));
    f.step(); // repeats from the first step
    EXPECT_EQ(next.position.x, 7.0f);

    // A held turn key turns the new piece, with the entry sound.
    f.press(SDLK_z);
    f.events.sounds.clear();
    const auto before = cube_offsets(next);
    f.field.apply_held_inputs(next);
    EXPECT_NE(cube_offsets(next), before);
    const std::vector<int32_t> sounds = f.events.entries();
    EXPECT_EQ(sounds.back(), sound_move);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), int32_t(sound_initial_rotation)), sounds.end());
}

TEST(Player_Control, SingleButton)
{
    Control_Fixture f(6, 8);
    f.bindings.bindings[bind_single_button] = InputEvent::from_key(SDLK_SPACE);
    f.bindings.bindings[bind_move_down] = InputEvent::unbound();
    Piece& p = f.player(one_cube, {4, 6, 0});
    // While the piece waits to enter, the button turns it and holds it a second longer.
    p.entry_timer = 0.2f;
    f.press(SDLK_SPACE);
    EXPECT_EQ(p.entry_timer, 1.0f);
    p.entry_timer = 0.0f;
    // Then it steps right, and from the right wall wraps round to the left wall.
    f.press(SDLK_SPACE);
    EXPECT_EQ(p.position.x, 5.0f);
    f.press(SDLK_SPACE);
    EXPECT_EQ(p.position.x, 0.0f);
    EXPECT_EQ(p.display_position.x, 0.0f); // no glide across the well
    EXPECT_EQ(p.previous_lock_timer, 1.0f);
    // A second without a press: the next press drops the piece.
    f.step(51);
    EXPECT_LE(p.previous_lock_timer, 0.0f);
    f.press(SDLK_SPACE);
    EXPECT_EQ(p.position.y, 0.0f);
}

TEST(Player_Control, TwoPlayersWithTheirOwnBindingSetsMoveIndependently)
{
    Control_Fixture f(20, 6);
    Binding_Set left_hand;
    Binding_Set right_hand;
    default_bindings(left_hand, 5);  // 2Player-P2: a, d, s, w ...
    default_bindings(right_hand, 4); // 2Player-P1: arrows ...
    for (Binding_Set* b : {&left_hand, &right_hand}) {
        b->auto_shift_delay = 0.15f;
        b->auto_shift_repeat = 0.05f;
    }
    right_hand.auto_shift_repeat = 0.09f; // a different rhythm for player 1
    f.field.binding_sets[0] = &left_hand;
    f.field.binding_sets[1] = &right_hand;
    Piece& p0 = f.player(one_cube, {5, 3, 0}, 0);
    Piece& p1 = f.player(one_cube, {14, 3, 0}, 1);

    f.press(SDLK_a);
    EXPECT_EQ(p0.position.x, 4.0f);
    EXPECT_EQ(p1.position.x, 14.0f);
    f.press(SDLK_LEFT);
    EXPECT_EQ(p0.position.x, 4.0f);
    EXPECT_EQ(p1.position.x, 13.0f);
    // Both held: each repeats on its own slot and rhythm.
    f.step(8);
    EXPECT_EQ(p0.position.x, 3.0f);
    EXPECT_EQ(p1.position.x, 12.0f);
    f.step(3); // player 0: every 3rd step; player 1: every 5th
    EXPECT_EQ(p0.position.x, 2.0f);
    EXPECT_EQ(p1.position.x, 12.0f);
    f.step(2);
    EXPECT_EQ(p1.position.x, 11.0f);
    // Player 1's opposite key does not stop player 0's repeat.
    f.press(SDLK_RIGHT);
    EXPECT_TRUE(f.field.controls[0].slot_running(repeat_left));
    EXPECT_FALSE(f.field.controls[1].slot_running(repeat_left));
    f.release(SDLK_a);
    EXPECT_FALSE(f.field.controls[0].slot_running(repeat_left));
    EXPECT_TRUE(f.field.controls[1].slot_running(repeat_right));
    // A key in both sets moves both: LCTRL is player 0's drop and unbound for player 1.
    f.press(SDLK_LCTRL);
    EXPECT_EQ(p0.position.y, 0.0f);
    EXPECT_EQ(p1.position.y, 3.0f);
}

TEST(Player_Control, TheSpawnAppliesTheKeysStillHeld)
{
    Control_Fixture f(10, 12);
    f.field.add_piece_queue(0, 0);
    Piece& slot = f.player(one_cube, {4, 5, 0});
    slot.lock_timer = 0.0f;
    f.press(SDLK_x);    // rotate right
    f.press(SDLK_LEFT); // move left
    f.events.sounds.clear();
    ASSERT_TRUE(f.field.spawn_piece(0));
    std::vector<int32_t> sounds = f.events.entries();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), int32_t(sound_initial_rotation)), sounds.end());
    EXPECT_EQ(sounds.back(), sound_move);
    EXPECT_TRUE(f.field.controls[0].slot_running(repeat_left));
    EXPECT_EQ(f.field.controls[0].slots[repeat_left].timer, 0.0f);

    // Released keys do nothing to the next piece.
    f.release(SDLK_x);
    f.release(SDLK_LEFT);
    f.events.sounds.clear();
    Piece& entered = f.field.player_pieces.front();
    entered.entry_timer = 0.0f;
    entered.hard_drop(f.field, false); // into the well: a piece above it would end the game
    entered.lock_timer = 0.0f;
    ASSERT_TRUE(f.field.spawn_piece(0));
    sounds = f.events.entries();
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), int32_t(sound_initial_rotation)), sounds.end());
    EXPECT_FALSE(f.field.controls[0].slot_running(repeat_left));
}

TEST(Player_Control, TheStepPlacesThePreviewAtTheFootOfTheColumn)
{
    // The next piece stands above the well's middle with its lowest cube on the top edge; the
    // handed-out piece glides from there. The step sets it, whether or not a frame is drawn.
    Control_Fixture f(10, 12);
    f.player(one_cube, {4, 5, 0});
    f.field.piece_queues.emplace_back();
    Piece_Queue& q = f.field.piece_queues.back();
    f.field.update_preview(0);
    EXPECT_EQ(q.preview_position, Vec3()); // nothing queued: left as it was
    Piece next;
    next.add_cube(Cube{});
    Cube low;
    low.y = -1.0f;
    next.add_cube(low);
    next.update_bounds();
    next.control_vector = Vec3(0.5f, 0.0f, 0.0f);
    q.queue.push_back(next);
    f.field.update_preview(0);
    EXPECT_EQ(q.preview_position, Vec3(4.5f, 13.0f, 0.0f));
    int32_t letter_position = 0;
    EXPECT_EQ(q.next_piece(0, letter_position, f.random).display_position, Vec3(4.5f, 13.0f, 0.0f));
}

TEST(Player_Control, PreviewGlideAndTheEndOfTheLetterMessage)
{
    Control_Fixture f(10, 12);
    Piece& p = f.player(one_cube, {4, 15, 0}); // above the well
    f.field.piece_queues.emplace_back();
    Piece_Queue& q = f.field.piece_queues.back();
    q.preview_motion = Vec3(1.0f, 2.0f, 0.0f);
    f.field.update_preview(0);
    EXPECT_EQ(q.preview_motion, Vec3(1.0f, 2.0f, 0.0f)); // still held while the piece is above
    p.position.y = 5.0f;
    f.field.update_preview(0);
    EXPECT_FLOAT_EQ(q.preview_motion.x, 0.84f);
    EXPECT_FLOAT_EQ(q.preview_motion.y, 1.68f);

    // The end mark as the next letter ends a letter-mode game once, with its sounds and music.
    q.queue.emplace_back();
    q.queue.back().name = "~";
    f.field.update_preview(0);
    EXPECT_EQ(f.field.topped_out, 0); // not in another mode
    f.field.game_mode = 9;
    f.field.update_preview(0);
    f.field.update_preview(0);
    EXPECT_EQ(f.field.topped_out, 1);
    EXPECT_EQ(f.events.entries(), (std::vector<int32_t>{sound_game_voice, sound_game_over_success}));
    EXPECT_EQ(f.events.music, std::vector<std::string>{"data/music/nationalhymne_udssr.ogg"});
}
