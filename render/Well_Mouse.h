#pragma once
// The mouse over the well: rays through window pixels in the well's own space, taken from the
// view in which the well is drawn, and the outline of the cell under the mouse.
//
// The picking ray of the frame is made before the camera (in eye space), but the well is drawn
// through the camera and centred on the origin. The rays here are unprojected through that same
// view and centring, so that the cell they meet is the cell drawn under the mouse.

#include <cstdint>

#include "game/Playfield_Mouse.h"

class Playfield;

class Well_Mouse_Rays : public Mouse_Ray_Source {
public:
    // view: the modelview (column-major, as OpenGL keeps it) in which the centred well is drawn,
    // before its centring; projection and viewport as OpenGL keeps them; the well's extents.
    Well_Mouse_Rays(const double view[16], const double projection[16], const int32_t viewport[4], int32_t width,
                    int32_t height, int32_t depth);
    // The same from the current OpenGL matrices and viewport.
    static Well_Mouse_Rays from_current_view(const Playfield& field);

    // With the mouse grabbed, every ray goes through the window centre.
    void aim_at_centre(int32_t x, int32_t y);

    bool ray_at(int32_t x, int32_t y, Mouse_Ray& ray) const override;

private:
    double modelview_[16]; // the view with the centring: well cells to eye space
    double projection_[16];
    int32_t viewport_[4];
    bool centre_ = false;
    int32_t centre_x_ = 0;
    int32_t centre_y_ = 0;
};

// The outline of the cell under the mouse when it lies in the well, drawn in the current view
// (before the well's centring): white, or black over the skybox; 4 pixels wide while the
// player's piece is held, and red while the mouse is also over the piece.
void draw_mouse_marker(const Mouse_Marker& marker, const Playfield& field, bool skybox);
