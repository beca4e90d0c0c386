#pragma once
// FixVec2: the two-component vector of the deterministic simulation
// (positions on the level plane, speeds, sizes, directions, radii). Every
// operation works on raw Fix values with the Fix rounding, so all machines
// compute identical vectors; sums and differences wrap in 32 bits.
//
// The length saturates: get_magnitude is exact to the nearest raw step below
// 256.0 and exactly 256.0 for every longer vector, so normalising a vector
// longer than 256.0 gives one longer than 1.0. That holds up to the corners
// of the Fix range: a nonzero vector never has length 0.
//
// Cost: plain values; nothing allocates except ToString / yaml_serialize.
// Errors: normalize / get_normalized of a zero vector and every division by a
// zero component raise DivideByZeroException; parse raises what Fix::parse
// raises. The *_can_be_zero forms give zero instead of dividing by zero.
// Float conversions: from float, each component times 65536 truncated toward
// zero; to float, exact to double then rounded to the nearest float.
// Thread-safety: values; any thread.

#include "core/fix.h"
#include "core/fix_math.h"
#include "core/vec2.h"
#include "core/vec3.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

struct FixVec2 {
    Fix x;
    Fix y;

    static const FixVec2 zero;
    static const FixVec2 one;
    static const FixVec2 UnitX;
    static const FixVec2 UnitY;
    static const FixVec2 minValue;
    static const FixVec2 maxValue;

    constexpr FixVec2() = default;
    constexpr FixVec2(Fix s, Fix t) : x(s), y(t) {}
    constexpr explicit FixVec2(Fix s) : x(s), y(s) {}
    // Each float component times 65536 in single precision, truncated
    // toward zero (Fix::from_float); z of a Vec3 is dropped.
    constexpr explicit FixVec2(Vec2 f) : x(Fix::from_float(f.x)), y(Fix::from_float(f.y)) {}
    constexpr explicit FixVec2(const Vec3& f) : x(Fix::from_float(f.x)), y(Fix::from_float(f.y)) {}
    // Each component exactly to double, then rounded to the nearest float.
    constexpr explicit operator Vec2() const { return obsolete_float(); }
    constexpr Vec2 obsolete_float() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // The unit vector at angle a in degrees, counter-clockwise from +x.
    static FixVec2 new_direction_degrees(Fix a);
    static FixVec2 new_direction_radians(Fix a);

    constexpr bool IsZero() const { return x.raw == 0 && y.raw == 0; }

    constexpr FixVec2 operator+() const { return *this; }
    constexpr FixVec2 operator-() const { return {-x, -y}; }
    friend constexpr FixVec2 operator+(FixVec2 v, FixVec2 w) { return {v.x + w.x, v.y + w.y}; }
    friend constexpr FixVec2 operator-(FixVec2 v, FixVec2 w) { return {v.x - w.x, v.y - w.y}; }
    friend constexpr FixVec2 operator+(FixVec2 v, Fix s) { return {v.x + s, v.y + s}; }
    friend constexpr FixVec2 operator+(Fix s, FixVec2 v) { return v + s; }
    friend constexpr FixVec2 operator-(FixVec2 v, Fix s) { return {v.x - s, v.y - s}; }
    friend constexpr FixVec2 operator*(FixVec2 v, Fix s) { return {v.x * s, v.y * s}; }
    friend constexpr FixVec2 operator*(Fix s, FixVec2 v) { return v * s; }
    friend constexpr FixVec2 operator*(FixVec2 v, FixVec2 w) { return {v.x * w.x, v.y * w.y}; }
    friend constexpr FixVec2 operator/(FixVec2 v, Fix s) { return {v.x / s, v.y / s}; }
    friend constexpr FixVec2 operator/(FixVec2 v, FixVec2 w) { return {v.x / w.x, v.y / w.y}; }
    constexpr FixVec2& operator+=(FixVec2 w) { return *this = *this + w; }
    constexpr FixVec2& operator-=(FixVec2 w) { return *this = *this - w; }
    constexpr FixVec2 ScalarAdd(Fix s) const { return *this + s; }
    constexpr FixVec2 ScalarMultiply(Fix s) const { return *this * s; }

