// InputEvent: records built from SDL events, matching against bindings, key state and names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>

#include "input/Default_Bindings.h"
#include "input/Binding_Set.h"
#include "input/InputEvent.h"
#include "input/Stale_Keys.h"
#include "tests/Log_Capture.h"

namespace {

// An SDL event whose bytes beyond its own kind hold garbage, as SDL's queue may leave them.
SDL_Event blank_event()
{
    // Filling the whole union with 0xCC makes any byte the code reads without setting it show up
    // as non-zero.
    SDL_Event e;
    std::memset(&e, 0xCC, sizeof e);
    return e;
}

InputEvent key_event(uint8_t type, int32_t sym, int32_t mod = 0)
{
    SDL_Event e = blank_event();
    // Only the keyboard view is zeroed. The state follows the type, as SDL sets it.
    std::memset(&e.key, 0, sizeof e.key);
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    return InputEvent::from_sdl_event(e);
}

// Only the button view's fields are set. The rest of the union stays 0xCC, so records built from
// it show which bytes were copied.
InputEvent mouse_event(uint8_t type, uint8_t button, uint8_t device = 0)
{
    SDL_Event e = blank_event();
    e.button.type = type;
    e.button.which = device;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = 10;
    e.button.y = 20;
    return InputEvent::from_sdl_event(e);
}

InputEvent joy_button_event(uint8_t type, uint8_t button, uint8_t device = 0)
{
    SDL_Event e = blank_event();
    e.jbutton.type = type;
    e.jbutton.which = device;
    e.jbutton.button = button;
    e.jbutton.state = SDL_PRESSED;
    return InputEvent::from_sdl_event(e);
}

InputEvent axis_event(uint8_t axis, int16_t value, uint8_t device = 0)
{
    SDL_Event e = blank_event();
    e.jaxis.type = SDL_JOYAXISMOTION;
    e.jaxis.which = device;
    e.jaxis.axis = axis;
    e.jaxis.value = value;
    return InputEvent::from_sdl_event(e);
}

InputEvent hat_event(uint8_t hat, uint8_t value)
{
    SDL_Event e = blank_event();
    e.jhat.type = SDL_JOYHATMOTION;
    e.jhat.which = 0;
    e.jhat.hat = hat;
    e.jhat.value = value;
    return InputEvent::from_sdl_event(e);
}

// The whole event is zeroed and then given just a type. This is used for kinds that carry no
// fields in these tests.
InputEvent of_type(uint8_t type)
{
    SDL_Event e = blank_event();
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return InputEvent::from_sdl_event(e);
}

// With valid set to 0, matching compares modifiers exactly, as the "unchecked binding" cases show.
InputEvent with_mod_unchecked(InputEvent binding, int32_t mod)
{
    binding.key.mod = mod;
    binding.valid = 0;
    return binding;
}

// These are the record's raw bytes, padding included, so two records can be compared byte for
// byte.
std::vector<uint8_t> bytes(const InputEvent& e)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&e);
    return std::vector<uint8_t>(p, p + sizeof e);
}

} // namespace

