#pragma once
// Vec2: a single-precision 2D vector of presentation and content data (sprite
// offsets and scales, GUI positions, particle and camera values). Never part
// of simulated state; the simulation converts to fixed point by truncating
// each component x 65536 through its own types. Converts implicitly to the
// framework's Vector2 and Vector3 (z = 0), explicitly from its Vector2.
//
// Single-precision arithmetic; square roots and trigonometry are evaluated in
// double and rounded to float (float_math.h); angles are radians, counter-
// clockwise with y up. IEEE rules apply: NaN is unequal to everything, +0
// equals -0, normalising a zero vector without a _can_be_zero form gives NaN.
// get_digital_direction raises ArithmeticException for a NaN x it must sign.
// Text: "x y" through utils::pack_to_string. A plain 8-byte value; nothing
// allocates except the text forms. Any thread.

#include "core/float_math.h"
#include "core/record.h"
#include "core/framework_math.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

struct Vec3;

struct Vec2 {
    float x = 0;
    float y = 0;

    static const Vec2 zero, one, down, up, left, right;
    static const Vec2 invalid;   // NaN with the sign bit set (0xFFC00000) in both
    static const Vec2 infinity;  // the largest finite float in both, not the IEEE infinity

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr explicit Vec2(float v) : x(v), y(v) {}
    constexpr explicit Vec2(const fna::Vector2& v) : x(v.X), y(v.Y) {}
    constexpr operator fna::Vector2() const { return {x, y}; }
    constexpr operator fna::Vector3() const { return {x, y, 0}; }

    bool IsZero() const { return x == 0 && y == 0; }
    bool IsNotZero() const { return !IsZero(); }

    float get_magnitude_squared() const { return x * x + y * y; }
    float get_magnitude() const { return float_math::sqrt(get_magnitude_squared()); }
    float dot(Vec2 v) const { return x * v.x + y * v.y; }
    float get_distance(Vec2 v) const { return Vec2(x - v.x, y - v.y).get_magnitude(); }
    float get_distance_squared(Vec2 v) const { return Vec2(v.x - x, v.y - y).get_magnitude_squared(); }

    void normalize()
    {
        const float m = get_magnitude();
        x /= m;
        y /= m;
    }
    void normalize_can_be_zero()
    {
        const float m = get_magnitude();
        if (m != 0) {
            x /= m;
            y /= m;
        }
    }
    float normalize_and_get_magnitude()
    {
        const float m = get_magnitude();
        x /= m;
        y /= m;
        return m;
    }
    float normalize_and_get_magnitude_can_be_zero()
    {
        const float m = get_magnitude();
        if (m == 0) return 0;
        x /= m;
        y /= m;
        return m;
    }
    Vec2 get_normalized() const
    {
        Vec2 v = *this;
        v.normalize();
        return v;
    }
    Vec2 get_normalized_can_be_zero() const
    {
        const float m = get_magnitude();
        return m == 0 ? zero : Vec2(x / m, y / m);
    }
    void clamp_magnitude(float max)
    {
        const float m = get_magnitude();
        if (m != 0 && max < m) {
            x = (x / m) * max;
            y = (y / m) * max;
        }
    }
    Vec2 get_clamp_magnitude(float max) const
    {
        Vec2 v = *this;
        v.clamp_magnitude(max);
        return v;
    }
    void lerp(Vec2 target, float t)
    {
        x = x + (target.x - x) * t;
        y = y + (target.y - y) * t;
    }
    Vec2 get_floor() const { return {float_math::floor(x), float_math::floor(y)}; }
    Vec2 get_ceil() const { return {float_math::ceil(x), float_math::ceil(y)}; }
    void set_min(Vec2 v) { *this = get_min(v); }
    void set_max(Vec2 v) { *this = get_max(v); }
    Vec2 get_min(Vec2 v) const { return {float_math::minimum(x, v.x), float_math::minimum(y, v.y)}; }
    Vec2 get_max(Vec2 v) const { return {float_math::maximum(x, v.x), float_math::maximum(y, v.y)}; }

    // Maps the point through a 4x4 row-vector matrix (fields M11..M44, the
    // translation in M41, M42) with a perspective divide.
    template <class Matrix>
    Vec2 get_projected(const Matrix& m) const
    {
        const float w = x * m.M14 + y * m.M24 + m.M44;
        return {(x * m.M11 + y * m.M21 + m.M41) / w, (x * m.M12 + y * m.M22 + m.M42) / w};
    }

    static Vec2 new_direction(float radians) { return {float_math::cos(radians), float_math::sin(radians)}; }
    float get_angle() const { return float_math::atan2(y, x); }
    Vec2 get_rotated(float radians) const
    {
        const float s = float_math::sin(radians);
        const float c = float_math::cos(radians);
        return {c * x - s * y, c * y + x * s};
    }
    void rotate(float radians) { *this = get_rotated(radians); }
    Vec2 get_rotated_90_degrees_counter_clockwise() const { return {-y, x}; }
    Vec2 get_rotated_90_degrees_clockwise() const { return {y, -x}; }
    Vec2 get_digital_direction() const;
    void linear_damping(Vec2 target, float step);
    void damping(Vec2 target, float a, float b);

    // True only for another Vec2 whose components pass ==.
    template <class T>
    bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, Vec2>) return x == other.x && y == other.y;
        else return false;
    }
    int32_t GetHashCode() const { return float_math::truncate_to_int32(x + y); }
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text);

    Vec2& operator+=(Vec2 v) { return *this = {x + v.x, y + v.y}; }
    Vec2& operator-=(Vec2 v) { return *this = {x - v.x, y - v.y}; }
    Vec2& operator*=(float s) { return *this = {x * s, y * s}; }
    Vec2& operator/=(float s) { return *this = {x / s, y / s}; }
};

inline constexpr Vec2 Vec2::zero{0, 0};
inline constexpr Vec2 Vec2::one{1, 1};
inline constexpr Vec2 Vec2::down{0, -1};
inline constexpr Vec2 Vec2::up{0, 1};
inline constexpr Vec2 Vec2::left{-1, 0};
inline constexpr Vec2 Vec2::right{1, 0};
inline constexpr Vec2 Vec2::invalid{std::bit_cast<float>(0xFFC00000u), std::bit_cast<float>(0xFFC00000u)};
inline constexpr Vec2 Vec2::infinity{std::bit_cast<float>(0x7F7FFFFFu), std::bit_cast<float>(0x7F7FFFFFu)};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator+(Vec2 a, float s) { return {a.x + s, a.y + s}; }
inline Vec2 operator-(Vec2 a, float s) { return {a.x - s, a.y - s}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {s * a.x, s * a.y}; }
inline Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vec2 operator/(Vec2 a, Vec2 b) { return {a.x / b.x, a.y / b.y}; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }
// Both components satisfy the comparison.
inline bool operator<=(Vec2 a, Vec2 b) { return a.x <= b.x && a.y <= b.y; }
inline bool operator>=(Vec2 a, Vec2 b) { return a.x >= b.x && a.y >= b.y; }

KEX_STRUCT(Vec2,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y))
