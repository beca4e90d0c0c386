#pragma once
// FixBoundingBox2d_s: an axis-aligned box on the level plane in Fix
// coordinates (activation boxes, the query box of the collision passes).
// y grows upward: Top is max.y, Bottom is min.y. Nothing keeps min at or below
// max: a negative scale or an empty intersection leaves the box inverted, and
// invalidInfinite is the inverted box from which unions start. Bounds count as
// inside, and touching boxes intersect.
//
// `union` is a C++ keyword: the in-place union is spelled union_.
//
// Cost: plain values; no operation allocates.
// Errors: b / v with a zero component of v raises DivideByZeroException;
// everything else wraps silently.
// Thread-safety: values; any thread.

#include "core/bounding_box2d.h"
#include "core/fix_vec2.h"

#include <type_traits>

struct FixBoundingBox2d_s {
    FixVec2 min;
    FixVec2 max;

    static const FixBoundingBox2d_s zero;
    static const FixBoundingBox2d_s invalidInfinite;

    constexpr FixBoundingBox2d_s() = default;
    constexpr explicit FixBoundingBox2d_s(FixVec2 p) : min(p), max(p) {}
    constexpr FixBoundingBox2d_s(FixVec2 p, FixVec2 q) : min(p), max(q) {}
    constexpr FixBoundingBox2d_s(Fix minX, Fix minY, Fix maxX, Fix maxY) : min(minX, minY), max(maxX, maxY) {}

    // Each bound converted from or to float as FixVec2 converts.
    constexpr explicit FixBoundingBox2d_s(const BoundingBox2d_s& b) : min(b.min), max(b.max) {}
    constexpr explicit operator BoundingBox2d_s() const { return {min.obsolete_float(), max.obsolete_float()}; }

    static FixBoundingBox2d_s new_from_points(FixVec2 p, FixVec2 q) { return {p.get_min(q), p.get_max(q)}; }
    static FixBoundingBox2d_s new_from_points(FixVec2 p, FixVec2 q, FixVec2 r, FixVec2 t)
    {
        return {p.get_min(q).get_min(r).get_min(t), p.get_max(q).get_max(r).get_max(t)};
    }
    // size is the full size: each half is size / 2.0.
    static constexpr FixBoundingBox2d_s new_expand_around(FixVec2 c, FixVec2 size)
    {
        const FixVec2 half = size / Fix::from_int(2);
        return {c - half, c + half};
    }
    // Half extents, not sizes.
    static constexpr FixBoundingBox2d_s new_expand_around(FixVec2 c, Fix halfWidth, Fix halfHeight)
    {
        return {c - FixVec2(halfWidth, halfHeight), c + FixVec2(halfWidth, halfHeight)};
    }

    constexpr Fix Left() const { return min.x; }
    constexpr void set_Left(Fix v) { min.x = v; }
    constexpr Fix Right() const { return max.x; }
    constexpr void set_Right(Fix v) { max.x = v; }
    constexpr Fix Top() const { return max.y; }
    constexpr Fix Bottom() const { return min.y; }
    constexpr FixVec2 TopLeft() const { return {min.x, max.y}; }
    constexpr FixVec2 TopRight() const { return max; }
    constexpr FixVec2 BottomLeft() const { return min; }
    constexpr FixVec2 BottomRight() const { return {max.x, min.y}; }
    constexpr Fix Width() const { return max.x - min.x; }
    constexpr Fix Height() const { return max.y - min.y; }
    constexpr FixVec2 Size() const { return max - min; }
    // (min + max) / 2.0: half a raw step rounds upward.
    constexpr FixVec2 Center() const { return (min + max) / Fix::from_int(2); }

    constexpr bool operator==(const FixBoundingBox2d_s&) const = default;
    template <class T>
    constexpr bool Equals(const T& other) const
    {
        if constexpr (std::is_same_v<T, FixBoundingBox2d_s>) return *this == other;
        else return false;
    }
    constexpr int32_t GetHashCode() const
    {
        return static_cast<int32_t>(static_cast<uint32_t>(min.GetHashCode()) + static_cast<uint32_t>(max.GetHashCode()));
    }

    // Both corners scaled; a negative factor leaves min above max.
    friend constexpr FixBoundingBox2d_s operator*(FixBoundingBox2d_s b, FixVec2 v) { return {b.min * v, b.max * v}; }
    friend constexpr FixBoundingBox2d_s operator/(FixBoundingBox2d_s b, FixVec2 v) { return {b.min / v, b.max / v}; }
    friend constexpr FixBoundingBox2d_s operator+(FixBoundingBox2d_s b, FixVec2 v) { return {b.min + v, b.max + v}; }
    constexpr void translate(FixVec2 v) { *this = *this + v; }
    constexpr FixBoundingBox2d_s get_translated(FixVec2 v) const { return *this + v; }
    constexpr void expand(Fix s) { expand(FixVec2(s)); }
    constexpr void expand(FixVec2 v) { *this = get_expanded(v); }
    constexpr FixBoundingBox2d_s get_expanded(FixVec2 v) const { return {min - v, max + v}; }

    constexpr bool is_point_inside(FixVec2 p) const { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; }
    constexpr bool intersects(const FixBoundingBox2d_s& c) const
    {
        return c.max.x >= min.x && c.max.y >= min.y && max.x >= c.min.x && max.y >= c.min.y;
    }
    // Unchecked: disjoint boxes give an inverted box.
    FixBoundingBox2d_s get_intersection(const FixBoundingBox2d_s& c) const { return {min.get_max(c.min), max.get_min(c.max)}; }
    void union_(const FixBoundingBox2d_s& c) { *this = get_union(c); }
    FixBoundingBox2d_s get_union(const FixBoundingBox2d_s& c) const { return {min.get_min(c.min), max.get_max(c.max)}; }
    // The union with this box moved by v: the area it sweeps when moved by v.
    void union_(FixVec2 v) { union_(get_translated(v)); }
    FixBoundingBox2d_s get_scaled(FixVec2 v) const { return new_expand_around(Center(), Size() * v); }
    // Rotates the four corners about the origin (not the centre) and takes
    // their bounding box.
    void rotate_radians(Fix a);
    // Mirror about x = 0.
    constexpr void flip_x()
    {
        const Fix oldMin = min.x;
        min.x = -max.x;
        max.x = -oldMin;
    }
    // Samples the segment at most 0.5 apart along its larger axis: a segment
    // crossing only a thin corner between two samples is missed, and so is
    // one whose ends are so far apart that their difference wraps.
    bool is_line_inside(FixVec2 p, FixVec2 q) const;
};

inline constexpr FixBoundingBox2d_s FixBoundingBox2d_s::zero{};
inline constexpr FixBoundingBox2d_s FixBoundingBox2d_s::invalidInfinite{FixVec2::maxValue, FixVec2::minValue};

// Persisted and reflected as a value record of its two corners.
KEX_STRUCT(FixBoundingBox2d_s,
    KEX_FIELD(1, min),
    KEX_FIELD(2, max))
