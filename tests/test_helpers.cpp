// Text conversions, paths, text fields, rounding and matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "base/Matrix4x4.h"
#include "base/Shared_Helpers.h"

TEST(Helpers, ToStringFormatsLikeAStream)
{
    // to_string is expected to match default stream output with six significant digits, so 1/3
    // prints as 0.333333 and 1234567.0 switches to exponent form 1.23457e+06.
    EXPECT_EQ(to_string(20090305), "20090305");
    EXPECT_EQ(to_string(-7), "-7");
    EXPECT_EQ(to_string(0.5f), "0.5");
    EXPECT_EQ(to_string(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(to_string(1234567.0), "1.23457e+06");
}

TEST(Helpers, FromStringKeepsTargetOnFailure)
{
    // Starting at 5 shows whether a failed parse wrote anything. Bad text and an out-of-range
    // number must both return false and leave the target as it was.
    int value = 5;
    EXPECT_FALSE(from_string("abc", value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(from_string("99999999999999999999", value)); // overflow must not write the limit
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(from_string("42", value));
    EXPECT_EQ(value, 42);
    float f = 1.0f;
    EXPECT_TRUE(from_string("2.25", f));
    EXPECT_EQ(f, 2.25f);
}

TEST(Helpers, ZeroPad2)
{
    // Only one-digit input gains a leading zero. Longer text passes through unchanged, and empty
    // input becomes "0".
    const struct { const char* in; const char* out; } cases[] = {
        {"7", "07"}, {"12", "12"}, {"123", "123"}, {"", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(zero_pad2(c.in), c.out);
    }
}

TEST(Helpers, FileExtension)
{
    const struct { const char* path; const char* ext; } cases[] = {
        {"data/font/x.y/readme", ""}, {"music.pak", "pak"}, {".exe", ""},     {"./quillmarn", ""},
        {"a\\b.c\\d", ""},            {"QUILLMARN.EXE", "EXE"}, {"a.b.tga", "tga"}, {"noext", ""},
        {"trailing.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_extension(c.path), c.ext);
    }
}

TEST(Helpers, TextFieldsAreZeroedCutAndTerminated)
{
    // The 5-byte field is pre-filled with 'x' so every byte must be overwritten. Text is cut to
    // four characters to leave room for the terminator, the rest is zero-filled, and null acts
    // like empty.
    const struct { const char* text; std::string field; } cases[] = {
        {"ab", std::string("ab\0\0\0", 5)},
        {"abcdef", std::string("abcd\0", 5)},
        {"", std::string(5, '\0')},
        {nullptr, std::string(5, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        char field[5] = {'x', 'x', 'x', 'x', 'x'};
        set_text_field(field, c.text);
        EXPECT_EQ(std::string(field, sizeof field), c.field);
    }
}

TEST(Helpers, Rounding)
{
    // Halves round toward positive infinity: -0.5 goes to 0, 2.5 to 3 and -1.5 to -1. Other values
    // go to the nearest integer, so -2.51 gives -3.
    const struct { float in; float out; } cases[] = {
        {-0.5f, 0.0f}, {2.5f, 3.0f}, {-1.5f, -1.0f}, {0.49f, 0.0f}, {-2.51f, -3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(round_half_up(c.in), c.out);
    }
    EXPECT_EQ(round_vec3(Vec3(0.5f, -0.5f, 1.4f)), Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(clampf(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clampf(-5.0f, 0.0f, 1.0f), 0.0f);
    // A zero-length vector comes back as zero instead of being divided by its length. (0,3,4) has
    // length 5, giving (0,0.6,0.8).
    EXPECT_EQ(normalize(Vec3(0, 0, 0)), Vec3(0, 0, 0));
    EXPECT_EQ(normalize(Vec3(0, 3, 4)), Vec3(0, 0.6f, 0.8f));
}

namespace {

// Reports each element outside the tolerance by its flat index, so a failure points at the exact
// entry.
void expect_near(const Matrix4x4& a, const Matrix4x4& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

} // namespace

TEST(Matrix, RotationsFollowTheRightHandRule)
{
    const float quarter = static_cast<float>(M_PI / 2);
    const struct { const char* name; Matrix4x4 m; Vec3 in; Vec3 out; } cases[] = {
        {"x turns y to z", rotation_matrix_x(quarter), {0, 1, 0}, {0, 0, 1}},
        {"y turns z to x", rotation_matrix_y(quarter), {0, 0, 1}, {1, 0, 0}},
        {"z turns x to y", rotation_matrix_z(quarter), {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 r = c.m.transform_point(c.in);
        // A tolerance is needed because cos of a float quarter turn is not exactly zero.
        EXPECT_NEAR(r.x, c.out.x, 1e-6f);
        EXPECT_NEAR(r.y, c.out.y, 1e-6f);
        EXPECT_NEAR(r.z, c.out.z, 1e-6f);
    }
    const Matrix4x4 rz = rotation_matrix_z(0.3f);
    EXPECT_FLOAT_EQ(rz(0, 1), -std::sin(0.3f)); // row-major: element (0,1) is -s
}

TEST(Matrix, InverseTimesOriginalIsIdentity)
{
    // The three rotations plus the translation and scale tweaks give a general invertible matrix
    // rather than a pure rotation.
    Matrix4x4 m = rotation_matrix_x(0.7f) * rotation_matrix_y(-1.2f) * rotation_matrix_z(2.0f);
    m(0, 3) = 3.0f;
    m(1, 3) = -2.0f;
    m(2, 2) *= 4.0f;
    m(0, 0) = 0.0f; // forces a row swap in the elimination
    Matrix4x4 inv = m;
    ASSERT_TRUE(inv.inverse());
    // Both product orders are checked against the identity within 1e-5.
    expect_near(inv * m, Matrix4x4::identity(), 1e-5f);
    expect_near(m * inv, Matrix4x4::identity(), 1e-5f);
}

TEST(Matrix, SingularMatrixHasNoInverse)
{
    Matrix4x4 m = Matrix4x4::identity();
    // Zeroing one diagonal entry makes the matrix singular, so inverse must report failure.
    m(2, 2) = 0.0f;
    EXPECT_FALSE(m.inverse());
}

TEST(Matrix, TransposeAndCheckedAccess)
{
    Matrix4x4 m;
    // Each element holds its own flat index, so transposed positions can be compared by value.
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    const Matrix4x4 t = m.transposed();
    EXPECT_EQ(t(1, 0), m(0, 1));
    EXPECT_EQ(t(3, 2), m(2, 3));
    EXPECT_EQ(m.at(15), 15.0f);
    // at checks the flat index against 0..15 and throws out_of_range for 16 and for -1.
    try {
        m.at(16);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Matri4x4 segfault");
    }
    EXPECT_THROW(m.at(-1), std::out_of_range);
}
