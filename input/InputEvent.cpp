// InputEvent: building bindings, matching events against them and against a given key state.
#include "input/InputEvent.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <SDL_keyboard.h>

#include "base/Log.h"
#include "base/Shared_Helpers.h"

namespace {

// Bytes of the SDL 1.2 event union that each kind of event defines.
size_t defined_event_bytes(uint8_t type)
{
    // Gives the size of the union member for each kind. Any other type answers 20, the whole
    // stored length, so an unknown event is copied as it lies.
    switch (type) {
    case SDL_ACTIVEEVENT: return sizeof(SDL_ActiveEvent);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return sizeof(SDL_KeyboardEvent);
    case SDL_MOUSEMOTION: return sizeof(SDL_MouseMotionEvent);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return sizeof(SDL_MouseButtonEvent);
    case SDL_JOYAXISMOTION: return sizeof(SDL_JoyAxisEvent);
    case SDL_JOYBALLMOTION: return sizeof(SDL_JoyBallEvent);
    case SDL_JOYHATMOTION: return sizeof(SDL_JoyHatEvent);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: return sizeof(SDL_JoyButtonEvent);
    case SDL_VIDEORESIZE: return sizeof(SDL_ResizeEvent);
    case SDL_VIDEOEXPOSE: return sizeof(SDL_ExposeEvent);
    case SDL_QUIT: return sizeof(SDL_QuitEvent);
    default: return 20;
    }
}

// Copies the field's bytes to its offset. Callers pass offsets from offsetof, and offset plus the
// field size must stay within 20.
template <class T>
void put_field(uint8_t out[20], size_t offset, const T& value)
{
    std::memcpy(out + offset, &value, sizeof value);
}

} // namespace

// Field by field for the kinds whose records hold padding: SDL leaves the padding of the events
// it builds uninitialised, and those bytes would make the same key press store different bytes
// in the settings file and the replays from run to run.
void stored_event_bytes(const SDL_Event& event, uint8_t out[20])
{
    // Zeroing first keeps the padding, and every byte past a short record, at 0.
    std::memset(out, 0, 20);
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_KeyboardEvent& k = event.key;
        // Keysym fields sit at keysym's base plus their own offset, so sym lands at 4 + 4 = 8,
        // where InputEvent_Key keeps it.
        const size_t sym = offsetof(SDL_KeyboardEvent, keysym);
        put_field(out, offsetof(SDL_KeyboardEvent, type), k.type);
        put_field(out, offsetof(SDL_KeyboardEvent, which), k.which);
        put_field(out, offsetof(SDL_KeyboardEvent, state), k.state);
        put_field(out, sym + offsetof(SDL_keysym, scancode), k.keysym.scancode);
        put_field(out, sym + offsetof(SDL_keysym, sym), k.keysym.sym);
        put_field(out, sym + offsetof(SDL_keysym, mod), k.keysym.mod);
        put_field(out, sym + offsetof(SDL_keysym, unicode), k.keysym.unicode);
        return;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        put_field(out, offsetof(SDL_MouseMotionEvent, type), m.type);
        put_field(out, offsetof(SDL_MouseMotionEvent, which), m.which);
        put_field(out, offsetof(SDL_MouseMotionEvent, state), m.state);
        put_field(out, offsetof(SDL_MouseMotionEvent, x), m.x);
        put_field(out, offsetof(SDL_MouseMotionEvent, y), m.y);
        put_field(out, offsetof(SDL_MouseMotionEvent, xrel), m.xrel);
        put_field(out, offsetof(SDL_MouseMotionEvent, yrel), m.yrel);
        return;
    }
    case SDL_JOYAXISMOTION: {
        const SDL_JoyAxisEvent& a = event.jaxis;
        put_field(out, offsetof(SDL_JoyAxisEvent, type), a.type);
        put_field(out, offsetof(SDL_JoyAxisEvent, which), a.which);
        put_field(out, offsetof(SDL_JoyAxisEvent, axis), a.axis);
        put_field(out, offsetof(SDL_JoyAxisEvent, value), a.value);
        return;
    }
    case SDL_JOYBALLMOTION: {
        const SDL_JoyBallEvent& b = event.jball;
        put_field(out, offsetof(SDL_JoyBallEvent, type), b.type);
        put_field(out, offsetof(SDL_JoyBallEvent, which), b.which);
        put_field(out, offsetof(SDL_JoyBallEvent, ball), b.ball);
        put_field(out, offsetof(SDL_JoyBallEvent, xrel), b.xrel);
        put_field(out, offsetof(SDL_JoyBallEvent, yrel), b.yrel);
        return;
    }
    case SDL_VIDEORESIZE: {
        const SDL_ResizeEvent& r = event.resize;
        put_field(out, offsetof(SDL_ResizeEvent, type), r.type);
        put_field(out, offsetof(SDL_ResizeEvent, w), r.w);
        put_field(out, offsetof(SDL_ResizeEvent, h), r.h);
        return;
    }
    default: {
        // These kinds are copied whole, up to 20 bytes. A joystick button event fills bytes 0 to 3
        // and leaves 4 to 19 at zero.
        const size_t n = defined_event_bytes(event.type);
        std::memcpy(out, &event, n < 20 ? n : 20);
    }
    }
}

