/*
 * Builds SDL 1.2 input events by hand for the tests: keys, mouse buttons and motion, and joystick
 * axes and buttons. Each builder zeroes the whole event union before filling in its own member, so
 * every field it does not set reads as zero.
 */
#pragma once
// SDL 1.2 input events made by hand for the tests, zeroed beyond their own fields.

#include <cstdint>
#include <cstring>

#include <SDL_events.h>

inline SDL_Event key_event(uint8_t type, int32_t sym)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.key.type = type;
    // The state follows the type: only SDL_KEYDOWN gives SDL_PRESSED, and any other type gives
    // SDL_RELEASED.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    return e;
}
inline SDL_Event key_down(int32_t sym) { return key_event(SDL_KEYDOWN, sym); }
inline SDL_Event key_up(int32_t sym) { return key_event(SDL_KEYUP, sym); }

inline SDL_Event mouse_button(uint8_t type, uint8_t button, uint16_t x = 0, uint16_t y = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.button.type = type;
    e.button.button = button;
    // The same rule as for keys: only SDL_MOUSEBUTTONDOWN counts as pressed.
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event mouse_motion(uint16_t x, uint16_t y, uint8_t buttons = 0, int16_t dx = 1, int16_t dy = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.motion.type = SDL_MOUSEMOTION;
    // `buttons` is the mask of held buttons, 0 by default; the default xrel of 1 gives a default
    // motion a nonzero relative move.
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

inline SDL_Event joy_axis(uint8_t axis, int16_t value, uint8_t device = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.jaxis.type = SDL_JOYAXISMOTION;
    e.jaxis.which = device;
    e.jaxis.axis = axis;
    e.jaxis.value = value;
    return e;
}

inline SDL_Event joy_button(uint8_t type, uint8_t button, uint8_t device = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.jbutton.type = type;
    e.jbutton.which = device;
    e.jbutton.button = button;
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
