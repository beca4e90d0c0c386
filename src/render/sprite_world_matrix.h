#pragma once
// The world matrices of the sprite drawer's world-space styles, written out
// entry by entry: the same numbers as the framework's matrices multiplied
// (turn, then scale, then move, and for the lit and shadow styles depth
// divided by the visual ratio), without the 64 products of each multiply,
// most of them by zero. Where the product adds a zero to an entry, so does
// this (`+ 0.0f`): an entry that comes out as zero is +0 as in the product.
// The one difference: a scale or position that is no number or infinite
// spoils only its own entries here, not the zeros beside it (0 times it).
//
// Plain functions, any thread.

#include "core/framework_math.h"
#include "core/vec2.h"
#include "core/vec3.h"

#include <cmath>

namespace sprite_world_matrix {

// Rz(angle) * S(scale.x, scale.y, depthScale) * T(position).
inline fna::Matrix placement(Vec2 scale, float angle, Vec3 position, float depthScale)
{
    // The framework's turn, with its cosine and sine of a zero angle (the
    // sine keeps the angle's sign) found without the library.
    const float c = angle == 0 ? 1.0f : static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = angle == 0 ? angle : static_cast<float>(std::sin(static_cast<double>(angle)));
    fna::Matrix m;
    m.M11 = c * scale.x + 0.0f;
    m.M12 = s * scale.y + 0.0f;
    m.M21 = -s * scale.x + 0.0f;
    m.M22 = c * scale.y + 0.0f;
    m.M33 = depthScale + 0.0f;
    m.M41 = position.x + 0.0f;
    m.M42 = position.y + 0.0f;
    m.M43 = position.z + 0.0f;
    m.M44 = 1;
    return m;
}

// placement(...) * S(1, 1, 1 / zx): the lit and shadow styles' world, whose
// depth the projection multiplies back by zx.
inline fna::Matrix depth_divided_placement(Vec2 scale, float angle, Vec3 position, float zx)
{
    fna::Matrix m = placement(scale, angle, position, 1);
    const float inverse = 1 / zx;
    m.M33 = m.M33 * inverse + 0.0f;
    m.M43 = m.M43 * inverse + 0.0f;
    return m;
}

// A direction in the world turned into the space of a sprite placed by
// `world` (a depth_divided_placement): what the framework's transform_normal
// gives through Matrix::Invert(world), each sum written out without its
// terms that are zero (a component that comes out zero may differ in its
// sign, which no light's use of it tells apart). Only for a placement that
// can be inverted: with a scale of zero neither gives a usable direction.
inline fna::Vector3 into_sprite_space(const fna::Matrix& world, fna::Vector3 d)
{
    const float a = world.M11, b = world.M12, c = world.M21, e = world.M22, g = world.M33;
    const float s0 = a * e - c * b;
    const float inverseDeterminant = 1.0f / (s0 * g);
    const float i11 = e * g * inverseDeterminant, i12 = -b * g * inverseDeterminant;
    const float i21 = -c * g * inverseDeterminant, i22 = a * g * inverseDeterminant;
    const float i33 = s0 * inverseDeterminant;
    return {d.X * i11 + d.Y * i21, d.X * i12 + d.Y * i22, d.Z * i33};
}

}  // namespace sprite_world_matrix
