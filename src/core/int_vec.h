#pragma once
// IntVec2 and IntVec3: signed 32-bit integer vectors (atlas cells, pixel
// positions, grid sizes). Arithmetic wraps modulo 2^32; division truncates
// toward zero, a zero divisor raises DivideByZeroException, and
// -2147483648 / -1 wraps to -2147483648. Conversions: IntVec2 -> Vec2
// implicit; Vec2 -> IntVec2, Vec3 <-> IntVec3 explicit, each float truncated
// toward zero (NaN or out of range gives -2147483648); IntVec2 -> IntVec3
// implicit (z = 0); IntVec2 <-> the framework's Point implicit both ways.
// Equals is true only for a value of the same type with equal components.
// Text: "x y" / "x y z". Plain values; nothing allocates except the text
// forms. Any thread.

#include "core/float_math.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/wrapping.h"
#include "core/record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

struct IntVec2 {
    int32_t x = 0;
    int32_t y = 0;

    static const IntVec2 one, zero;

    constexpr IntVec2() = default;
    constexpr IntVec2(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    explicit IntVec2(Vec2 v) : x(float_math::truncate_to_int32(v.x)), y(float_math::truncate_to_int32(v.y)) {}
    operator Vec2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    constexpr IntVec2(const fna::Point& p) : x(p.X), y(p.Y) {}
    constexpr operator fna::Point() const { return {x, y}; }

    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, IntVec2>) return x == other.x && y == other.y;
        else return false;
    }
    int32_t GetHashCode() const { return wrapping_add(x, y); }
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text);
};

inline constexpr IntVec2 IntVec2::one{1, 1};
inline constexpr IntVec2 IntVec2::zero{0, 0};

struct IntVec3 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr IntVec3() = default;
    constexpr IntVec3(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
    constexpr IntVec3(IntVec2 v) : x(v.x), y(v.y) {}
    explicit IntVec3(const Vec3& v)
        : x(float_math::truncate_to_int32(v.x)), y(float_math::truncate_to_int32(v.y)), z(float_math::truncate_to_int32(v.z))
    {
    }
    explicit operator Vec3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    IntVec2 Xy() const { return {x, y}; }
    void set_Xy(IntVec2 v)
    {
        x = v.x;
        y = v.y;
    }

    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, IntVec3>) return x == other.x && y == other.y && z == other.z;
        else return false;
    }
    int32_t GetHashCode() const { return wrapping_add(wrapping_add(x, y), z); }
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text);
};

inline IntVec2 operator+(IntVec2 a, IntVec2 b) { return {wrapping_add(a.x, b.x), wrapping_add(a.y, b.y)}; }
inline IntVec2 operator-(IntVec2 a, IntVec2 b) { return {wrapping_sub(a.x, b.x), wrapping_sub(a.y, b.y)}; }
inline IntVec2 operator*(IntVec2 a, int32_t s) { return {wrapping_mul(a.x, s), wrapping_mul(a.y, s)}; }
inline IntVec2 operator*(int32_t s, IntVec2 a) { return a * s; }
inline IntVec2 operator/(IntVec2 a, int32_t s) { return {wrapping_div(a.x, s), wrapping_div(a.y, s)}; }
inline bool operator==(IntVec2 a, IntVec2 b) { return a.Equals(b); }
inline bool operator!=(IntVec2 a, IntVec2 b) { return !a.Equals(b); }

inline IntVec3 operator+(const IntVec3& a, const IntVec3& b)
{
    return {wrapping_add(a.x, b.x), wrapping_add(a.y, b.y), wrapping_add(a.z, b.z)};
}
inline IntVec3 operator-(const IntVec3& a, const IntVec3& b)
{
    return {wrapping_sub(a.x, b.x), wrapping_sub(a.y, b.y), wrapping_sub(a.z, b.z)};
}
inline IntVec3 operator*(const IntVec3& a, int32_t s) { return {wrapping_mul(a.x, s), wrapping_mul(a.y, s), wrapping_mul(a.z, s)}; }
inline bool operator==(const IntVec3& a, const IntVec3& b) { return a.Equals(b); }
inline bool operator!=(const IntVec3& a, const IntVec3& b) { return !a.Equals(b); }

KEX_STRUCT(IntVec2,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y))

KEX_STRUCT(IntVec3,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y),
    KEX_FIELD(3, z))