TEST(InputEvent, RecordsFromEventsKeepOnlyDefinedBytes)
{
    const InputEvent key = InputEvent::from_key(SDLK_a);
    // The 44-byte record from from_key is zero except the record type, the keyboard view type, the
    // symbol and the valid flag.
    std::vector<uint8_t> expected(44, 0);
    expected[1] = input_key_down; // record type
    expected[4] = input_key_down; // keyboard view type
    expected[12] = SDLK_a;        // symbol
    expected[42] = 1;             // valid
    EXPECT_EQ(bytes(key), expected);

    // A mouse event: each view holds the event's first bytes; nothing of the union beyond the
    // 8 bytes of a mouse-button event reaches the record.
    const InputEvent m = mouse_event(SDL_MOUSEBUTTONDOWN, 3, 1);
    EXPECT_EQ(m.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(m.mouse.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(m.mouse.device, 1);
    EXPECT_EQ(m.mouse.button, 3);
    EXPECT_EQ(m.mouse.x, 10);
    // The views overlap, so jbutton.button reads the same byte as mouse.button. key.sym and
    // key.mod read 0, because the 0xCC bytes past the mouse event were not copied.
    EXPECT_EQ(m.jbutton.button, 3);
    EXPECT_EQ(m.key.sym, 0);
    EXPECT_EQ(m.key.mod, 0);
    EXPECT_EQ(m.valid, 1);
    EXPECT_EQ(m.latch, 0);

    SDL_Event raw = blank_event();
    std::memset(&raw.key, 0, sizeof raw.key);
    raw.key.type = SDL_KEYUP;
    raw.key.keysym.sym = SDLK_F12;
    raw.key.keysym.mod = KMOD_LCTRL;
    uint8_t stored[20];
    // stored_event_bytes keeps the first 20 bytes of the event. For a zeroed key event these are
    // the event's own bytes, and the record's key view holds the same 20.
    stored_event_bytes(raw, stored);
    EXPECT_EQ(std::memcmp(stored, &raw, 20), 0);
    const InputEvent k = InputEvent::from_sdl_event(raw);
    EXPECT_EQ(std::memcmp(&k.key, &raw, 20), 0);
    EXPECT_EQ(k.key.sym, SDLK_F12);

    // from_device(kind, index, value): an axis keeps its index and signed value, and a button
    // binding gets state 1.
    const InputEvent axis = InputEvent::from_device(input_joy_axis, 2, -8000);
    EXPECT_EQ(axis.jaxis.axis, 2);
    EXPECT_EQ(axis.jaxis.value, -8000);
    const InputEvent button = InputEvent::from_device(input_joy_button_down, 6, 0);
    EXPECT_EQ(button.jbutton.button, 6);
    EXPECT_EQ(button.jbutton.state, 1);
}

// SDL leaves the padding of the events it builds as it finds it: the same press must still be
// stored as the same bytes (settings file, replays).
TEST(InputEvent, StoredBytesLeaveNoPaddingOfTheEvent)
{
    struct Padding_Case {
        const char* name;
        void (*fill)(SDL_Event&);
    };
    const Padding_Case cases[] = {
        {"key", [](SDL_Event& e) {
             e.key.type = SDL_KEYDOWN;
             e.key.which = 0;
             e.key.state = SDL_PRESSED;
             e.key.keysym.scancode = 38;
             e.key.keysym.sym = SDLK_a;
             e.key.keysym.mod = KMOD_NONE;
             e.key.keysym.unicode = 'a';
         }},
        {"motion", [](SDL_Event& e) {
             e.motion.type = SDL_MOUSEMOTION;
             e.motion.which = 0;
             e.motion.state = 1;
             e.motion.x = 300;
             e.motion.y = 200;
             e.motion.xrel = -4;
             e.motion.yrel = 7;
         }},
        {"axis", [](SDL_Event& e) {
             e.jaxis.type = SDL_JOYAXISMOTION;
             e.jaxis.which = 1;
             e.jaxis.axis = 2;
             e.jaxis.value = -9000;
         }},
        {"ball", [](SDL_Event& e) {
             e.jball.type = SDL_JOYBALLMOTION;
             e.jball.which = 1;
             e.jball.ball = 0;
             e.jball.xrel = 3;
             e.jball.yrel = -3;
         }},
        {"resize", [](SDL_Event& e) {
             e.resize.type = SDL_VIDEORESIZE;
             e.resize.w = 800;
             e.resize.h = 600;
         }},
    };
    for (const Padding_Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event clean;
        SDL_Event dirty;
        // One copy starts zeroed and the other filled with 0xAB, and then both get the same
        // fields. Any byte SDL leaves unset would make the stored bytes or records differ.
        std::memset(&clean, 0, sizeof clean);
        std::memset(&dirty, 0xAB, sizeof dirty);
        c.fill(clean);
        c.fill(dirty);
        uint8_t from_clean[20];
        uint8_t from_dirty[20];
        stored_event_bytes(clean, from_clean);
        stored_event_bytes(dirty, from_dirty);
        EXPECT_EQ(std::memcmp(from_clean, from_dirty, 20), 0);
        // The fields themselves are kept where the event has them.
        EXPECT_EQ(std::memcmp(from_clean, &clean, 20), 0);
        const InputEvent a = InputEvent::from_sdl_event(clean);
        const InputEvent b = InputEvent::from_sdl_event(dirty);
        EXPECT_EQ(bytes(a), bytes(b));
    }
}

TEST(InputEvent, MatchingByKind)
{
    struct Match_Case {
        const char* name;
        InputEvent binding;
        InputEvent event;
        bool matches;
    };
    const InputEvent a = InputEvent::from_key(SDLK_a);
    // A key binding matches both down and up events for its symbol. A valid binding ignores
    // modifiers. Symbol 0 never fires, and a hat never matches, not even itself.
    const Match_Case cases[] = {
        {"key down", a, key_event(SDL_KEYDOWN, SDLK_a), true},
        {"key up of a key-down binding", a, key_event(SDL_KEYUP, SDLK_a), true},
        {"modifiers ignored when both valid", a, key_event(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT | KMOD_NUM), true},
        {"other key", a, key_event(SDL_KEYDOWN, SDLK_b), false},
        {"unchecked binding needs equal modifiers", with_mod_unchecked(a, 0),
         key_event(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), false},
        {"unchecked binding with equal modifiers", with_mod_unchecked(a, KMOD_LSHIFT),
         key_event(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), true},
        {"no key never fires", InputEvent::from_key(0), key_event(SDL_KEYDOWN, 0), false},
        {"unbound record", InputEvent::unbound(), key_event(SDL_KEYDOWN, 0), false},
        {"key event against mouse binding", InputEvent::from_device(5, SDLK_a, 0), key_event(SDL_KEYDOWN, SDLK_a),
         false},
        {"mouse down", InputEvent::from_device(5, 1, 0), mouse_event(SDL_MOUSEBUTTONDOWN, 1), true},
        {"mouse up", InputEvent::from_device(5, 1, 0), mouse_event(SDL_MOUSEBUTTONUP, 1), true},
        {"other mouse button", InputEvent::from_device(5, 1, 0), mouse_event(SDL_MOUSEBUTTONDOWN, 3), false},
        {"other mouse", InputEvent::from_device(5, 1, 0), mouse_event(SDL_MOUSEBUTTONDOWN, 1, 1), false},
        {"wheel up", InputEvent::from_device(6, 4, 0), mouse_event(SDL_MOUSEBUTTONDOWN, 4), true},
        {"wheel down against wheel up", InputEvent::from_device(5, 4, 0), mouse_event(SDL_MOUSEBUTTONDOWN, 5),
         false},
        {"mouse event against key binding", a, mouse_event(SDL_MOUSEBUTTONDOWN, 1), false},
        {"joystick button down", InputEvent::from_device(10, 5, 0), joy_button_event(SDL_JOYBUTTONDOWN, 5), true},
        {"joystick button up", InputEvent::from_device(10, 5, 0), joy_button_event(SDL_JOYBUTTONUP, 5), true},
        {"other joystick button", InputEvent::from_device(10, 5, 0), joy_button_event(SDL_JOYBUTTONDOWN, 4),
         false},
        {"other joystick", InputEvent::from_device(10, 5, 0), joy_button_event(SDL_JOYBUTTONDOWN, 5, 1), false},
        {"hat never matches", hat_event(0, SDL_HAT_UP), hat_event(0, SDL_HAT_UP), false},
        {"axis event against button binding", InputEvent::from_device(10, 0, 0), axis_event(0, 32767), false},
        {"type 0", InputEvent::unbound(), of_type(0), false},
        {"type 1", InputEvent::unbound(), of_type(1), false},
        {"mouse motion", InputEvent::from_device(5, 0, 0), of_type(SDL_MOUSEMOTION), false},
        {"ball motion", InputEvent::from_device(7, 0, 0), of_type(SDL_JOYBALLMOTION), false},
        {"quit", a, of_type(SDL_QUIT), false},
    };
    // matches() is called on a copy, because it may change the binding (see the axis latch below).
    for (const Match_Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputEvent binding = c.binding;
        EXPECT_EQ(binding.matches(c.event), c.matches);
    }
}

TEST(InputEvent, AxisPressesAndReleasesOncePerCrossing)
{
    struct Axis_Case {
        const char* name;
        int16_t bound;
        std::vector<int16_t> values;
        const char* results; // per value: P press, R release, - nothing
    };
    // A result string gives one character per value. "-P-R" means no change, press, no change,
    // release.
    const Axis_Case cases[] = {
        {"captured +8000", 8000, {0, 9000, 9000, 100}, "-P-R"},
        {"full right", 32767, {0, 32767, 0}, "-PR"},
        {"full left", -32767, {0, -30000, -26000, -5000}, "-P-R"},
        {"far side of a full binding", 32767, {0, 20000, 25000, 9000, 0}, "--P-R"},
        {"other direction", 32767, {0, -32767, 0}, "---"},
        // Small movements around the centre are no press, however near the bound value.
        {"drift near a captured binding", 8000, {0, 1, 100, 7999, 100}, "-----"},
    };
    for (const Axis_Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputEvent binding = InputEvent::from_device(input_joy_axis, 1, c.bound);
        std::string results;
        // matches() is true both when the axis presses and when it releases. latch tells the two
        // apart: set after a press, cleared after a release.
        for (int16_t v : c.values)
            results += binding.matches(axis_event(1, v)) ? (binding.latch ? 'P' : 'R') : '-';
        EXPECT_EQ(results, c.results);
    }

    InputEvent binding = InputEvent::from_device(input_joy_axis, 1, 32767);
    EXPECT_FALSE(binding.matches(axis_event(0, 32767)));    // other axis
    EXPECT_FALSE(binding.matches(axis_event(1, 32767, 1))); // other joystick
    Log_Capture log;
    // Each crossing logs a line on the out stream, "axis1 down" or "axis1 up".
    EXPECT_TRUE(binding.matches(axis_event(1, 32767)));
    EXPECT_TRUE(binding.matches(axis_event(1, 0)));
    EXPECT_EQ(log.out, "\naxis1 down\naxis1 up");
}

TEST(InputEvent, PressedStateIsReadWithinBounds)
{
    std::vector<uint8_t> keys(SDLK_LAST, 0);
    keys[SDLK_a] = 1;
    const int key_count = static_cast<int>(keys.size());
    struct Pressed_Case {
        const char* name;
        InputEvent binding;
        uint32_t mouse_buttons;
        bool pressed;
    };
    InputEvent key_up_binding = InputEvent::from_key(SDLK_a);
    // A key-up binding still reads the key's held state.
    key_up_binding.type = input_key_up;
    // The symbol is checked against the key count in both directions: SDLK_LAST, 1 << 30 and -1
    // all read as not pressed, with no read outside the array.
    const Pressed_Case cases[] = {
        {"key held", InputEvent::from_key(SDLK_a), 0, true},
        {"key up binding", key_up_binding, 0, true},
        {"key not held", InputEvent::from_key(SDLK_b), 0, false},
        {"symbol past the key array", InputEvent::from_key(SDLK_LAST), 0, false},
        {"huge symbol", InputEvent::from_key(1 << 30), 0, false},
        {"negative symbol", InputEvent::from_key(-1), 0, false},
        {"left button", InputEvent::from_device(5, 1, 0), SDL_BUTTON(1), true},
        {"right button not held", InputEvent::from_device(5, 3, 0), SDL_BUTTON(1), false},
        {"right button", InputEvent::from_device(6, 3, 0), SDL_BUTTON(3), true},
        {"button 0", InputEvent::from_device(5, 0, 0), 0xFFFFFFFFu, false},
        {"button 200", InputEvent::from_device(5, 200, 0), 0xFFFFFFFFu, false},
        {"joystick", InputEvent::from_device(10, 0, 0), 0xFFFFFFFFu, false},
    };
    for (const Pressed_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.binding.is_pressed(keys.data(), key_count, c.mouse_buttons), c.pressed);
    }
    // SDL's own state: nothing is held in a test process.
    EXPECT_FALSE(InputEvent::from_key(1 << 20).is_pressed());
    EXPECT_FALSE(InputEvent::from_key(SDLK_a).is_pressed());
}

TEST(InputEvent, ModifierNamesInTheirOrder)
{
    EXPECT_EQ(modifier_names(0), "");
    // Mode and meta have no names, so they contribute nothing.
    EXPECT_EQ(modifier_names(KMOD_MODE | KMOD_LMETA), "");
    EXPECT_EQ(modifier_names(KMOD_LALT | KMOD_NUM), "numlockleft alt");
    // Names are joined with no separator, in a fixed order: numlock, capslock, left control, right
    // control, right shift, left shift, right alt, left alt.
    EXPECT_EQ(modifier_names(0xFFFF),
              "numlockcapslockleft controlright controlright shiftleft shiftright altleft alt");
}

// Key names come from SDL, which knows them once its video part runs (the dummy driver will do).
class InputEvent_Names : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The driver has to be chosen before SDL_Init. The dummy driver lets key names work with
        // no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(InputEvent_Names, ReadableNames)
{
    InputEvent modified = InputEvent::from_key(SDLK_a);
    modified.key.mod = KMOD_LCTRL;
    InputEvent modifiers_only = InputEvent::from_key(0);
    modifiers_only.key.mod = KMOD_LSHIFT | KMOD_RALT;
    InputEvent up = key_event(SDL_KEYUP, SDLK_F12);
    struct Name_Case {
        InputEvent binding;
        const char* name;
    };
    // A key with modifiers is named as the modifiers, then " + ", then the key. A symbol out of
    // range is "unknown key". Axis percentages round down: 8000 reads 24, -8000 reads -25, and
    // 16384 reads 50.
    const Name_Case cases[] = {
        {InputEvent::from_key(SDLK_a), "a"},
        {InputEvent::from_key(SDLK_LCTRL), "left ctrl"},
        {up, "f12"},
        {modified, "left control + a"},
        {modifiers_only, "left shiftright alt"},
        {InputEvent::from_key(0), ""},
        {InputEvent::from_key(5000), "unknown key"},
        {InputEvent::from_key(-3), "unknown key"},
        {InputEvent::from_device(5, 1, 0), "Mouse 0, left"},
        {InputEvent::from_device(5, 2, 0), "Mouse 0, middle"},
        {mouse_event(SDL_MOUSEBUTTONUP, 3, 2), "Mouse 2, right"},
        {InputEvent::from_device(5, 4, 0), "Mouse 0, wheel up"},
        {InputEvent::from_device(5, 5, 0), "Mouse 0, wheel down"},
        {InputEvent::from_device(5, 6, 0), "Mouse 0, button 6"},
        {InputEvent::from_device(7, 0, -32767), "J0, Axis 0 = -100"},
        {InputEvent::from_device(7, 1, 32767), "J0, Axis 1 = 100"},
        {InputEvent::from_device(7, 1, 8000), "J0, Axis 1 = 24"},
        {InputEvent::from_device(7, 1, -8000), "J0, Axis 1 = -25"},
        {axis_event(3, 16384, 1), "J1, Axis 3 = 50"},
        {joy_button_event(SDL_JOYBUTTONDOWN, 5, 1), "J1, Button 5"},
        {joy_button_event(SDL_JOYBUTTONUP, 2), "J0, Button 2"},
        {hat_event(0, SDL_HAT_LEFT), "unknown"},
        {InputEvent::unbound(), "unknown"},
    };
    for (const Name_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.binding.readable_name(), c.name);
    }

    // The joystick layout's bindings as the setup window labels them.
    Binding_Set set{};
    // Bindings for layout 3 are checked by the names the setup window would show.
    default_bindings(set, 3);
    EXPECT_EQ(set.bindings[bind_move_left].readable_name(), "J0, Axis 0 = -100");
    EXPECT_EQ(set.bindings[bind_rotate_right].readable_name(), "J0, Button 1");
    EXPECT_EQ(set.bindings[bind_pause].readable_name(), "p");
}

