// The bindings against SDL's live state: whether a binding is held now, and its readable name
// (SDL's key names). Kept apart so that headless programs need no SDL library at all.
#include "input/InputEvent.h"

#include <cmath>

#include <SDL_keyboard.h>
#include <SDL_mouse.h>

#include "base/Shared_Helpers.h"

namespace {

std::string key_name(int32_t sym)
{
    // SDL's own answer for a symbol outside its table; its table is only read inside the range.
    if (sym <= 0 || sym >= SDLK_LAST)
        return "unknown key";
    return SDL_GetKeyName(static_cast<SDLKey>(sym));
}

} // namespace

bool InputEvent::is_pressed() const
{
    int key_count = 0;
    const uint8_t* keys = SDL_GetKeyState(&key_count);
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    return is_pressed(keys, key_count, buttons);
}

std::string InputEvent::readable_name() const
{
    if (is_key_type(type)) {
        std::string name;
        if (key.mod != 0)
            name += modifier_names(key.mod);
        if (key.mod != 0 && key.sym != 0)
            name += " + ";
        if (key.sym != 0)
            name += key_name(key.sym);
        return name;
    }
    if (is_mouse_type(type)) {
        static const char* const buttons[] = {"left", "middle", "right", "wheel up", "wheel down"};
        std::string name = "Mouse " + to_string(static_cast<int>(mouse.device)) + ", ";
        if (mouse.button >= 1 && mouse.button <= 5)
            return name + buttons[mouse.button - 1];
        return name + "button " + to_string(static_cast<int>(mouse.button));
    }
    if (type == input_joy_axis) {
        const int percent = static_cast<int>(std::floor(jaxis.value / 32767.0 * 100.0));
        return "J" + to_string(static_cast<int>(jaxis.device)) + ", Axis " +
               to_string(static_cast<int>(jaxis.axis)) + " = " + to_string(percent);
    }
    if (is_joy_button_type(type))
        return "J" + to_string(static_cast<int>(jbutton.device)) + ", Button " +
               to_string(static_cast<int>(jbutton.button));
    return "unknown";
}
