// Matrix products, inverse, transpose and rotations.
#include "base/Matrix4x4.h"

#include <cmath>
#include <stdexcept>
#include <utility>

Matrix4x4 Matrix4x4::identity()
{
    // The member initializer leaves all sixteen entries zero, so only the diagonal needs setting:
    // (row, column) (1, 1) is index 1 * 4 + 1 = 5, and likewise 0, 10 and 15.
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

float& Matrix4x4::at(int index)
{
    if (index < 0 || index > 15)
        throw std::out_of_range("Matri4x4 segfault");
    return m[index];
}

float Matrix4x4::at(int index) const
{
    if (index < 0 || index > 15)
        throw std::out_of_range("Matri4x4 segfault");
    return m[index];
}

// Each entry of the result is row `row` of this matrix dotted with column `col` of o, so (A *
// B).transform_point(p) equals A.transform_point(B.transform_point(p)) for affine matrices: B acts
// first.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(row, k) * o(k, col);
            r(row, col) = sum;
        }
    return r;
}

Vec3 Matrix4x4::transform_point(const Vec3& p) const
{
    const Matrix4x4& a = *this;
    // The fourth row is never read and w stays 1, so column 3 adds the translation.
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

bool Matrix4x4::inverse()
{
    // Elimination runs on a copy, and *this is assigned only after all four columns succeed; a
    // false return leaves the matrix as it was.
    Matrix4x4 a = *this;
    Matrix4x4 inv = identity();
    for (int col = 0; col < 4; ++col) {
        // The pivot is the largest magnitude in the column from row col down. For column values 0,
        // 2, -3, 1 it is row 2. Only an exact zero fails; a tiny pivot still divides.
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a(row, col)) > std::fabs(a(pivot, col)))
                pivot = row;
        if (a(pivot, col) == 0.0f)
            return false;
        // Every row swap and scaling is applied to inv as well, so inv collects the same row
        // operations that turn a into the identity.
        if (pivot != col)
            for (int k = 0; k < 4; ++k) {
                std::swap(a(pivot, k), a(col, k));
                std::swap(inv(pivot, k), inv(col, k));
            }
        const float scale = 1.0f / a(col, col);
        for (int k = 0; k < 4; ++k) {
            a(col, k) *= scale;
            inv(col, k) *= scale;
        }
        // The pivot column is cleared in rows above as well as below, so no back substitution is
        // needed after the loop.
        for (int row = 0; row < 4; ++row) {
            if (row == col)
                continue;
            const float f = a(row, col);
            if (f == 0.0f)
                continue;
            for (int k = 0; k < 4; ++k) {
                a(row, k) -= f * a(col, k);
                inv(row, k) -= f * inv(col, k);
            }
        }
    }
    *this = inv;
    return true;
}

Matrix4x4 Matrix4x4::transposed() const
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(col, row) = (*this)(row, col);
    return r;
}

Matrix4x4 rotation_matrix_x(float angle)
{
    // Angles are in radians. At a quarter turn, rotation_matrix_x takes +y to +z,
    // rotation_matrix_y takes +z to +x and rotation_matrix_z takes +x to +y.
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4x4 r = Matrix4x4::identity();
    r(1, 1) = c; r(1, 2) = -s;
    r(2, 1) = s; r(2, 2) = c;
    return r;
}

Matrix4x4 rotation_matrix_y(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4x4 r = Matrix4x4::identity();
    r(0, 0) = c;  r(0, 2) = s;
    r(2, 0) = -s; r(2, 2) = c;
    return r;
}

Matrix4x4 rotation_matrix_z(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4x4 r = Matrix4x4::identity();
    r(0, 0) = c; r(0, 1) = -s;
    r(1, 0) = s; r(1, 1) = c;
    return r;
}
