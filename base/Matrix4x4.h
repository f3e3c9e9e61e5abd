#pragma once
// Row-major 4x4 float matrix: element (row, column) at index row * 4 + column.
// OpenGL takes the transpose.

#include "base/Vec3.h"

struct Matrix4x4 {
    float m[16] = {};

    static Matrix4x4 identity();

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }

    // Checked element access: an index outside 0..15 throws std::out_of_range("Matri4x4 segfault").
    float& at(int index);
    float at(int index) const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // The point (x, y, z, 1) transformed, without the perspective divide.
    Vec3 transform_point(const Vec3& p) const;

    // Inverts in place by Gauss-Jordan elimination with partial pivoting.
    // Returns false, leaving the matrix unusable, when a pivot is zero.
    bool inverse();
    Matrix4x4 transposed() const;
};
static_assert(sizeof(Matrix4x4) == 64, "Matrix4x4 is sixteen floats");

Matrix4x4 rotation_matrix_x(float angle);
Matrix4x4 rotation_matrix_y(float angle);
Matrix4x4 rotation_matrix_z(float angle);
