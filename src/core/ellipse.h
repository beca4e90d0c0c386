#pragma once
// Ellipse_s: an axis-aligned ellipse of content data, its centre and its
// radius along x and along y, in single-precision floats. A plain value with no
// behaviour of its own and no text form; the simulation converts it to its
// fixed-point ellipse. Any thread.

#include "core/vec2.h"
#include "core/record.h"

struct Ellipse_s {
    Vec2 position;  // the centre
    Vec2 radius;

    constexpr Ellipse_s() = default;
    constexpr Ellipse_s(Vec2 position_, Vec2 radius_) : position(position_), radius(radius_) {}
};

KEX_STRUCT(Ellipse_s,
    KEX_FIELD(1, position),
    KEX_FIELD(2, radius))
