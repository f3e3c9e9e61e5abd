// The joystick set-up and its description.
#include "input/Joysticks.h"

#include <SDL.h>

#include "base/Log.h"
#include "base/Shared_Helpers.h"

std::string init_joysticks(std::vector<SDL_Joystick*>& joysticks, bool html)
{
    // The restart closes every handle: none may stay in the list, whether the restart works or not.
    joysticks.clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        const std::string failure = std::string("\nCould not initialize Joystick support:") + SDL_GetError();
        log_error(failure);
        return (html ? "<br>" : "") + failure;
    }
    // Joystick events flow from SDL's start on. Switching them on anyway would throw away every
    // event waiting in SDL's queue (a close of the window, keys), as SDL does on every switch.
    if (SDL_JoystickEventState(SDL_QUERY) != SDL_ENABLE)
        SDL_JoystickEventState(SDL_ENABLE);
    const auto piece = [html](const char* tag) { return html ? std::string(tag) : std::string(); };
    std::string text;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick) {
            log_error("\ncould not open joystick " + to_string(i) + ": " + SDL_GetError());
            continue;
        }
        joysticks.push_back(joystick);
        // The device names its own name: text in the page, never markup.
        const char* name = SDL_JoystickName(i);
        const std::string shown = name ? (html ? html_escaped(name) : std::string(name)) : std::string();
        text += piece("<ul>") + "\nJoystick no. " + to_string(i) + piece("<li>") + "\nname   : " + shown +
                piece("<li>") + "\naxes   : " + to_string(SDL_JoystickNumAxes(joystick)) + piece("<li>") +
                "\nbuttons: " + to_string(SDL_JoystickNumButtons(joystick)) + piece("<li>") +
                "\nhats   : " + to_string(SDL_JoystickNumHats(joystick)) + piece("<li>") +
                "\nballs  : " + to_string(SDL_JoystickNumBalls(joystick)) + piece("</ul>");
    }
    return text;
}
