/*
 * Builds, combines, inverts and applies 4x4 float matrices for row vectors, and clips integer
 * rectangles. Each matrix builder fills only the entries that differ from an identity or an
 * all-zero start. The product chains such matrices, and the transform functions multiply a vector
 * by the result. Nothing here keeps state between calls, so the one order that matters is that of
 * the factors in a product.
 */
#include "core/framework_math.h"

#include <algorithm>
#include <cmath>

namespace fna {

Matrix Matrix::CreateTranslation(float x, float y, float z)
{
    Matrix m = Identity();
    m.M41 = x;
    m.M42 = y;
    m.M43 = z;
    return m;
}

Matrix Matrix::CreateScale(float x, float y, float z)
{
    // The fields default to zero, so setting the diagonal is enough. M44 must be 1: in a product
    // it carries the translation row of the right-hand matrix into the result.
    Matrix m;
    m.M11 = x;
    m.M22 = y;
    m.M33 = z;
    m.M44 = 1;
    return m;
}

Matrix Matrix::CreateRotationZ(float radians)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    Matrix m = Identity();
    // Row 1 is the image of the x axis: (1, 0) becomes (c, s), so a quarter turn takes it to about
    // (0, 1).
    m.M11 = c;
    m.M12 = s;
    m.M21 = -s;
    m.M22 = c;
    return m;
}

Matrix Matrix::CreateOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                           float zFarPlane)
{
    Matrix m;
    // With left 0 and right 800, M11 is 0.0025 and M41 is -1, so x = 800 gives 2 - 1 = 1. Passing
    // bottom greater than top flips y. Two equal opposite limits divide by zero and give
    // non-finite entries.
    m.M11 = 2.0f / (right - left);
    m.M22 = 2.0f / (top - bottom);
    m.M33 = 1.0f / (zNearPlane - zFarPlane);
    m.M41 = (left + right) / (left - right);
    m.M42 = (top + bottom) / (bottom - top);
    m.M43 = zNearPlane / (zNearPlane - zFarPlane);
    m.M44 = 1;
    return m;
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    // The result goes into a separate matrix, so a = a * b reads unchanged operands. Order
    // matters: scale 2 times translation 10 takes x = 3 to 16, the reverse order to 26.
    Matrix r;
    r.M11 = a.M11 * b.M11 + a.M12 * b.M21 + a.M13 * b.M31 + a.M14 * b.M41;
    r.M12 = a.M11 * b.M12 + a.M12 * b.M22 + a.M13 * b.M32 + a.M14 * b.M42;
    r.M13 = a.M11 * b.M13 + a.M12 * b.M23 + a.M13 * b.M33 + a.M14 * b.M43;
    r.M14 = a.M11 * b.M14 + a.M12 * b.M24 + a.M13 * b.M34 + a.M14 * b.M44;
    r.M21 = a.M21 * b.M11 + a.M22 * b.M21 + a.M23 * b.M31 + a.M24 * b.M41;
    r.M22 = a.M21 * b.M12 + a.M22 * b.M22 + a.M23 * b.M32 + a.M24 * b.M42;
    r.M23 = a.M21 * b.M13 + a.M22 * b.M23 + a.M23 * b.M33 + a.M24 * b.M43;
    r.M24 = a.M21 * b.M14 + a.M22 * b.M24 + a.M23 * b.M34 + a.M24 * b.M44;
    r.M31 = a.M31 * b.M11 + a.M32 * b.M21 + a.M33 * b.M31 + a.M34 * b.M41;
    r.M32 = a.M31 * b.M12 + a.M32 * b.M22 + a.M33 * b.M32 + a.M34 * b.M42;
    r.M33 = a.M31 * b.M13 + a.M32 * b.M23 + a.M33 * b.M33 + a.M34 * b.M43;
    r.M34 = a.M31 * b.M14 + a.M32 * b.M24 + a.M33 * b.M34 + a.M34 * b.M44;
    r.M41 = a.M41 * b.M11 + a.M42 * b.M21 + a.M43 * b.M31 + a.M44 * b.M41;
    r.M42 = a.M41 * b.M12 + a.M42 * b.M22 + a.M43 * b.M32 + a.M44 * b.M42;
    r.M43 = a.M41 * b.M13 + a.M42 * b.M23 + a.M43 * b.M33 + a.M44 * b.M43;
    r.M44 = a.M41 * b.M14 + a.M42 * b.M24 + a.M43 * b.M34 + a.M44 * b.M44;
    return r;
}

Vector3 transform(Vector3 p, const Matrix& m)
{
    return {p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + m.M41, p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + m.M42,
            p.X * m.M13 + p.Y * m.M23 + p.Z * m.M33 + m.M43};
}

Vector2 transform(Vector2 p, const Matrix& m)
{
    // z counts as 0, so row 3 plays no part.
    return {p.X * m.M11 + p.Y * m.M21 + m.M41, p.X * m.M12 + p.Y * m.M22 + m.M42};
}

