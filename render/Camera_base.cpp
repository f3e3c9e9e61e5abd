// Camera_base: setting, stepping, the view transform and the camera keys.
#include "render/Camera_base.h"

#include <cmath>

#include <GL/gl.h>

#include "game/Logic_Step.h"

namespace {

constexpr float radians_per_degree = 3.14159265358979f / 180.0f;

} // namespace

Matrix4x4 camera_rotation_xyz(float angle1, float angle2, float angle3)
{
    // The rotations apply in the order x, then y, then z.
    return rotation_matrix_x(angle1) * rotation_matrix_y(angle2) * rotation_matrix_z(angle3);
}

Matrix4x4 camera_rotation_look(float angle1, float angle2)
{
    // Yaw about y, then pitch about x, with no roll.
    return rotation_matrix_y(angle1) * rotation_matrix_x(angle2);
}

void camera_show_cursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

Camera_base::Camera_base()
{
    set(0.0f, 0.0f, 22.0f, 0.0f, 0.0f, 0.0f, camera_max_speed, camera_rate, camera_damping);
}

void Camera_base::set(float x, float y, float z, float a1, float a2, float a3, float max_speed_, float rate_,
                      float damping_)
{
    // Every call blanks all bindings, so they must be assigned after set, including after the
    // constructors' own calls.
    for (InputEvent& binding : bindings)
        binding = InputEvent{};
    max_speed = max_speed_;
    rate = rate_;
    damping = damping_;
    position = Vec3(x, y, z);
    // The angles are stored in radians: 90 degrees becomes 1.5708.
    angle1 = a1 * radians_per_degree;
    angle2 = a2 * radians_per_degree;
    angle3 = a3 * radians_per_degree;
    view = camera_rotation_xyz(angle1, angle2, angle3);
    velocity = Vec3();
}

void Camera_base::update()
{
    const float dt = frame_time;
    // a is the speed gained in this step and r the turn in radians: with rate 12 and dt 0.02, a =
    // 0.24 and r = 0.024.
    const float a = rate * dt;
    const float r = rate * 0.1f * dt;
    // back is the view's third column and side its first; moving forward subtracts back.
    const Vec3 back(view(0, 2), view(1, 2), view(2, 2));
    const Vec3 side(view(0, 0), view(1, 0), view(2, 0));
    auto is_held = [this](int binding) { return held[camera_index(binding)]; };

    // Up and down would take the view's fourth column, which is zero: they do not move the
    // camera and do not count as movement.
    if (is_held(bind_camera_forward))
        velocity -= back * a;
    if (is_held(bind_camera_backward))
        velocity += back * a;
    if (is_held(bind_camera_left))
        velocity -= side * a;
    if (is_held(bind_camera_right))
        velocity += side * a;

    // Turning circles the eye around the world origin.
    struct Turn { int binding; float* angle; float sign; Matrix4x4 (*rotation)(float); };
    const Turn turns[] = {
        {bind_camera_tilt_cw, &angle1, 1.0f, rotation_matrix_x},
        {bind_camera_tilt_ccw, &angle1, -1.0f, rotation_matrix_x},
        {bind_camera_pan_cw, &angle2, 1.0f, rotation_matrix_y},
        {bind_camera_pan_ccw, &angle2, -1.0f, rotation_matrix_y},
        {bind_camera_roll_cw, &angle3, 1.0f, rotation_matrix_z},
        {bind_camera_roll_ccw, &angle3, -1.0f, rotation_matrix_z},
    };
    bool turned = false;
    // Each held turn changes its angle and rotates the position about the origin by the same
    // amount, so opposite keys held together cancel.
    for (const Turn& turn : turns) {
        if (!is_held(turn.binding))
            continue;
        *turn.angle += turn.sign * r;
        position = turn.rotation(turn.sign * r).transform_point(position);
        turned = true;
    }
    // Angles beyond 1000 radians are reset, and the view rebuilt, only in a step with a turn.
    if (turned) {
        for (float* angle : {&angle1, &angle2, &angle3})
            if (std::fabs(*angle) > 1000.0f)
                *angle = 0.0f;
        view = camera_rotation_xyz(angle1, angle2, angle3);
    }

    // Damping acts only while no movement key is held: with damping 3 and dt 0.02, the velocity
    // loses 6% per step.
    if (!is_held(bind_camera_forward) && !is_held(bind_camera_backward) && !is_held(bind_camera_left) &&
        !is_held(bind_camera_right))
        velocity -= velocity * damping * dt;
    const float speed = velocity.length();
    // The clamp keeps the direction: a speed of 10 with a maximum of 8 is scaled by 0.8.
    if (speed > max_speed)
        velocity *= max_speed / speed;
    position += velocity * dt;
}

void Camera_base::apply()
{
    // OpenGL reads the row-major values as columns: the transpose, which is the inverse rotation.
    glMultMatrixf(view.m);
    // The translation comes after the rotation, so the eye's position is moved to the origin
    // before the rotation applies.
    glTranslatef(-position.x, -position.y, -position.z);
}

void Camera_base::handle_event(const SDL_Event& event, int, int)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return;
    const InputEvent incoming = InputEvent::from_sdl_event(event);
    // Every binding that matches sets its flag: true on a press, false on a release.
    for (int i = 0; i < camera_binding_count; ++i)
        if (bindings[i].matches(incoming))
            held[i] = event.type == SDL_KEYDOWN;
}

void Camera_base::draw_overlay(int, int) {}