InputEvent InputEvent::from_sdl_event(const SDL_Event& event)
{
    uint8_t bytes[20];
    stored_event_bytes(event, bytes);
    InputEvent record{};
    record.type = event.type;
    // Each view takes its own prefix of the same 20 bytes (key 20, mouse 8, axis 6, button 4).
    // Whichever view matches() reads then finds the event's fields at SDL's offsets.
    std::memcpy(&record.key, bytes, sizeof(record.key));
    std::memcpy(&record.mouse, bytes, sizeof(record.mouse));
    std::memcpy(&record.jaxis, bytes, sizeof(record.jaxis));
    std::memcpy(&record.jbutton, bytes, sizeof(record.jbutton));
    // With valid 1 here and in the binding, matches() compares key symbols without modifiers.
    record.valid = 1;
    record.latch = 0;
    return record;
}

InputEvent InputEvent::from_key(int32_t sym)
{
    InputEvent record{};
    record.type = input_key_down;
    // The type is set both in the record and in the keyboard view, so the binding reads like an
    // event record built by from_sdl_event.
    record.key.type = input_key_down;
    record.key.device = 0;
    record.key.sym = sym;
    record.key.mod = 0;
    record.valid = 1;
    return record;
}

InputEvent InputEvent::from_device(uint8_t type, int32_t code, int32_t value)
{
    InputEvent record{};
    record.type = type;
    record.valid = 1;
    if (is_mouse_type(type)) {
        // Codes and values are narrowed to the view's field, so a code of 256 would store button
        // 0.
        record.mouse.button = static_cast<uint8_t>(code);
    } else if (type == input_joy_axis) {
        record.jaxis.axis = static_cast<uint8_t>(code);
        record.jaxis.value = static_cast<int16_t>(value);
    } else if (type == input_joy_button_down) {
        record.jbutton.button = static_cast<uint8_t>(code);
        record.jbutton.state = 1;
    }
    return record;
}

InputEvent InputEvent::unbound()
{
    // Type 0 fails every kind test in matches(), so this record never fires.
    InputEvent record{};
    record.valid = 1;
    return record;
}

bool InputEvent::matches(const InputEvent& event)
{
    const uint8_t t = event.type;
    // Only types 2 to 11 can go on. Mouse motion, balls and hats inside that range fall through to
    // false at the end.
    if (t < input_key_down || t > input_joy_button_up)
        return false;

    if (is_key_type(t)) {
        // Symbol 0 is "no key": such a binding never fires, whatever SDL reports as unknown.
        if (!is_key_type(type) || key.sym == 0)
            return false;
        // When both records have valid 1, modifiers are ignored, so a press of a with left control
        // held still fires a binding of a. A record with valid 0 on either side also needs equal
        // modifier bits.
        if (valid && event.valid)
            return key.sym == event.key.sym;
        return key.sym == event.key.sym && key.mod == event.key.mod;
    }
    if (is_mouse_type(t))
        return is_mouse_type(type) && mouse.device == event.mouse.device && mouse.button == event.mouse.button;

    if (t == input_joy_axis) {
        if (type != input_joy_axis || jaxis.axis != event.jaxis.axis || jaxis.device != event.jaxis.device)
            return false;
        const int value = event.jaxis.value;
        const bool centred = value > -axis_press_threshold && value < axis_press_threshold;
        // A press also needs the stick outside the centre zone: a binding captured near the
        // threshold would otherwise fire on every small movement around the centre.
        if (std::abs(value - static_cast<int>(jaxis.value)) < axis_press_threshold && latch == 0 && !centred) {
            latch = 1;
            log_info("\naxis" + to_string(static_cast<int>(jaxis.axis)) + " down");
            return true;
        }
        if (centred && latch == 1) {
            latch = 0;
            log_info("\naxis" + to_string(static_cast<int>(jaxis.axis)) + " up");
            return true;
        }
        return false;
    }
    if (is_joy_button_type(t))
        return is_joy_button_type(type) && jbutton.button == event.jbutton.button &&
               jbutton.device == event.jbutton.device;
    return false;
}

bool InputEvent::is_pressed(const uint8_t* key_state, int key_count, uint32_t mouse_buttons) const
{
    // The key state array is indexed by symbol. A null array, or a symbol outside 0 to key_count -
    // 1, answers false.
    if (is_key_type(type))
        return key_state && key.sym >= 0 && key.sym < key_count && key_state[key.sym] != 0;
    if (is_mouse_type(type))
        return mouse.button >= 1 && mouse.button <= 32 && ((mouse_buttons >> (mouse.button - 1)) & 1u) != 0;
    return false;
}

std::string modifier_names(int32_t bits)
{
    static const struct { int32_t bit; const char* name; } names[] = {
        {KMOD_NUM, "numlock"},         {KMOD_CAPS, "capslock"},      {KMOD_LCTRL, "left control"},
        {KMOD_RCTRL, "right control"}, {KMOD_RSHIFT, "right shift"}, {KMOD_LSHIFT, "left shift"},
        {KMOD_RALT, "right alt"},      {KMOD_LALT, "left alt"},
    };
    std::string text;
    // Names join in table order, not bit order: left control with left shift gives "left
    // controlleft shift". Bits missing from the table add nothing.
    for (const auto& n : names)
        if (bits & n.bit)
            text += n.name;
    return text;
}
