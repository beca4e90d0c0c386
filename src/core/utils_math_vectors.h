#pragma once
// math helpers on the float value records: per-component forms of the scalar
// helpers, the largest centred box of a given aspect ratio (fitting the
// render target into the window), and small ray and line queries of 2D
// presentation geometry.
//
// Single precision; square roots and arc tangents in double, rounded to float.
// No test for degenerate input: a ray parallel to the plane gives an infinite
// or NaN distance; intersect_ray_to_sphere expects a unit direction.
// Stateless, allocation-free; any thread.

#include "core/bounding_box2d.h"
#include "core/int_vec.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "core/vec4.h"

namespace math {

Vec2 abs(Vec2 v);
IntVec2 abs(IntVec2 v);
// The angle of v: atan2 of v.y over v.x.
float atan2(Vec2 v);
Vec2 lerp(Vec2 a, Vec2 b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec4 lerp(const Vec4& a, const Vec4& b, float t);
// Per component, the float max of two.
Vec2 max(Vec2 a, Vec2 b);
// Per component, the float pow.
Vec2 pow(Vec2 a, Vec2 b);
// The per-component minimum and maximum of four points (four-argument float min / max).
void get_min_max(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& lo, Vec2& hi);

// The largest box of width / height = ratio centred in (0, 0)-size. Sizes
// within one whole pixel of the ratio keep the whole area: (1920, 1080) at
// 16/9 is the full box, (1920, 1200) gives (0, 60)-(1920, 1140).
BoundingBox2d_s get_bounds_for_aspect_ratio(Vec2 size, float ratio);

// With n a unit normal of a line through a: the point of the line nearest to p.
Vec2 project_point_on_line(Vec2 a, Vec2 p, Vec2 n);
// The multiple t of d for which o + t * d lies on the line through p with
// normal n (any sign).
float intersect_ray_to_plane(Vec2 o, Vec2 d, Vec2 p, Vec2 n);
// The distance along the unit direction d to the first crossing of the circle
// (c, r), negative when o is inside or the circle behind; -1 for no hit.
float intersect_ray_to_sphere(Vec2 o, Vec2 d, Vec2 c, float r);

}  // namespace math
