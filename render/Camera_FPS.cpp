// The mouse cameras: mouse look, the look toggle, the border camera and the crosshair.
#include "render/Camera_FPS.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "render/Camera_BorderPush.h"
#include "render/Camera_FPS_toggle.h"

namespace {

constexpr float half_pi = 3.14159265358979f * 0.5f;
// 100 pixels of motion turn the view by 0.5 radians.
constexpr float mouse_look_rate = 0.005f; // radians per pixel of mouse motion

} // namespace

Camera_FPS::Camera_FPS(Input_Mode& input) : grab_(input)
{
    set(0.0f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f, camera_max_speed, camera_rate, camera_damping);
}

void Camera_FPS::look(const SDL_Event& event)
{
    if (event.type != SDL_MOUSEMOTION)
        return;
    // Pitch is clamped to plus or minus half pi so the view cannot flip over; moving the mouse
    // down (positive yrel) lowers angle2.
    angle2 = std::clamp(angle2 - event.motion.yrel * mouse_look_rate, -half_pi, half_pi);
    angle1 -= event.motion.xrel * mouse_look_rate;
    // Yaw is otherwise unbounded; it is set back to 0 only when its magnitude reaches 10000
    // radians.
    if (std::fabs(angle1) >= 10000.0f)
        angle1 = 0.0f;
    // The view is rebuilt from yaw and pitch only; angle3 is kept but not used here.
    view = camera_rotation_look(angle1, angle2);
}

void Camera_FPS::handle_event(const SDL_Event& event, int window_width, int window_height)
{
    // The base runs first so that the camera keys still move the camera during mouse look.
    Camera_base::handle_event(event, window_width, window_height);
    look(event);
}

void Camera_FPS::draw_overlay(int window_width, int window_height)
{
    draw_crosshair(window_width, window_height);
}

void draw_crosshair(int window_width, int window_height)
{
    const float w = static_cast<float>(window_width);
    const float h = static_cast<float>(window_height);
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    // Each arm from its outer to its inner end, with the direction it points away from the centre.
    struct Arm { float x0, y0, x1, y1, dx, dy; };
    // Each arm runs from 5% to 1% of the window size away from the centre: with a width of 800,
    // the horizontal arms cover 8 to 40 pixels.
    const Arm arms[] = {
        {cx - 0.05f * w, cy, cx - 0.01f * w, cy, -1.0f, 0.0f},
        {cx + 0.05f * w, cy, cx + 0.01f * w, cy, 1.0f, 0.0f},
        {cx, cy - 0.05f * h, cx, cy - 0.01f * h, 0.0f, -1.0f},
        {cx, cy + 0.05f * h, cx, cy + 0.01f * h, 0.0f, 1.0f},
    };
    // Texturing is switched off so the lines take their plain colour; it stays off after the
    // crosshair is drawn.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(5, 0x5555);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const Arm& arm : arms) {
        glVertex2f(arm.x0, arm.y0);
        glVertex2f(arm.x1, arm.y1);
    }
    // The black shadow 5 pixels further out.
    glColor3f(0.0f, 0.0f, 0.0f);
    for (const Arm& arm : arms) {
        // Each shadow arm is the white arm moved 5 pixels along its outward direction.
        glVertex2f(arm.x0 + 5.0f * arm.dx, arm.y0 + 5.0f * arm.dy);
        glVertex2f(arm.x1 + 5.0f * arm.dx, arm.y1 + 5.0f * arm.dy);
    }
    glEnd();
    // The stipple is switched off again; the line width is left at 1.
    glDisable(GL_LINE_STIPPLE);
}

Camera_FPS_toggle::Camera_FPS_toggle(Input_Mode& input)
    : Camera_FPS(input), toggle_binding(InputEvent::from_device(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0))
{
    // The pointer shows from the start because look mode begins off; the grab taken by Camera_FPS
    // stays.
    camera_show_cursor(true);
}

void Camera_FPS_toggle::handle_event(const SDL_Event& event, int window_width, int window_height)
{
    // Outside look mode only the camera keys act, and mouse motion does not turn the view.
    if (look_mode)
        Camera_FPS::handle_event(event, window_width, window_height);
    else
        Camera_base::handle_event(event, window_width, window_height);
    // Only the press flips: a release matches the same button too, and would flip it back.
    if (event.type == SDL_MOUSEBUTTONDOWN && toggle_binding.matches(InputEvent::from_sdl_event(event))) {
        look_mode = !look_mode;
        camera_show_cursor(!look_mode);
    }
}

void Camera_FPS_toggle::draw_overlay(int window_width, int window_height)
{
    if (look_mode)
        draw_crosshair(window_width, window_height);
}

Camera_BorderPush::Camera_BorderPush(Input_Mode& input) : grab_(input)
{
    set(0.0f, 0.0f, 22.0f, 0.0f, 0.0f, 0.0f, camera_max_speed, camera_rate, camera_damping);
}

void Camera_BorderPush::handle_event(const SDL_Event& event, int window_width, int window_height)
{
    Camera_base::handle_event(event, window_width, window_height);
    // A window with a zero side is skipped, which keeps the divisions below away from zero.
    if (event.type != SDL_MOUSEMOTION || window_width <= 0 || window_height <= 0)
        return;
    const float w = static_cast<float>(window_width);
    const float h = static_cast<float>(window_height);
    // Yaw is 0 at the centre and about plus or minus pi at the edges: width 800 and x = 200 give
    // (400 - 200) x 6.283 / 800 = 1.571.
    angle1 = (w * 0.5f - event.motion.x) * 6.283f / w;
    // Pitch is about plus or minus pi/2 at the top and bottom edges, less this event's vertical
    // motion at the mouse-look rate.
    angle2 = (h * 0.5f - event.motion.y) * 3.1415f / h - event.motion.yrel * mouse_look_rate;
    view = camera_rotation_look(angle1, angle2);
}
