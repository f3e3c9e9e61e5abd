// Rays through the mouse in the well's own space, and the outline of the cell under it.
#include "render/Well_Mouse.h"

#include <GL/gl.h>

#include <cstring>

#include "game/Playfield.h"
#include "render/Block_Mesh.h"
#include "render/Gl_Vertex_Sink.h"
#include "render/World_Gl_State.h"

Well_Mouse_Rays::Well_Mouse_Rays(const double view[16], const double projection[16], const int32_t viewport[4],
                                 int32_t width, int32_t height, int32_t depth)
{
    // view * translate(-w/2, -h/2, -d/2): the translation column takes the shift through the
    // view's rotation.
    std::memcpy(modelview_, view, sizeof modelview_);
    // Column-major: element 12 + row is view's row times (t, 1). With view = identity and a 10 x
    // 20 x 4 well this gives (-5, -10, -2, 1); columns 0 to 11 stay as copied.
    const double t[3] = {-0.5 * width, -0.5 * height, -0.5 * depth};
    for (int row = 0; row < 4; ++row)
        modelview_[12 + row] = view[12 + row] + view[row] * t[0] + view[4 + row] * t[1] + view[8 + row] * t[2];
    std::memcpy(projection_, projection, sizeof projection_);
    std::memcpy(viewport_, viewport, sizeof viewport_);
}

Well_Mouse_Rays Well_Mouse_Rays::from_current_view(const Playfield& field)
{
    // Reads the matrices at the moment of the call, so it must run while the view the well is
    // drawn in is current, before its centring translation.
    const Gl_View view = current_gl_view();
    return Well_Mouse_Rays(view.modelview, view.projection, view.viewport, field.grid.width, field.grid.height,
                           field.grid.depth);
}

void Well_Mouse_Rays::aim_at_centre(int32_t x, int32_t y)
{
    // Once set, the x and y passed to ray_at are ignored for the life of this object.
    centre_ = true;
    centre_x_ = x;
    centre_y_ = y;
}

bool Well_Mouse_Rays::ray_at(int32_t x, int32_t y, Mouse_Ray& ray) const
{
    if (centre_) {
        x = centre_x_;
        y = centre_y_;
    }
    // Depth 0 puts the origin on the near plane and the second unprojected point on the far plane.
    if (!pick_ray_from(modelview_, projection_, viewport_, x, y, 0.0, ray.origin, ray.direction))
        return false;
    // Towards the viewer, as the frame's picking ray points.
    ray.direction = -ray.direction;
    return true;
}

void draw_mouse_marker(const Mouse_Marker& marker, const Playfield& field, bool skybox)
{
    if (!marker.inside)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glLineWidth(marker.wide ? 4.0f : 1.0f);
    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    static const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Red wins over the choice between black and white.
    glColor4fv(marker.red ? red : (skybox ? black : white));
    glPushMatrix();
    // The same centring as the rays' modelview, so the outline lands on the cell the ray met.
    glTranslatef(-0.5f * static_cast<float>(field.grid.width), -0.5f * static_cast<float>(field.grid.height),
                 -0.5f * static_cast<float>(field.grid.depth));
    Gl_Vertex_Sink sink;
    sink.begin(Primitive::line_strip);
    // Layer z = 0 only: the cell is chosen by column and row alone.
    emit_cube_outline(sink, static_cast<float>(marker.column), static_cast<float>(marker.row), 0.0f);
    sink.end();
    glPopMatrix();
    glPopAttrib();
}
