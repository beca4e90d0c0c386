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
    return {p.X * m.M11 + p.Y * m.M21 + m.M41, p.X * m.M12 + p.Y * m.M22 + m.M42};
}

Vector4 transform(Vector4 v, const Matrix& m)
{
    return {v.X * m.M11 + v.Y * m.M21 + v.Z * m.M31 + v.W * m.M41, v.X * m.M12 + v.Y * m.M22 + v.Z * m.M32 + v.W * m.M42,
            v.X * m.M13 + v.Y * m.M23 + v.Z * m.M33 + v.W * m.M43, v.X * m.M14 + v.Y * m.M24 + v.Z * m.M34 + v.W * m.M44};
}

Rectangle Rectangle::Intersect(const Rectangle& a, const Rectangle& b)
{
    const int64_t left = std::max<int64_t>(a.X, b.X);
    const int64_t top = std::max<int64_t>(a.Y, b.Y);
    const int64_t right = std::min(int64_t{a.X} + a.Width, int64_t{b.X} + b.Width);
    const int64_t bottom = std::min(int64_t{a.Y} + a.Height, int64_t{b.Y} + b.Height);
    if (right <= left || bottom <= top) return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top)};
}

}  // namespace fna
