#pragma once
// The framework's plain value types that textures, fonts, shader parameters
// and drawing carry: float vectors, a 4x4 float matrix (fields M11 .. M44, as
// the framework names them), an integer point and rectangle, a 3D box and a
// byte colour. They live in core, under the framework's namespace `fna`,
// because they are plain numbers: the program's own value records (Vec2,
// IntVec2, Rect_s, Color_s ...) convert to them, and the framework layer
// (platform/framework_*) draws with them.
//
// Matrices follow the framework convention: a point is a row vector
// multiplied on the left, so in A * B the transform A applies first, and the
// translation sits in M41, M42, M43. Single-precision arithmetic in the order
// written (no contraction), trigonometry in double rounded to float.
//
// Cost: trivially copyable aggregates; every operation is a few flops and
// allocates nothing. Any thread.

#include <cstdint>

namespace fna {

struct Vector2 {
    float X = 0;
    float Y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 0;
    friend bool operator==(const Vector4&, const Vector4&) = default;
};

struct Matrix {
    float M11 = 0, M12 = 0, M13 = 0, M14 = 0;
    float M21 = 0, M22 = 0, M23 = 0, M24 = 0;
    float M31 = 0, M32 = 0, M33 = 0, M34 = 0;
    float M41 = 0, M42 = 0, M43 = 0, M44 = 0;
    friend bool operator==(const Matrix&, const Matrix&) = default;

    static constexpr Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
    static Matrix CreateTranslation(float x, float y, float z);
    static Matrix CreateTranslation(Vector3 position) { return CreateTranslation(position.X, position.Y, position.Z); }
    static Matrix CreateScale(float x, float y, float z);
    static Matrix CreateScale(float scale) { return CreateScale(scale, scale, scale); }
    // Counter-clockwise seen from +z looking down (x towards y) for a positive angle.
    static Matrix CreateRotationZ(float radians);
    // Maps left..right to -1..1, bottom..top to -1..1 and zNearPlane..zFarPlane
    // to 0..-1 (the framework's right-handed convention).
    static Matrix CreateOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                              float zFarPlane);
    // The inverse (cofactors over the determinant); a singular matrix gives
    // non-finite entries, as the framework's does.
    static Matrix Invert(const Matrix& matrix);
};

Matrix operator*(const Matrix& a, const Matrix& b);

// The point (x, y, z, 1) times the matrix, without the division by w.
Vector3 transform(Vector3 position, const Matrix& matrix);
Vector2 transform(Vector2 position, const Matrix& matrix);
Vector4 transform(Vector4 vector, const Matrix& matrix);
// The direction times the matrix's upper 3 x 3 part (no translation).
Vector3 transform_normal(Vector3 normal, const Matrix& matrix);

struct Point {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rectangle {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;

    int32_t Left() const { return X; }
    int32_t Top() const { return Y; }
    // Wrapping sums, as the framework's 32-bit arithmetic.
    int32_t Right() const { return static_cast<int32_t>(static_cast<uint32_t>(X) + static_cast<uint32_t>(Width)); }
    int32_t Bottom() const { return static_cast<int32_t>(static_cast<uint32_t>(Y) + static_cast<uint32_t>(Height)); }
    bool IsEmpty() const { return Width == 0 && Height == 0 && X == 0 && Y == 0; }
    // The common part of both, or the empty rectangle (0, 0, 0, 0) when they
    // do not overlap.
    static Rectangle Intersect(const Rectangle& a, const Rectangle& b);
};

// An axis-aligned box between two corners.
struct BoundingBox {
    Vector3 Min;
    Vector3 Max;
    friend bool operator==(const BoundingBox&, const BoundingBox&) = default;
};

// A colour as the framework draws it: the bytes R, G, B, A in this order in
// memory (the packed little-endian word 0xAABBGGRR), not premultiplied.
struct Color {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    uint8_t A = 0;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
    static constexpr Color Transparent() { return {0, 0, 0, 0}; }
    // Each channel divided by 255, red first.
    Vector4 ToVector4() const
    {
        return {static_cast<float>(R) / 255.0f, static_cast<float>(G) / 255.0f, static_cast<float>(B) / 255.0f,
                static_cast<float>(A) / 255.0f};
    }
};

}  // namespace fna
