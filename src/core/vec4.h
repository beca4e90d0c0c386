/*
 * Provides four-component float arithmetic, inline apart from the text conversions. Here w is an
 * ordinary component: it counts in the dot product and the length, and is scaled, shifted and
 * negated with the others. Conversions to narrower types drop the trailing components without
 * dividing by w.
 */
#pragma once
// Vec4: a single-precision 4D vector of presentation data (colours as floats,
// shader parameters). The rules of Vec2 apply (vec2.h). It has no equality or
// hash of its own. Converts implicitly to the framework's Vector2, Vector3
// and Vector4 and from its Vector4. Text: "x y z w". A plain value; nothing allocates except
// the text forms.

#include "core/float_math.h"
#include "core/vec3.h"
#include "core/record.h"

#include <string>
#include <string_view>

struct Vec4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static const Vec4 zero, one;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // z and w keep their default of 0, so w is not 1 here.
    constexpr Vec4(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec4(Vec2 v, float z_, float w_) : x(v.x), y(v.y), z(z_), w(w_) {}
    constexpr Vec4(const Vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec4(const fna::Vector4& v) : x(v.X), y(v.Y), z(v.Z), w(v.W) {}
    constexpr operator fna::Vector2() const { return {x, y}; }
    constexpr operator fna::Vector3() const { return {x, y, z}; }
    constexpr operator fna::Vector4() const { return {x, y, z, w}; }

    bool IsZero() const { return x == 0 && y == 0 && z == 0 && w == 0; }
    float get_magnitude_squared() const { return x * x + y * y + z * z + w * w; }
    float get_magnitude() const { return float_math::sqrt(get_magnitude_squared()); }
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    float get_distance(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w).get_magnitude(); }
    // The braces build the whole result from the old components before assigning it: (1, 1, 1, 1)
    // returns 2 and becomes 0.5 in each. A zero vector returns 0 and is left with NaN components.
    float normalize_and_get_magnitude()
    {
        const float m = get_magnitude();
        *this = {x / m, y / m, z / m, w / m};
        return m;
    }
    Vec4 get_normalized_can_be_zero() const
    {
        const float m = get_magnitude();
        // The zero case is chosen before any division, so it gives zero rather than NaN.
        return m == 0 ? zero : Vec4(x / m, y / m, z / m, w / m);
    }
    void clamp_magnitude(float max)
    {
        const float m = get_magnitude();
        // w adds to the length and shrinks with the rest: (2, 2, 2, 2) with max 1 has length 4 and
        // becomes 0.5 in each. A length equal to max changes nothing.
        if (m != 0 && max < m) *this = {(x / m) * max, (y / m) * max, (z / m) * max, (w / m) * max};
    }
    Vec4 get_with_w(float w_) const { return {x, y, z, w_}; }
    Vec2 Xy() const { return {x, y}; }
    Vec3 Xyz() const { return {x, y, z}; }

    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text);

    Vec4& operator+=(const Vec4& v) { return *this = {x + v.x, y + v.y, z + v.z, w + v.w}; }
    Vec4& operator-=(const Vec4& v) { return *this = {x - v.x, y - v.y, z - v.z, w - v.w}; }
    Vec4& operator*=(float s) { return *this = {x * s, y * s, z * s, w * s}; }
    // Divides each component directly, so s = 0 gives infinities, or NaN where the component is
    // itself 0.
    Vec4& operator/=(float s) { return *this = {x / s, y / s, z / s, w / s}; }
};

inline constexpr Vec4 Vec4::zero{0, 0, 0, 0};
inline constexpr Vec4 Vec4::one{1, 1, 1, 1};

inline Vec4 operator+(const Vec4& a, const Vec4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vec4 operator-(const Vec4& a, const Vec4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
// The scalar reaches w as well: (0, 0, 0, 1) + 0.5 gives (0.5, 0.5, 0.5, 1.5).
inline Vec4 operator+(const Vec4& a, float s) { return {a.x + s, a.y + s, a.z + s, a.w + s}; }
inline Vec4 operator-(const Vec4& a, float s) { return {a.x - s, a.y - s, a.z - s, a.w - s}; }
inline Vec4 operator*(const Vec4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
// Multiplies component by component and stays a vector, unlike dot: (1, 2, 3, 4) * (2, 2, 0, 1)
// gives (2, 4, 0, 4).
inline Vec4 operator*(const Vec4& a, const Vec4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline Vec4 operator/(const Vec4& a, const Vec4& b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }
inline Vec4 operator/(const Vec4& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
// Negating a 0 component gives -0, which still compares equal to 0, so IsZero gives the same
// answer.
inline Vec4 operator-(const Vec4& a) { return {-a.x, -a.y, -a.z, -a.w}; }

KEX_STRUCT(Vec4,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y),
    KEX_FIELD(3, z),
    KEX_FIELD(4, w))
