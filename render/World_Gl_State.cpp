// World OpenGL state, lighting, default view, picking ray and frame read-back.
#include "render/World_Gl_State.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "settings/Player_Profile.h"
#include "base/Shared_Helpers.h"
#include "render/Mouse_Picking.h"
#include "render/Sdl_Gl_Window.h"

namespace {

const GLfloat light0_position[4] = {50.0f, 50.0f, 150.0f, 0.0f}; // w = 0: a directional light

} // namespace

void setup_gl_state(const Player_Profile& profile, int32_t width, int32_t height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The viewport is set even for a zero height; returning before gluPerspective avoids dividing
    // by zero in the aspect ratio.
    glViewport(0, 0, width, height);
    if (height == 0)
        return;
    // 60 degrees vertical, near 0.1, far 300; a window of 800 x 600 gives an aspect of 1.333.
    gluPerspective(60.0, static_cast<double>(width) / height, 0.1, 300.0);
    setup_lights_and_material(profile);
    if (profile.back_face_culling) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_NORMALIZE);
    // GL_BLEND is the scene's texture mode; the sky and the fonts switch to their own modes and
    // put this one back.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glClearColor(0.58f, 0.62f, 0.75f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setup_lights_and_material(const Player_Profile& profile)
{
    glLightfv(GL_LIGHT0, GL_AMBIENT, profile.light0_ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, profile.light0_diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, profile.light0_specular);
    glEnable(GL_LIGHT0);

    const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Zeroing the global ambient leaves light 0's ambient as the only ambient term; the viewer
    // stays at infinity and lighting stays one-sided.
    glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, zero);
    glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, zero);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);

    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, profile.material_ambient);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, profile.material_shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, profile.material_specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, profile.material_diffuse);

    // With colour material on, each glColor sets the diffuse reflectance of front and back faces,
    // so per-vertex colours are lit.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    // The position is taken through the modelview current at this call; begin_world_frame sets it
    // again under the identity each frame.
    glLightfv(GL_LIGHT0, GL_POSITION, light0_position);
}

void begin_world_frame(bool colour_covered)
{
    // Clearing the colour that a sky then covers costs a pass over every pixel for nothing.
    glClear(colour_covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // Set right after the identity, so the direction is fixed in eye space; set after the camera
    // transform it would turn with the world instead.
    glLightfv(GL_LIGHT0, GL_POSITION, light0_position);
}

void apply_default_view(float factor)
{
    // Example: a factor of 1.5 moves the scene by (0, 9, -31.5).
    glTranslatef(0.0f, 6.0f * factor, -21.0f * factor);
}

float view_distance_factor(int32_t well_width, int32_t well_height)
{
    // Example: a well 10 wide and 20 high gives 25 / 20 = 1.25 by height and 15 / 10 = 1.5 by
    // width, so 1.5.
    const double by_height = (well_height + 5) / 20.0;
    const double by_width = (well_width + 5) / 10.0;
    return static_cast<float>(by_height > by_width ? by_height : by_width);
}

void with_rotation_about_y(float angle, const std::function<void()>& draw)
{
    glPushMatrix();
    glRotatef(angle, 0.0f, 1.0f, 0.0f);
    draw();
    glPopMatrix();
}

void with_saved_modelview(const std::function<void()>& draw)
{
    // The matrix mode is set again after draw, since draw may leave the projection current and the
    // pop must reach the modelview stack.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    draw();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

bool pick_ray_from(const double modelview[16], const double projection[16], const int32_t viewport[4], int32_t x,
                   int32_t y, double depth, Vec3& origin, Vec3& direction)
{
    const GLint view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    // OpenGL's window y runs up from the bottom: with a viewport 600 high, mouse y 0 becomes 600.
    const double window_y = static_cast<double>(viewport[3] - y);
    double near_point[3];
    double far_point[3];
    if (gluUnProject(x, window_y, depth, modelview, projection, view, &near_point[0], &near_point[1],
                     &near_point[2]) != GL_TRUE)
        return false;
    // One unit deeper; with depth 0 this is the far plane, so the ray runs from the near plane to
    // the far plane.
    if (gluUnProject(x, window_y, depth + 1.0, modelview, projection, view, &far_point[0], &far_point[1],
                     &far_point[2]) != GL_TRUE)
        return false;
    // The outputs are written only after both unprojections succeed.
    origin = Vec3(static_cast<float>(near_point[0]), static_cast<float>(near_point[1]),
                  static_cast<float>(near_point[2]));
    direction = normalize(Vec3(static_cast<float>(far_point[0] - near_point[0]),
                               static_cast<float>(far_point[1] - near_point[1]),
                               static_cast<float>(far_point[2] - near_point[2])));
    return true;
}

Gl_View current_gl_view()
{
    Gl_View view{};
    GLint viewport[4] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    // Read into GLint, the type glGetIntegerv writes, then copied over.
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i)
        view.viewport[i] = viewport[i];
    return view;
}

bool pick_ray(int32_t x, int32_t y, double depth, Vec3& origin, Vec3& direction)
{
    const Gl_View view = current_gl_view();
    return pick_ray_from(view.modelview, view.projection, view.viewport, x, y, depth, origin, direction);
}

void update_mouse_ray(Mouse_Picking& record, const Player_Profile& profile)
{
    int32_t x = record.mouse_x;
    int32_t y = record.mouse_y;
    // Uses the window's size, not the viewport's; without a window the mouse position is used even
    // while grabbing.
    if (profile.grab_mouse && record.window) {
        x = static_cast<int32_t>(record.window->width * 0.5);
        y = static_cast<int32_t>(record.window->height * 0.5);
    }
    pick_ray(x, y, 0.0, record.ray_origin, record.ray_direction);
    // The unprojected direction points away from the eye; flipping it makes the record's ray point
    // towards the viewer.
    record.ray_direction = -record.ray_direction;
}

void read_frame_bgr(int32_t width, int32_t height, std::vector<uint8_t>& out)
{
    // A negative width or height counts as 0, which leaves the vector empty and reads nothing.
    out.resize(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 3);
    if (out.empty())
        return;
    // Rows of a width that is not a multiple of 4 would be padded to 4 bytes by default and
    // overrun a buffer of width x height x 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_BGR gives each pixel as blue, green, red bytes, rows from the bottom of the window up.
    glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, out.data());
}
