#pragma once
// InputEvent: one binding of an action to an input (key, mouse button or wheel, joystick axis
// direction, joystick button), and the same 44-byte record carrying an incoming SDL 1.2 event,
// so that matching compares two records of one kind. Stored 42 to a Binding_Set in the
// settings file, so its layout is fixed.

#include <cstddef>
#include <cstdint>
#include <string>

#include <SDL_events.h>

// SDL 1.2 event types as stored in the type bytes.
enum : uint8_t {
    input_key_down = 2,
    input_key_up = 3,
    input_mouse_button_down = 5,
    input_mouse_button_up = 6,
    input_joy_axis = 7,
    input_joy_hat = 9, // copied, never matched
    input_joy_button_down = 10,
    input_joy_button_up = 11,
};

// The kinds of stored event, press and release alike.
inline bool is_key_type(uint8_t type) { return type == input_key_down || type == input_key_up; }
inline bool is_mouse_type(uint8_t type) { return type == input_mouse_button_down || type == input_mouse_button_up; }
inline bool is_joy_button_type(uint8_t type) { return type == input_joy_button_down || type == input_joy_button_up; }

// A joystick axis outside (-axis_press_threshold, axis_press_threshold) presses its bindings;
// back inside it releases them. A press also needs the value within this distance of the bound
// direction.
constexpr int axis_press_threshold = 8000;

// The event seen as an SDL 1.2 keyboard event (SDL_KeyboardEvent, 20 bytes).
struct InputEvent_Key {
    uint8_t type;
    uint8_t device;
    uint8_t state;
    uint8_t reserved_3;
    uint8_t scancode;
    uint8_t reserved_5[3];
    int32_t sym;     // SDL 1.2 key symbol (SDLK_...); 0 = no key
    int32_t mod;     // SDL modifier bits (KMOD_...)
    uint16_t unicode;
    uint8_t reserved_18[2];
};

// The event seen as a mouse-button event (SDL_MouseButtonEvent, 8 bytes). Buttons: 1 left,
// 2 middle, 3 right, 4 wheel up, 5 wheel down.
struct InputEvent_Mouse_Button {
    uint8_t type;
    uint8_t device;
    uint8_t button;
    uint8_t state;
    uint16_t x;
    uint16_t y;
};

// The event seen as a joystick-axis event (SDL_JoyAxisEvent, 6 bytes).
struct InputEvent_Axis {
    uint8_t type;
    uint8_t device;
    uint8_t axis;
    uint8_t reserved_3;
    int16_t value; // in a binding: the direction, e.g. -32767 or +32767
};

// The event seen as a joystick-button or hat event (SDL_JoyButtonEvent / SDL_JoyHatEvent, 4 bytes).
struct InputEvent_Button {
    uint8_t type;
    uint8_t device;
    uint8_t button; // button or hat number
    uint8_t state;  // button state or hat value
};

struct InputEvent {
    uint8_t latch;                 // 0: 1 while an axis binding is held past the threshold
    uint8_t type;                  // 1: SDL event type (input_key_down ...); 0 = no binding
    uint8_t reserved_2[2];         // 2
    InputEvent_Key key;            // 4
    InputEvent_Mouse_Button mouse; // 24
    InputEvent_Axis jaxis;         // 32
    InputEvent_Button jbutton;     // 38
    uint8_t valid;                 // 42: 1 in a record built from an event or by from_key/from_device
    uint8_t reserved_43;           // 43

    // The incoming event in every view; valid 1, latch 0.
    static InputEvent from_sdl_event(const SDL_Event& event);
    // A key-down binding of the symbol (modifiers 0, device 0).
    static InputEvent from_key(int32_t sym);
    // A binding of the given type: 5/6 mouse button code; 7 axis code in direction value;
    // 10 joystick button code (state 1); other types carry nothing more. Device 0.
    static InputEvent from_device(uint8_t type, int32_t code, int32_t value);
    // The unbound record: all zero but valid 1 (type 0, shown as "unknown").
    static InputEvent unbound();

    // Whether the incoming event is a press or release of this binding. Axis bindings keep
    // their latch here: crossing into the bound direction presses once, back to the centre
    // releases once.
    bool matches(const InputEvent& event);

    // Whether the bound key or mouse button is held now (SDL's key and mouse state);
    // joystick bindings answer false.
    bool is_pressed() const;
    // The same against a given key-state array and mouse-button mask; symbols and buttons
    // outside them answer false.
    bool is_pressed(const uint8_t* key_state, int key_count, uint32_t mouse_buttons) const;

    // The binding as a label ("left control + a", "Mouse 0, left", "J0, Axis 1 = -100", ...).
    std::string readable_name() const;
};

// The names of the set SDL modifier bits, joined without separator; "" when none.
std::string modifier_names(int32_t bits);

// The first 20 bytes of an SDL 1.2 event as bindings and replays store it (SDL_Event is 24
// bytes on 64-bit Linux): the bytes that the event's kind defines, the rest zero.
void stored_event_bytes(const SDL_Event& event, uint8_t out[20]);

static_assert(sizeof(InputEvent_Key) == 20, "keyboard view");
static_assert(offsetof(InputEvent_Key, sym) == 8 && offsetof(InputEvent_Key, mod) == 12 &&
                  offsetof(InputEvent_Key, unicode) == 16, "keyboard view offsets");
static_assert(sizeof(InputEvent_Mouse_Button) == 8, "mouse button view");
static_assert(sizeof(InputEvent_Axis) == 6 && offsetof(InputEvent_Axis, value) == 4, "axis view");
static_assert(sizeof(InputEvent_Button) == 4, "button view");
static_assert(sizeof(InputEvent) == 44, "InputEvent is 44 bytes");
static_assert(offsetof(InputEvent, latch) == 0 && offsetof(InputEvent, type) == 1 &&
                  offsetof(InputEvent, key) == 4 && offsetof(InputEvent, mouse) == 24 &&
                  offsetof(InputEvent, jaxis) == 32 && offsetof(InputEvent, jbutton) == 38 &&
                  offsetof(InputEvent, valid) == 42, "InputEvent offsets");

// The views mirror SDL 1.2's own event records, which are copied into them byte for byte.
static_assert(sizeof(SDL_KeyboardEvent) == 20 && offsetof(SDL_KeyboardEvent, keysym) == 4 &&
                  offsetof(SDL_KeyboardEvent, keysym.sym) == 8 &&
                  offsetof(SDL_KeyboardEvent, keysym.mod) == 12, "SDL keyboard event");
static_assert(sizeof(SDL_MouseButtonEvent) == 8 && offsetof(SDL_MouseButtonEvent, button) == 2,
              "SDL mouse button event");
static_assert(sizeof(SDL_JoyAxisEvent) == 6 && offsetof(SDL_JoyAxisEvent, value) == 4, "SDL axis event");
static_assert(sizeof(SDL_JoyButtonEvent) == 4 && sizeof(SDL_JoyHatEvent) == 4, "SDL button and hat events");
