#pragma once
// The mouse-picking record of the world: the last mouse position, the picking ray through it
// (recomputed every frame) and the queue of SDL events that the game's mouse play takes one at
// a time.

#include <cstdint>
#include <deque>

#include <SDL.h>

#include "app/Vec3.h"

class Sdl_Gl_Window;
class WORLD;

struct Mouse_Picking {
    int32_t mouse_x = 0;            // window pixels, origin top left (as SDL reports it)
    int32_t mouse_y = 0;
    Vec3 ray_origin;
    Vec3 ray_direction;             // unit length, pointing towards the viewer
    Sdl_Gl_Window* window = nullptr; // whose size the ray uses
    std::deque<SDL_Event> events;   // appended by the world's event handler
    uint8_t mouse_hold = 0;         // the player's piece is held by the mouse
    WORLD* world = nullptr;
};
