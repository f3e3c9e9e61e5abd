#pragma once
// The one way an SDL event reaches the menus. Both kinds of menus count window pixels upwards, so
// the event's mouse y is turned once here (height - 1 - y); the window's modal boxes take it
// first (an open box consumes every event), then the immediate-mode Gui queues what is left while
// it is shown. The event's own y is back afterwards, for the window's other handlers.

#include <cstdint>
#include <functional>

#include <SDL.h>

class Glm_Menu_System;
struct Binding_Set;
struct Player_Profile;

namespace imgui {
class Gui;
}

// Either may be null (a window without boxes, a test of one kind of menu).
void forward_event_to_menus(SDL_Event& event, int32_t window_height, Glm_Menu_System* boxes, imgui::Gui* gui);

// Runs the handler with the event's mouse y replaced by height - 1 - y, then puts the event's own
// y back (a handler that consumes the event sets its type to 0, and that stays). Only mouse
// motion and button events carry a y; others reach the handler unchanged (the same two bytes
// hold other data in them, such as the width of a resize).
void with_upward_mouse_y(SDL_Event& event, int32_t window_height, const std::function<void(SDL_Event&)>& handler);

// The binding set whose menu keys the menus follow, handed to the Gui each frame: the profile's
// current set, the first or the last where a damaged index points before or past them.
Binding_Set& menu_binding_set(Player_Profile& profile);
