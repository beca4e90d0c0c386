#pragma once
// FixEllipse_s: an axis-aligned ellipse on the level plane in Fix coordinates
// (the collision ellipse of every moving object, damage areas): a centre and
// the half axes along x and y.
//
// Cost: plain value; no operation allocates.
// Errors: get_radius of a zero direction, and of a radius with a zero
// component, raises DivideByZeroException. is_point_inside tests for a zero
// radius first and answers false.
// Thread-safety: value; any thread.

#include "core/ellipse.h"
#include "core/fix_vec2.h"

struct FixEllipse_s {
    FixVec2 position;
    FixVec2 radius;

    constexpr FixEllipse_s() = default;
    constexpr FixEllipse_s(FixVec2 position, FixVec2 radius) : position(position), radius(radius) {}

    constexpr bool operator==(const FixEllipse_s&) const = default;
    constexpr explicit operator Ellipse_s() const { return obsolete_float(); }
    constexpr Ellipse_s obsolete_float() const { return {position.obsolete_float(), radius.obsolete_float()}; }

    // The boundary counts as inside; an ellipse with a zero half axis
    // contains nothing.
    bool is_point_inside(FixVec2 p) const
    {
        if (radius.x.raw == 0 || radius.y.raw == 0) return false;
        return ((p - position) / radius).get_magnitude() <= Fix::One;
    }
    // The distance from the centre to the boundary along direction.
    Fix get_radius(FixVec2 direction) const { return ((direction / radius).get_normalized() * radius).get_magnitude(); }
};

// Reflected (deep copy and equality walk these members) but never persisted.
KEX_STRUCT(FixEllipse_s,
    KEX_FIELD(1, position),
    KEX_FIELD(2, radius))