    constexpr bool operator==(const FixVec2&) const = default;
    // Every component <= (>=) its counterpart: a partial order, so there is
    // deliberately no < and no >.
    friend constexpr bool operator<=(FixVec2 v, FixVec2 w) { return v.x <= w.x && v.y <= w.y; }
    friend constexpr bool operator>=(FixVec2 v, FixVec2 w) { return v.x >= w.x && v.y >= w.y; }
    constexpr bool is_equal_to(FixVec2 w) const { return *this == w; }
    // True only for another FixVec2 with equal components.
    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, FixVec2>) return *this == other;
        else return false;
    }
    constexpr int32_t GetHashCode() const { return static_cast<int32_t>(static_cast<uint32_t>(x.raw) + static_cast<uint32_t>(y.raw)); }

    constexpr Fix dot(FixVec2 w) const { return x * w.x + y * w.y; }
    constexpr Fix Cross(FixVec2 w) const { return x * w.y - y * w.x; }

    Fix get_magnitude() const;
    Fix get_magnitude_can_be_zero() const { return IsZero() ? Fix::Zero : get_magnitude(); }
    // get_magnitude_can_be_zero() > length for every vector and length,
    // without the root.
    bool is_longer_than(Fix length) const;
    Fix get_distance(FixVec2 w) const { return (w - *this).get_magnitude_can_be_zero(); }
    Fix get_manhattan_distance(FixVec2 w) const { return math::abs(w.x - x) + math::abs(w.y - y); }

    void normalize() { *this = get_normalized(); }
    FixVec2 get_normalized() const { return *this / get_magnitude(); }
    void normalize_can_be_zero()
    {
        if (!IsZero()) normalize();
    }
    FixVec2 get_normalized_can_be_zero() const { return IsZero() ? zero : get_normalized(); }
    Fix normalize_and_get_magnitude_can_be_zero()
    {
        const Fix m = get_magnitude_can_be_zero();
        if (m.raw != 0) *this = *this / m;
        return m;
    }

    FixVec2 get_min(FixVec2 w) const { return {math::min(x, w.x), math::min(y, w.y)}; }
    FixVec2 get_max(FixVec2 w) const { return {math::max(x, w.x), math::max(y, w.y)}; }
    void abs() { *this = get_abs(); }
    FixVec2 get_abs() const { return {math::abs(x), math::abs(y)}; }
    constexpr void swapXY() { *this = {y, x}; }
    constexpr FixVec2 get_rotated_90_degrees_counter_clockwise() const { return {-y, x}; }
    constexpr FixVec2 get_rotated_90_degrees_clockwise() const { return {y, -x}; }
    void rotate_radians(Fix a) { *this = get_rotated_radians(a); }
    FixVec2 get_rotated_radians(Fix a) const;
    constexpr void lerp(FixVec2 w, Fix t) { *this = get_lerp(w, t); }
    constexpr FixVec2 get_lerp(FixVec2 w, Fix t) const { return *this + (w - *this) * t; }
    // Moves step toward target; lands on target only when it is nearer than
    // step. The distance saturates at 256.0 like every length.
    void linear_damping(FixVec2 target, Fix step);

    // The two Fix texts separated by one space.
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    // Pieces split at single spaces (empty pieces kept); a missing component
    // repeats the last piece, so "5" is (5.0, 5.0).
    static FixVec2 parse(std::string_view text);
    void yaml_deserialize(std::string_view text) { *this = parse(text); }
};

inline constexpr FixVec2 FixVec2::zero{Fix(0), Fix(0)};
inline constexpr FixVec2 FixVec2::one{Fix::One, Fix::One};
inline constexpr FixVec2 FixVec2::UnitX{Fix::One, Fix(0)};
inline constexpr FixVec2 FixVec2::UnitY{Fix(0), Fix::One};
inline constexpr FixVec2 FixVec2::minValue{Fix::MinValue, Fix::MinValue};
inline constexpr FixVec2 FixVec2::maxValue{Fix::MaxValue, Fix::MaxValue};

namespace fix_vector_detail {
// The saturating length of a vector whose squared raw components sum to
// squareSum (exact: at most three squares of 2^31): isqrt(4 S), halved with
// the half rounded up. The root saturates at 2^25 (256.0) from 4 S = 2^50 on;
// sums from 2^62 on (lengths of 32768.0 and more) would wrap when shifted,
// so they take that saturated root directly instead of a wrapped one.
inline Fix saturating_length(uint64_t squareSum)
{
    constexpr uint64_t SATURATED_SQUARE_SUM = uint64_t{1} << 48;
    const uint64_t r = squareSum >= SATURATED_SQUARE_SUM ? uint64_t{1} << 25 : math::sqrt_ulong(squareSum << 2);
    return Fix(static_cast<int32_t>((r + 1) >> 1));
}
inline uint64_t square(Fix a) { return static_cast<uint64_t>(static_cast<int64_t>(a.raw) * a.raw); }

// Component k (0-based) of a vector text: the piece at k, clamped into the
// pieces that exist.
std::string_view component_piece(std::string_view text, int32_t k);
} // namespace fix_vector_detail

inline Fix FixVec2::get_magnitude() const
{
    return fix_vector_detail::saturating_length(fix_vector_detail::square(x) + fix_vector_detail::square(y));
}

inline bool FixVec2::is_longer_than(Fix length) const
{
    // The magnitude is (isqrt(4 S) + 1) / 2 rounded down, the root saturated
    // at 2^25: above length k >= 0 exactly when that root reaches 2k + 1,
    // that is when 4 S >= (2k + 1)^2, which no k from 2^24 on allows.
    if (length.raw < 0) return true;
    if (length.raw >= (1 << 24)) return false;
    const uint64_t squareSum = fix_vector_detail::square(x) + fix_vector_detail::square(y);
    if (squareSum >= uint64_t{1} << 48) return true;
    const uint64_t bound = 2 * static_cast<uint64_t>(length.raw) + 1;
    return (squareSum << 2) >= bound * bound;
}

namespace math {
inline FixVec2 abs(FixVec2 v) { return v.get_abs(); }
// Whether the `count` points at `a` and `b` are equal: a point is two plain
// raw integers, so equal points are equal bytes, compared as one word each
// (loops over a zone's few points, where a call would cost more).
inline bool same_points(const FixVec2* a, const FixVec2* b, int32_t count)
{
    static_assert(sizeof(FixVec2) == sizeof(uint64_t) && std::has_unique_object_representations_v<FixVec2>);
    for (int32_t i = 0; i < count; ++i)
        if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i])) return false;
    return true;
}
inline FixVec2 lerp(FixVec2 v, FixVec2 w, Fix t) { return v.get_lerp(w, t); }
// The angle of v measured from +y toward +x, in degrees: the direction of an
// angle t is (sin t, cos t).
inline Fix atan2_degrees(const FixVec2& v) { return Fix::Atan2(v.x, v.y); }
} // namespace math

// Persisted and reflected as a value record of its two components.
KEX_STRUCT(FixVec2,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y))
