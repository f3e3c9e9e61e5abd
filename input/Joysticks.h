#pragma once
// The joystick set-up: SDL's joystick part started afresh, joystick events switched on and every
// joystick opened, with a description of what was found (plain text for the menus, an HTML
// fragment for the setup window's help view).

#include <string>
#include <vector>

#include <SDL_joystick.h>

// Restarts SDL's joystick part and opens every joystick into the list (emptied first: the
// restart closes the handles it held). Returns the description, "" when there is no joystick;
// a failed restart is described (and logged) instead and leaves the list empty.
std::string init_joysticks(std::vector<SDL_Joystick*>& joysticks, bool html);
