#pragma once
// The OpenGL state of the game's 3D scene: projection, one directional light and colour-tracking
// materials from the current player profile, blending and texturing; the per-frame light and
// default view; and the picking ray through the mouse.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Vec3.h"

struct Player_Profile;
struct Mouse_Picking;

// Sets the scene state for a window of the given size (first frame and after every resize).
// A height of 0 gets the viewport and nothing else.
void setup_gl_state(const Player_Profile& profile, int32_t width, int32_t height);
// Light 0 and the front-and-back material from the profile, colour tracking on.
void setup_lights_and_material(const Player_Profile& profile);

// Starts a frame: clears colour and depth, loads the identity and sets light 0's direction, so
// the light keeps its direction relative to the eye whatever the view does. When what is drawn
// first sets every pixel (`colour_covered`, the sky), only depth is cleared.
void begin_world_frame(bool colour_covered = false);
// The view when there is no camera: the well seen from 21 f in front and 6 f above.
void apply_default_view(float factor);
// How far the view stands back for a well of the given size in cells:
// max((height + 5) / 20, (width + 5) / 10).
float view_distance_factor(int32_t well_width, int32_t well_height);

// Runs draw with the modelview matrix rotated by angle degrees about the Y axis, restored after.
void with_rotation_about_y(float angle, const std::function<void()>& draw);
// Runs draw with the modelview matrix saved and restored.
void with_saved_modelview(const std::function<void()>& draw);

// The current OpenGL matrices (column-major, as OpenGL keeps them) and viewport.
struct Gl_View {
    double modelview[16];
    double projection[16];
    int32_t viewport[4];
};
Gl_View current_gl_view();

// The ray through window pixel (x, y) (origin top left) at window depth 0..1, from the given
// matrices (column-major, as OpenGL keeps them) and viewport. False, outputs unchanged, when the
// matrices cannot be inverted.
bool pick_ray_from(const double modelview[16], const double projection[16], const int32_t viewport[4], int32_t x,
                   int32_t y, double depth, Vec3& origin, Vec3& direction);
// The same with the current OpenGL matrices and viewport.
bool pick_ray(int32_t x, int32_t y, double depth, Vec3& origin, Vec3& direction);
// The record's ray through the mouse, or through the window centre while the profile grabs the
// mouse; its direction points towards the viewer.
void update_mouse_ray(Mouse_Picking& record, const Player_Profile& profile);

// Reads the whole window (bottom row first) as B, G, R bytes, rows packed without padding.
void read_frame_bgr(int32_t width, int32_t height, std::vector<uint8_t>& out);
