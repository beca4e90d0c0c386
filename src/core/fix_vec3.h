#pragma once
// FixVec3: the three-component vector of the simulation (positions and speeds
// of sprites, characters, projectiles, cameras). x and y form the level-plane
// vector Xy. Same rules as FixVec2: raw Fix arithmetic, wrapping sums, and a
// length that saturates at 256.0.
//
// Cost: plain values; nothing allocates except ToString / yaml_serialize.
// Errors: division by a zero Fix raises DivideByZeroException; get_normalized
// of a zero vector gives zero; parse raises what Fix::parse raises.
// Thread-safety: values; any thread.

#include "core/fix_vec2.h"

#include <string>
#include <string_view>

struct FixVec3 {
    Fix x;
    Fix y;
    Fix z;

    static const FixVec3 zero;
    static const FixVec3 one;
    static const FixVec3 UnitX;
    static const FixVec3 UnitY;
    static const FixVec3 UnitZ;

    constexpr FixVec3() = default;
    constexpr FixVec3(Fix s, Fix t, Fix u) : x(s), y(t), z(u) {}
    constexpr FixVec3(FixVec2 v, Fix s) : x(v.x), y(v.y), z(s) {}
    // (x, y, 0).
    constexpr explicit FixVec3(FixVec2 v) : x(v.x), y(v.y), z(0) {}
    // Float components converted as FixVec2 converts them; a Vec2 gives z = 0.
    constexpr explicit FixVec3(Vec2 f) : FixVec3(FixVec2(f), Fix(0)) {}
    constexpr explicit FixVec3(const Vec3& f) : x(Fix::from_float(f.x)), y(Fix::from_float(f.y)), z(Fix::from_float(f.z)) {}
    constexpr explicit FixVec3(const fna::Vector3& f) : FixVec3(Vec3(f)) {}
    constexpr explicit operator Vec3() const { return obsolete_float(); }
    constexpr explicit operator fna::Vector3() const { return obsolete_float(); }
    constexpr Vec3 obsolete_float() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
    // (x, y): z dropped.
    constexpr explicit operator FixVec2() const { return {x, y}; }

    constexpr FixVec2 Xy() const { return {x, y}; }
    constexpr void set_Xy(FixVec2 v)
    {
        x = v.x;
        y = v.y;
    }
    constexpr bool IsZero() const { return x.raw == 0 && y.raw == 0 && z.raw == 0; }

    constexpr FixVec3 operator+() const { return *this; }
    constexpr FixVec3 operator-() const { return {-x, -y, -z}; }
    friend constexpr FixVec3 operator+(FixVec3 v, FixVec3 w) { return {v.x + w.x, v.y + w.y, v.z + w.z}; }
    friend constexpr FixVec3 operator-(FixVec3 v, FixVec3 w) { return {v.x - w.x, v.y - w.y, v.z - w.z}; }
    friend constexpr FixVec3 operator+(FixVec3 v, FixVec2 w) { return {v.x + w.x, v.y + w.y, v.z}; }
    friend constexpr FixVec3 operator+(FixVec3 v, Fix s) { return {v.x + s, v.y + s, v.z + s}; }
    friend constexpr FixVec3 operator+(Fix s, FixVec3 v) { return v + s; }
    friend constexpr FixVec3 operator-(FixVec3 v, Fix s) { return {v.x - s, v.y - s, v.z - s}; }
    friend constexpr FixVec3 operator*(FixVec3 v, Fix s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr FixVec3 operator*(Fix s, FixVec3 v) { return v * s; }
    friend constexpr FixVec3 operator*(FixVec3 v, FixVec3 w) { return {v.x * w.x, v.y * w.y, v.z * w.z}; }
    friend constexpr FixVec3 operator*(FixVec3 v, FixVec2 w) { return {v.x * w.x, v.y * w.y, v.z}; }
    friend constexpr FixVec3 operator/(FixVec3 v, Fix s) { return {v.x / s, v.y / s, v.z / s}; }
    constexpr FixVec3& operator+=(FixVec3 w) { return *this = *this + w; }
    constexpr FixVec3& operator-=(FixVec3 w) { return *this = *this - w; }
    constexpr FixVec3 ScalarAdd(Fix s) const { return *this + s; }
    constexpr FixVec3 ScalarMultiply(Fix s) const { return *this * s; }

    constexpr bool operator==(const FixVec3&) const = default;
    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, FixVec3>) return *this == other;
        else return false;
    }
    constexpr int32_t GetHashCode() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(x.raw) + static_cast<uint32_t>(y.raw) + static_cast<uint32_t>(z.raw));
    }

    constexpr Fix Dot(FixVec3 w) const { return x * w.x + y * w.y + z * w.z; }
    Fix get_magnitude() const
    {
        using namespace fix_vector_detail;
        return saturating_length(square(x) + square(y) + square(z));
    }
    Fix get_magnitude_can_be_zero() const { return IsZero() ? Fix::Zero : get_magnitude(); }
    Fix get_distance(FixVec3 w) const { return (w - *this).get_magnitude_can_be_zero(); }
    // Zero for a zero vector.
    FixVec3 get_normalized() const { return IsZero() ? zero : *this / get_magnitude(); }
    FixVec3 get_min(FixVec3 w) const { return {math::min(x, w.x), math::min(y, w.y), math::min(z, w.z)}; }
    FixVec3 get_max(FixVec3 w) const { return {math::max(x, w.x), math::max(y, w.y), math::max(z, w.z)}; }

    constexpr void lerp(FixVec3 w, Fix t) { *this = *this + (w - *this) * t; }
    // Interpolates by t but moves at most maxStep (a maxStep <= 0 moves nothing).
    void lerp(FixVec3 target, Fix t, Fix maxStep);

    // The three Fix texts separated by single spaces.
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    // As FixVec2::parse: "1 2" is (1.0, 2.0, 2.0).
    static FixVec3 parse(std::string_view text);
    void yaml_deserialize(std::string_view text) { *this = parse(text); }
};

inline constexpr FixVec3 FixVec3::zero{Fix(0), Fix(0), Fix(0)};
inline constexpr FixVec3 FixVec3::one{Fix::One, Fix::One, Fix::One};
inline constexpr FixVec3 FixVec3::UnitX{Fix::One, Fix(0), Fix(0)};
inline constexpr FixVec3 FixVec3::UnitY{Fix(0), Fix::One, Fix(0)};
inline constexpr FixVec3 FixVec3::UnitZ{Fix(0), Fix(0), Fix::One};

namespace math {
inline FixVec3 lerp(FixVec3 v, FixVec3 w, Fix t)
{
    v.lerp(w, t);
    return v;
}
} // namespace math

// Persisted and reflected as a value record of its three components.
KEX_STRUCT(FixVec3,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y),
    KEX_FIELD(3, z))
