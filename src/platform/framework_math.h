#pragma once
// The framework's plain value types that textures, fonts, shader parameters
// and drawing carry: float vectors, a 4x4 float matrix (row-major fields M11 ..
// M44, as the framework names them), an integer point and rectangle, a 3D box
// and a byte colour. They hold values only; the program's own value records
// (Vec2, IntVec2, Rect_s, BoundingBox2d_s, Color_s ...) convert to them where
// they meet the framework.
//
// Cost: trivially copyable aggregates. Any thread.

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
};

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
};

}  // namespace fna
