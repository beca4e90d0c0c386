/*
 * Extends the scalar functions to vectors and adds small 2D geometry routines. The abs, lerp, max
 * and pow forms work component by component and so inherit the scalar edge cases. Projection and
 * ray tests are built on the local dot and minus.
 */
#include "core/utils_math_vectors.h"

#include "core/float_math.h"
#include "core/utils_math.h"

namespace math {
namespace {

float dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

Vec2 minus(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}

}  // namespace

Vec2 abs(Vec2 v)
{
    return {abs(v.x), abs(v.y)};
}

IntVec2 abs(IntVec2 v)
{
    return {abs(v.x), abs(v.y)};
}

float atan2(Vec2 v)
{
    return atan2(v.x, v.y);
}

Vec2 lerp(Vec2 a, Vec2 b, float t)
{
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t)
{
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

Vec4 lerp(const Vec4& a, const Vec4& b, float t)
{
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)};
}

Vec2 max(Vec2 a, Vec2 b)
{
    return {max(a.x, b.x), max(a.y, b.y)};
}

Vec2 pow(Vec2 a, Vec2 b)
{
    return {pow(a.x, b.x), pow(a.y, b.y)};
}

void get_min_max(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& lo, Vec2& hi)
{
    lo = {min(a.x, b.x, c.x, d.x), min(a.y, b.y, c.y, d.y)};
    hi = {max(a.x, b.x, c.x, d.x), max(a.y, b.y, c.y, d.y)};
}

BoundingBox2d_s get_bounds_for_aspect_ratio(Vec2 size, float ratio)
{
    const float w = size.x;
    const float h = size.y;
    const BoundingBox2d_s whole(0, 0, w, h);
    const float heightForWidth = w / ratio;
    // A match in whole units on either axis keeps the full area, so fractional differences create
    // no thin bars.
    if (float_math::truncate_to_int32(h) == float_math::truncate_to_int32(heightForWidth)) return whole;
    const float widthForHeight = ratio * h;
    if (float_math::truncate_to_int32(w) == float_math::truncate_to_int32(widthForHeight)) return whole;
    if (w > widthForHeight) {
        // For 2000 by 1000 at ratio 1.5 the width needed is 1500, so the box runs from 250 to
        // 1750.
        const float bar = (w - widthForHeight) * 0.5f;
        return BoundingBox2d_s(bar, 0, widthForHeight + bar, h);
    }
    const float bar = (h - heightForWidth) * 0.5f;
    return BoundingBox2d_s(0, bar, w, heightForWidth + bar);
}

Vec2 project_point_on_line(Vec2 a, Vec2 p, Vec2 n)
{
    // With n a unit normal of the line through a, this is p's signed distance from it.
    const float along = dot(n, minus(p, a));
    return {p.x - along * n.x, p.y - along * n.y};
}

float intersect_ray_to_plane(Vec2 o, Vec2 d, Vec2 p, Vec2 n)
{
    // The result counts lengths of d and is negative behind o; d parallel to the line divides by
    // zero.
    return -((dot(o, n) - dot(p, n)) / dot(d, n));
}

float intersect_ray_to_sphere(Vec2 o, Vec2 d, Vec2 c, float r)
{
    const Vec2 v = minus(c, o);
    const float b = sqrt(dot(v, v));
    const float t = dot(d, v);
    // For unit d, b * b - t * t is the squared distance from c to the ray's line.
    const float disc = r * r - (b * b - t * t);
    if (disc < 0.0f) return -1.0f;
    return t - sqrt(disc);
}

}  // namespace math
