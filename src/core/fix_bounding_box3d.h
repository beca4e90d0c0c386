#pragma once
// FixBoundingBox3d_s: an axis-aligned box in three dimensions in Fix
// coordinates (hurt and hit boxes, the world boxes of graphics affectors).
// Like the 2D box, nothing keeps min at or below max, bounds are inclusive
// and everything wraps in 32 bits.
//
// Cost: plain values; no operation allocates.
// Errors: none; every operation wraps silently.
// Thread-safety: values; any thread.

#include "core/fix_bounding_box2d.h"
#include "core/fix_vec3.h"

struct FixBoundingBox3d_s {
    FixVec3 min;
    FixVec3 max;

    static const FixBoundingBox3d_s zero;
    static const FixBoundingBox3d_s invalidInfinite;

    constexpr FixBoundingBox3d_s() = default;
    constexpr FixBoundingBox3d_s(FixVec3 min, FixVec3 max) : min(min), max(max) {}
    constexpr FixBoundingBox3d_s(Fix minX, Fix minY, Fix minZ, Fix maxX, Fix maxY, Fix maxZ)
        : min(minX, minY, minZ), max(maxX, maxY, maxZ)
    {
    }
    constexpr FixBoundingBox3d_s(const FixBoundingBox2d_s& b, Fix zMin, Fix zMax) : min(b.min, zMin), max(b.max, zMax) {}

    static FixBoundingBox3d_s new_from_points(FixVec3 p, FixVec3 q) { return {p.get_min(q), p.get_max(q)}; }
    static FixBoundingBox3d_s new_from_points(FixVec3 p, FixVec3 q, FixVec3 r, FixVec3 t)
    {
        return {p.get_min(q).get_min(r).get_min(t), p.get_max(q).get_max(r).get_max(t)};
    }

    constexpr Fix Left() const { return min.x; }
    constexpr void set_Left(Fix v) { min.x = v; }
    constexpr Fix Right() const { return max.x; }
    constexpr void set_Right(Fix v) { max.x = v; }
    constexpr Fix Width() const { return max.x - min.x; }
    constexpr FixVec3 Size() const { return max - min; }
    // (min + max) / 2.0 per component: half a raw step rounds upward.
    constexpr FixVec3 Center() const { return (min + max) / Fix::from_int(2); }
    constexpr bool IsZero() const { return min.IsZero() && max.IsZero(); }

    constexpr bool operator==(const FixBoundingBox3d_s&) const = default;

    // The x and y of both corners.
    constexpr explicit operator FixBoundingBox2d_s() const { return {min.Xy(), max.Xy()}; }
    // Each corner converted as FixVec3 converts to and from the framework's
    // Vector3 (float x 65536 truncated; raw / 65536 to float).
    constexpr explicit FixBoundingBox3d_s(const fna::BoundingBox& box) : min(box.Min), max(box.Max) {}
    constexpr explicit operator fna::BoundingBox() const
    {
        return {static_cast<fna::Vector3>(min), static_cast<fna::Vector3>(max)};
    }

    constexpr void translate(FixVec3 v)
    {
        min += v;
        max += v;
    }
    // Leaves z.
    constexpr void translate(FixVec2 v)
    {
        min = min + v;
        max = max + v;
    }
    // x and y of both corners scaled, z unchanged.
    friend constexpr FixBoundingBox3d_s operator*(const FixBoundingBox3d_s& b, FixVec2 v) { return {b.min * v, b.max * v}; }

    constexpr bool intersects(const FixBoundingBox3d_s& c) const
    {
        return c.max.x >= min.x && c.max.y >= min.y && c.max.z >= min.z && max.x >= c.min.x && max.y >= c.min.y && max.z >= c.min.z;
    }
    // Unchecked: disjoint boxes give an inverted box.
    FixBoundingBox3d_s intersection(const FixBoundingBox3d_s& c) const { return {min.get_max(c.min), max.get_min(c.max)}; }
    // The x/y part rotated as the 2D box (about the origin); z unchanged.
    void rotate_radians(Fix a);
    constexpr void flip_x()
    {
        const Fix oldMin = min.x;
        min.x = -max.x;
        max.x = -oldMin;
    }
    // Scales each extent about the centre.
    void scale_centered(Fix sx, Fix sy, Fix sz);
    // How far this box must move along x to leave c: toward -x when this
    // box's x centre is strictly left of c's, toward +x otherwise.
    Fix get_penetration_x(const FixBoundingBox3d_s& c) const;
};

inline constexpr FixBoundingBox3d_s FixBoundingBox3d_s::zero{};
inline constexpr FixBoundingBox3d_s FixBoundingBox3d_s::invalidInfinite{
    FixVec3(Fix::MaxValue, Fix::MaxValue, Fix::MaxValue), FixVec3(Fix::MinValue, Fix::MinValue, Fix::MinValue)};

// Persisted and reflected as a value record of its two corners.
KEX_STRUCT(FixBoundingBox3d_s,
    KEX_FIELD(1, min),
    KEX_FIELD(2, max))
