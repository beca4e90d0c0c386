/*
 * Provides three-component float arithmetic as inline functions, with the text conversions defined
 * separately. The methods that need a length go through get_magnitude, the root of
 * get_magnitude_squared, so squares that overflow or underflow in float affect them too.
 * Normalising, clamping, the setters and the compound operators change the object in place, while
 * the get_ forms and free operators return new values.
 */
#pragma once
// Vec3: a single-precision 3D vector of presentation and content data (decor
// placement, colours as floats). The rules of Vec2 apply (vec2.h): single-
// precision arithmetic, square roots in double rounded to float, IEEE
// comparisons. Converts implicitly from Vec2 (z = 0) and explicitly to Vec2;
// implicitly to the framework's Vector2 and Vector3 and from its Vector3.
// Text: "x y z". A plain value; nothing allocates except the text forms.

#include "core/float_math.h"
#include "core/vec2.h"
#include "core/record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vec3 zero, one;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    // Dropping z has to be asked for here, whereas the conversion to the framework's Vector2 below
    // drops it implicitly.
    constexpr explicit operator Vec2() const { return {x, y}; }
    constexpr Vec3(const fna::Vector3& v) : x(v.X), y(v.Y), z(v.Z) {}
    constexpr operator fna::Vector2() const { return {x, y}; }
    constexpr operator fna::Vector3() const { return {x, y, z}; }

    bool IsZero() const { return x == 0 && y == 0 && z == 0; }
    float get_magnitude_squared() const { return x * x + y * y + z * z; }
    float get_magnitude() const { return float_math::sqrt(get_magnitude_squared()); }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    float get_distance(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z).get_magnitude(); }
    // The length is read once before x changes, so all three components divide by the same value:
    // (2, 3, 6) returns 7 and becomes about (0.286, 0.429, 0.857). A zero vector returns 0 and is
    // left with NaN components.
    float normalize_and_get_magnitude()
    {
        const float m = get_magnitude();
        x /= m;
        y /= m;
        z /= m;
        return m;
    }
    Vec3 get_normalized_can_be_zero() const
    {
        // Testing the length before dividing lets a zero vector yield zero instead of NaN.
        const float m = get_magnitude();
        return m == 0 ? zero : Vec3(x / m, y / m, z / m);
    }
    void clamp_magnitude(float max)
    {
        const float m = get_magnitude();
        // Dividing by the length before scaling keeps the direction: (0, 3, 4) with max 2 has
        // length 5 and becomes about (0, 1.2, 1.6). A vector no longer than max, or one whose
        // length is NaN, is left as it is.
        if (m != 0 && max < m) *this = {(x / m) * max, (y / m) * max, (z / m) * max};
    }
    template <class Matrix>
    Vec2 get_projected(const Matrix& m) const
    {
        // The point counts as a row vector with a fourth component of 1, so the M4x terms are
        // added unscaled. The matrix must give a non-zero w, since dividing by 0 yields infinities
        // or NaN.
        const float w = x * m.M14 + y * m.M24 + z * m.M34 + m.M44;
        return {(x * m.M11 + y * m.M21 + z * m.M31 + m.M41) / w, (x * m.M12 + y * m.M22 + z * m.M32 + m.M42) / w};
    }
    Vec3 get_with_z(float z_) const { return {x, y, z_}; }

    Vec2 Xy() const { return {x, y}; }
    void set_Xy(Vec2 v)
    {
        x = v.x;
        y = v.y;
    }
    Vec2 Xz() const { return {x, z}; }
    // The y of v lands in z, matching Xz(), and y keeps its value: setting (7, 8) on (1, 2, 3)
    // gives (7, 2, 8).
    void set_Xz(Vec2 v)
    {
        x = v.x;
        z = v.y;
    }

    // True only for another Vec3 whose components pass ==.
    template <class T>
    bool Equals(const T& other) const
    {
        // The type must match exactly: a Vec2 gives false here, although == would convert it with
        // z = 0.
        if constexpr (std::is_same_v<T, Vec3>) return x == other.x && y == other.y && z == other.z;
        else return false;
    }
    // x + y * 251 + (z * 251) * 251 in float, truncated.
    int32_t GetHashCode() const { return float_math::truncate_to_int32(x + y * 251.0f + z * 251.0f * 251.0f); }
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text);

    // The new value is built in full before it is assigned, so v += v and v -= v read unmodified
    // components.
    Vec3& operator+=(const Vec3& v) { return *this = {x + v.x, y + v.y, z + v.z}; }
    Vec3& operator-=(const Vec3& v) { return *this = {x - v.x, y - v.y, z - v.z}; }
    Vec3& operator*=(float s) { return *this = {x * s, y * s, z * s}; }
    Vec3& operator/=(float s) { return *this = {x / s, y / s, z / s}; }
};

// Defined after the struct because a constexpr object needs its type to be complete.
inline constexpr Vec3 Vec3::zero{0, 0, 0};
inline constexpr Vec3 Vec3::one{1, 1, 1};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Shifts x and y only; z is carried through.
inline Vec3 operator+(const Vec3& a, Vec2 b) { return {a.x + b.x, a.y + b.y, a.z}; }
inline Vec3 operator+(const Vec3& a, float s) { return {a.x + s, a.y + s, a.z + s}; }
inline Vec3 operator-(const Vec3& a, float s) { return {a.x - s, a.y - s, a.z - s}; }
inline Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 operator/(const Vec3& a, const Vec3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
inline Vec3 operator/(const Vec3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
// Exact comparison with no tolerance; a vector with a NaN component is unequal even to itself.
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vec3& a, const Vec3& b) { return !(a == b); }

KEX_STRUCT(Vec3,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y),
    KEX_FIELD(3, z))