Vector4 transform(Vector4 v, const Matrix& m)
{
    // W weights the translation row: 1 moves the vector as a point, 0 ignores the translation. The
    // resulting W is returned undivided.
    return {v.X * m.M11 + v.Y * m.M21 + v.Z * m.M31 + v.W * m.M41, v.X * m.M12 + v.Y * m.M22 + v.Z * m.M32 + v.W * m.M42,
            v.X * m.M13 + v.Y * m.M23 + v.Z * m.M33 + v.W * m.M43, v.X * m.M14 + v.Y * m.M24 + v.Z * m.M34 + v.W * m.M44};
}

Rectangle Rectangle::Intersect(const Rectangle& a, const Rectangle& b)
{
    // Edges are computed in 64 bits because X + Width can pass the int32 range, where Right()
    // would wrap. Spans 0..10 and 6..16 give left 6, right 10 and width 4.
    const int64_t left = std::max<int64_t>(a.X, b.X);
    const int64_t top = std::max<int64_t>(a.Y, b.Y);
    const int64_t right = std::min(int64_t{a.X} + a.Width, int64_t{b.X} + b.Width);
    const int64_t bottom = std::min(int64_t{a.Y} + a.Height, int64_t{b.Y} + b.Height);
    // Rectangles that merely touch count as not overlapping. Past this test, with Width and Height
    // of both positive, the differences are no larger than the smaller input size, so the casts
    // below lose nothing.
    if (right <= left || bottom <= top) return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top)};
}


Matrix Matrix::Invert(const Matrix& m)
{
    // Cofactor expansion through the 2 x 2 minors of the two row pairs.
    const float s0 = m.M11 * m.M22 - m.M21 * m.M12, s1 = m.M11 * m.M23 - m.M21 * m.M13;
    // The s values come from rows 1 and 2, the c values from rows 3 and 4; equal indices mean the
    // same column pair.
    const float s2 = m.M11 * m.M24 - m.M21 * m.M14, s3 = m.M12 * m.M23 - m.M22 * m.M13;
    const float s4 = m.M12 * m.M24 - m.M22 * m.M14, s5 = m.M13 * m.M24 - m.M23 * m.M14;
    const float c5 = m.M33 * m.M44 - m.M43 * m.M34, c4 = m.M32 * m.M44 - m.M42 * m.M34;
    const float c3 = m.M32 * m.M43 - m.M42 * m.M33, c2 = m.M31 * m.M44 - m.M41 * m.M34;
    const float c1 = m.M31 * m.M43 - m.M41 * m.M33, c0 = m.M31 * m.M42 - m.M41 * m.M32;
    // Each s is paired with the c of the two other columns, with the sign of that column choice.
    // There is no test for a zero determinant.
    const float inverseDeterminant = 1.0f / (s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0);
    Matrix r;
    // Entries are cofactors in transposed position: M12 here is the cofactor of the input's M21.
    // For scale (2, 4, 5), s0 is 8, c5 is 5 and the determinant 40, so M11 is 4 * 5 / 40 = 0.5.
    r.M11 = (m.M22 * c5 - m.M23 * c4 + m.M24 * c3) * inverseDeterminant;
    r.M12 = (-m.M12 * c5 + m.M13 * c4 - m.M14 * c3) * inverseDeterminant;
    r.M13 = (m.M42 * s5 - m.M43 * s4 + m.M44 * s3) * inverseDeterminant;
    r.M14 = (-m.M32 * s5 + m.M33 * s4 - m.M34 * s3) * inverseDeterminant;
    r.M21 = (-m.M21 * c5 + m.M23 * c2 - m.M24 * c1) * inverseDeterminant;
    r.M22 = (m.M11 * c5 - m.M13 * c2 + m.M14 * c1) * inverseDeterminant;
    r.M23 = (-m.M41 * s5 + m.M43 * s2 - m.M44 * s1) * inverseDeterminant;
    r.M24 = (m.M31 * s5 - m.M33 * s2 + m.M34 * s1) * inverseDeterminant;
    r.M31 = (m.M21 * c4 - m.M22 * c2 + m.M24 * c0) * inverseDeterminant;
    r.M32 = (-m.M11 * c4 + m.M12 * c2 - m.M14 * c0) * inverseDeterminant;
    r.M33 = (m.M41 * s4 - m.M42 * s2 + m.M44 * s0) * inverseDeterminant;
    r.M34 = (-m.M31 * s4 + m.M32 * s2 - m.M34 * s0) * inverseDeterminant;
    r.M41 = (-m.M21 * c3 + m.M22 * c1 - m.M23 * c0) * inverseDeterminant;
    r.M42 = (m.M11 * c3 - m.M12 * c1 + m.M13 * c0) * inverseDeterminant;
    r.M43 = (-m.M41 * s3 + m.M42 * s1 - m.M43 * s0) * inverseDeterminant;
    r.M44 = (m.M31 * s3 - m.M32 * s1 + m.M33 * s0) * inverseDeterminant;
    return r;
}

Vector3 transform_normal(Vector3 n, const Matrix& m)
{
    // The length is not restored: a scale of 2 doubles it.
    return {n.X * m.M11 + n.Y * m.M21 + n.Z * m.M31, n.X * m.M12 + n.Y * m.M22 + n.Z * m.M32,
            n.X * m.M13 + n.Y * m.M23 + n.Z * m.M33};
}

}  // namespace fna
