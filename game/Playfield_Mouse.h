#pragma once
// Mouse play: the cell under the mouse, dragging, turning and dropping landed pieces in the
// mouse-only style, and holding, turning and dropping the player's piece in the other styles.
// Runs once per drawn frame (Playfield::handle_mouse_drag) over every mouse event queued since
// the last frame.
//
// The ray through the mouse is taken in the well's own space (one unit per cell, the well from
// (0, 0, 0) to (width, height, depth)), so that the cell it meets is the cell drawn under the
// mouse whatever the camera does. The drawing turns window pixels into such rays.

#include <cstdint>
#include <deque>

#include <SDL_events.h>

#include "base/Vec3.h"

class Piece_Base;

// A ray in the well's own space.
struct Mouse_Ray {
    Vec3 origin;
    Vec3 direction;
};

// Window pixels (origin top left, as SDL reports them) to rays in the well's space.
class Mouse_Ray_Source {
public:
    virtual ~Mouse_Ray_Source() = default;
    // False when no ray can be made (no view yet).
    virtual bool ray_at(int32_t x, int32_t y, Mouse_Ray& ray) const = 0;
};

// The cell under the ray: where it meets the plane z = 0.5, the middle of the cell layer z = 0
// (the only layer of a flat well). False when the ray runs parallel to that plane.
bool mouse_cell(const Mouse_Ray& ray, int32_t& column, int32_t& row);

// The state of mouse play, kept by the playfield from frame to frame.
struct Mouse_Play {
    // The mouse events of the running game that the next frame plays (Playfield::queue_mouse_event).
    std::deque<SDL_Event> events;
    int32_t x = 0; // the last mouse position, window pixels
    int32_t y = 0;
    uint8_t hold = 0; // the player's piece is held by the mouse (follows its column)
    // Mouse-only style: motion with the left button held drags the landed piece under the mouse
    // sideways, from the column where the drag took it.
    Piece_Base* dragged = nullptr; // a landed piece; checked against the list before every use
    int32_t last_column = 0;

    // Nothing queued, held or dragged: the state of a new game.
    void reset() { *this = Mouse_Play(); }
};

// What the drawing shows for the mouse after a frame's mouse play.
struct Mouse_Marker {
    uint8_t inside = 0; // the cell under the mouse lies in the well: draw its outline
    int32_t column = 0;
    int32_t row = 0;
    uint8_t wide = 0;  // the player's piece is held: the outline is 4 pixels wide
    uint8_t red = 0;   // held and the mouse is over the piece: the outline is red
    uint8_t click = 0; // the mouse is over the player's piece, not held: "click" at the mouse
    int32_t x = 0;     // the mouse, window pixels
    int32_t y = 0;
};
