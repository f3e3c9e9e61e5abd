#pragma once
// The mouse-picking record of the world: the last mouse position and the picking ray through it
// (recomputed every frame, in eye space). The mouse events of a running game, the hold of the
// player's piece and the rays in the well's own space belong to the game's mouse play
// (game/Playfield_Mouse.h, render/Well_Mouse.h).

#include <cstdint>

#include "base/Vec3.h"

class Sdl_Gl_Window;
class WORLD;

struct Mouse_Picking {
    int32_t mouse_x = 0;            // window pixels, origin top left (as SDL reports it)
    int32_t mouse_y = 0;
    Vec3 ray_origin;
    Vec3 ray_direction;             // unit length, pointing towards the viewer
    Sdl_Gl_Window* window = nullptr; // whose size the ray uses
    WORLD* world = nullptr;
};