// Keys of an ended game kept from the comment entry that opens: a script of events (d: a key
// down, u: up, f: a frame drawn, s: the entry opens, x: it closes, a: the window gains or loses
// the keyboard) and the keys that reach the entry.
TEST(Stale_Keys, OnlyKeysPressedAfterTheEntryShowedReachIt)
{
    struct Case {
        const char* name;
        const char* script; // pairs: what, then the key ('-' for frames, starts and focus changes)
        const char* reaches; // the keys of the down events that get through
    };
    const Case cases[] = {
        {"nothing opened: every key", "dada", "aa"},
        {"pressed before the first frame", "s-dadbubf-dc", "c"},
        {"held from before: its repeats wait for the release", "s-d4f-d4d4dod4u4d4u4", "o4"},
        {"pressed and released before the frame: the next press counts", "s-d4u4f-d4", "4"},
        {"a release of a key pressed before the start", "s-u4f-d4", "4"},
        {"stopped: nothing is held back", "s-d4f-x-d4", "4"},
        {"the keyboard went elsewhere and came back: its release may never come", "s-d4f-a-d4", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stale_Keys keys;
        std::string reached;
        // The script is read two characters at a time. A trailing odd character is ignored.
        for (const char* at = c.script; at[0] && at[1]; at += 2) {
            SDL_Event e{};
            const SDLKey key = static_cast<SDLKey>(at[1]);
            switch (at[0]) {
            // start, frame_drawn and stop take no key, so their second character is not used.
            case 's': keys.start(); continue;
            case 'f': keys.frame_drawn(); continue;
            case 'x': keys.stop(); continue;
            // A focus change is passed through holds_back, which clears the keys held back, as the
            // last case shows: after it, a repeat press of 4 gets through.
            case 'a':
                e.type = SDL_ACTIVEEVENT;
                e.active.state = SDL_APPINPUTFOCUS;
                keys.holds_back(e);
                continue;
            case 'd': e.type = SDL_KEYDOWN; break;
            default: e.type = SDL_KEYUP; break;
            }
            e.key.type = e.type;
            e.key.keysym.sym = key;
            // Only key-downs that get through are recorded. In "s-d4f-d4d4dod4u4d4u4", the 4s held
            // before the frame are held back until u4, while o passes, so "o4" is recorded.
            if (!keys.holds_back(e) && e.type == SDL_KEYDOWN)
                reached += at[1];
        }
        EXPECT_EQ(reached, c.reaches);
    }
    // Other events pass.
    Stale_Keys keys;
    keys.start();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Events that are not keys pass even while the entry is open.
    EXPECT_FALSE(keys.holds_back(motion));
}
