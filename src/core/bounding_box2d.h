#pragma once
// BoundingBox2d_s: a single-precision axis-aligned box {min, max} (sprite
// culling and collision boxes, camera bounds). y grows upward unless a member
// name says YPointsDown. `invalidInfinite` (min = +max float, max = -max float)
// is the empty box unions start from. Containment and overlap include the
// edges; a NaN coordinate makes every comparison false (so a NaN point is
// "inside"). Rotation turns the corners about the origin, not the centre.
// Scaling by a vector with a negative factor swaps that axis's min and max;
// scaling by a float or dividing never reorders the corners.
// The simulation mirrors collision boxes with flip_x and converts them to fixed
// point itself. Text: "min.x min.y max.x max.y". A plain value; nothing
// allocates except the text forms. Any thread.

#include "core/float_math.h"
#include "core/vec2.h"
#include "core/wrapping.h"
#include "core/record.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

struct BoundingBox2d_s {
    Vec2 min;
    Vec2 max;

    static const BoundingBox2d_s zero, invalidInfinite;

    constexpr BoundingBox2d_s() = default;
    constexpr BoundingBox2d_s(Vec2 min_, Vec2 max_) : min(min_), max(max_) {}
    constexpr explicit BoundingBox2d_s(Vec2 p) : min(p), max(p) {}
    constexpr BoundingBox2d_s(float minX, float minY, float maxX, float maxY) : min(minX, minY), max(maxX, maxY) {}
    // The z components are dropped.
    constexpr explicit BoundingBox2d_s(const fna::BoundingBox& box) : min(box.Min.X, box.Min.Y), max(box.Max.X, box.Max.Y) {}

    Vec2 Center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    Vec2 Size() const { return max - min; }
    void set_Size(Vec2 size) { max = min + size; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    float Left() const { return min.x; }
    float Right() const { return max.x; }
    float Top() const { return max.y; }
    float Bottom() const { return min.y; }
    float YPointsDownTop() const { return min.y; }
    float YPointsDownBottom() const { return max.y; }
    Vec2 TopLeft() const { return {min.x, max.y}; }
    Vec2 TopRight() const { return max; }
    Vec2 BottomLeft() const { return min; }
    Vec2 BottomRight() const { return {max.x, min.y}; }
    Vec2 YPointsDownTopLeft() const { return min; }
    Vec2 YPointsDownTopRight() const { return {max.x, min.y}; }
    Vec2 YPointsDownBottomLeft() const { return {min.x, max.y}; }
    Vec2 YPointsDownBottomRight() const { return max; }
    bool IsPoint() const { return min == max; }
    // X, Y = the truncated min corner; Width, Height = the truncated extents.
    explicit operator fna::Rectangle() const
    {
        return {float_math::truncate_to_int32(min.x), float_math::truncate_to_int32(min.y),
                float_math::truncate_to_int32(max.x - min.x), float_math::truncate_to_int32(max.y - min.y)};
    }
    bool IsValid() const;

    static BoundingBox2d_s new_expand_around(Vec2 center, float radius)
    {
        return {center - Vec2(radius, radius), center + Vec2(radius, radius)};
    }
    static BoundingBox2d_s new_expand_around(Vec2 center, Vec2 size)
    {
        const Vec2 half = size * 0.5f;
        return {center - half, center + half};
    }
    static BoundingBox2d_s new_from_points(Vec2 a, Vec2 b) { return {a.get_min(b), a.get_max(b)}; }
    static BoundingBox2d_s new_from_points(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
    {
        return {a.get_min(b).get_min(c).get_min(d), a.get_max(b).get_max(c).get_max(d)};
    }

    // `union` is a keyword: union_ is the changing form of get_union.
    void union_(const BoundingBox2d_s& box)
    {
        min.set_min(box.min);
        max.set_max(box.max);
    }
    BoundingBox2d_s get_union(const BoundingBox2d_s& box) const
    {
        BoundingBox2d_s result = *this;
        result.union_(box);
        return result;
    }
    // The area the box covers at both ends of a move by v.
    void union_(Vec2 v) { union_(get_translated(v)); }
    BoundingBox2d_s get_union(Vec2 v) const { return get_union(get_translated(v)); }
    void add_point(Vec2 p)
    {
        min.set_min(p);
        max.set_max(p);
    }
    void expand(float r)
    {
        min = min - Vec2(r, r);
        max = max + Vec2(r, r);
    }
    BoundingBox2d_s get_expanded(float r) const
    {
        BoundingBox2d_s result = *this;
        result.expand(r);
        return result;
    }
    void translate(Vec2 v)
    {
        min = min + v;
        max = max + v;
    }
    BoundingBox2d_s get_translated(Vec2 v) const { return {min + v, max + v}; }
    void rotate(float radians)
    {
        *this = new_from_points(TopLeft().get_rotated(radians), max.get_rotated(radians), min.get_rotated(radians),
                                BottomRight().get_rotated(radians));
    }
    void flip_x() { *this = {{-max.x, min.y}, {-min.x, max.y}}; }
    template <class Matrix>
    BoundingBox2d_s get_projected(const Matrix& m) const
    {
        return new_from_points(min.get_projected(m), max.get_projected(m));
    }

    bool is_point_inside(Vec2 p) const { return !(min.x > p.x || p.x > max.x || p.y > max.y || min.y > p.y); }
    bool intersects(const BoundingBox2d_s& o) const
    {
        return o.max.x >= min.x && o.max.y >= min.y && max.x >= o.min.x && max.y >= o.min.y;
    }

    // True only for another box whose four components pass ==.
    template <class T>
    bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, BoundingBox2d_s>) return min == other.min && max == other.max;
        else return false;
    }
    int32_t GetHashCode() const
    {
        return wrapping_add(float_math::truncate_to_int32(min.x + min.y), float_math::truncate_to_int32(max.x + max.y));
    }
    std::string ToString() const;
    std::string yaml_serialize() const { return ToString(); }
    void yaml_deserialize(std::string_view text);
};

inline constexpr BoundingBox2d_s BoundingBox2d_s::zero{};
inline constexpr BoundingBox2d_s BoundingBox2d_s::invalidInfinite{Vec2::infinity,
                                                                  {-Vec2::infinity.x, -Vec2::infinity.y}};

inline BoundingBox2d_s operator+(const BoundingBox2d_s& box, Vec2 v) { return box.get_translated(v); }
inline BoundingBox2d_s operator-(const BoundingBox2d_s& box, Vec2 v) { return box.get_translated(-v); }
// A translation by (s, s), not an expansion.
inline BoundingBox2d_s operator+(const BoundingBox2d_s& box, float s) { return {box.min + s, box.max + s}; }
inline BoundingBox2d_s operator-(const BoundingBox2d_s& box, float s) { return {box.min - s, box.max - s}; }
BoundingBox2d_s operator*(const BoundingBox2d_s& box, Vec2 scale);
inline BoundingBox2d_s operator*(const BoundingBox2d_s& box, float s) { return {box.min * s, box.max * s}; }
inline BoundingBox2d_s operator/(const BoundingBox2d_s& box, Vec2 v) { return {box.min / v, box.max / v}; }
inline BoundingBox2d_s operator/(const BoundingBox2d_s& box, float s) { return {box.min / s, box.max / s}; }
inline bool operator==(const BoundingBox2d_s& a, const BoundingBox2d_s& b) { return a.Equals(b); }
inline bool operator!=(const BoundingBox2d_s& a, const BoundingBox2d_s& b) { return !a.Equals(b); }

KEX_STRUCT(BoundingBox2d_s,
    KEX_FIELD(1, min),
    KEX_FIELD(2, max))
