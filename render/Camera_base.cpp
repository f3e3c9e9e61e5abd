// Camera_base: the view rotation and the view transform.
#include "render/Camera_base.h"

#include <GL/gl.h>

Matrix4x4 Camera_base::view_rotation(const Vec3& degrees)
{
    constexpr float radians_per_degree = 3.14159265358979f / 180.0f;
    return rotation_matrix_x(degrees.x * radians_per_degree) * rotation_matrix_y(degrees.y * radians_per_degree) *
           rotation_matrix_z(degrees.z * radians_per_degree);
}

void Camera_base::apply()
{
    // OpenGL reads the row-major values as columns: the transpose, which is the inverse rotation.
    glMultMatrixf(view.m);
    glTranslatef(-position.x, -position.y, -position.z);
}
