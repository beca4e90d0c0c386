#pragma once
// The framework's plain value types that textures, fonts and shader
// parameters carry: float vectors, a 4x4 float matrix (row-major fields M11 ..
// M44, as the framework names them) and an integer rectangle. They hold values
// only; the program's own value records (Vec2, Rect_s ...) convert to them
// where they meet the framework.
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

struct Rectangle {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace fna
