#pragma once
// Zone_s: a closed polygon on the level plane in Fix coordinates (walkable
// ground, collision walls, camera areas, hazards ...). The vertices close
// from the last back to the first. Clockwise vertices (y growing upward) make
// IsNormalInward true: the clockwise edge normals of the gathered segments
// then point into the polygon.
//
// A zone is a value holding array handles: copies share the vertex array
// (translate changes it for every copy); create_clone and get_inverted make
// new arrays. A missing or empty vertex array is a zone that contains
// nothing, gathers nothing, collides with nothing and has no triangles.
//
// Cost: is_point_inside, add_potential_collision_lines and simulate_collision
// allocate nothing (segments go into the caller's scratch list, growing it at
// most). get_triangulated allocates once per zone and keeps its result;
// create_clone, get_inverted and triangulated_naive allocate their arrays.
// Errors: point_at below -count raises IndexOutOfRangeException (as does
// point_at of an empty or missing zone). Degenerate input raises nothing:
// edges whose ends coincide are skipped by the segment gathering and by
// simulate_collision, an ellipse with a radius component of 0 collides with
// nothing, and an end point that lands exactly on a corner beyond its edge is
// pushed out along that edge's normal.
// Thread-safety: values; a zone shared between threads must not be
// translated or first triangulated while others read it.

#include "core/array.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_ellipse.h"
#include "core/fix_line_segment2d.h"
#include "core/list_of_struct.h"
#include "core/rect.h"

#include <cstdint>
#include <utility>

struct Zone_s {
    Array<FixVec2> pointArray;
    // Three vertices per triangle, built by get_triangulated; not persisted.
    Array<FixVec2> _triangleArray;

    Zone_s() = default;
    explicit Zone_s(Array<FixVec2> points) : pointArray(std::move(points)) {}
    // The float rectangle taken as centre (x, y) and size: four vertices in
    // clockwise order, so IsNormalInward is true.
    explicit Zone_s(const Rect_s& r);

    bool IsEmpty() const { return pointArray.is_null() || pointArray.Length() < 2; }
    bool IsNormalInward() const;
    bool is_normal_outwards() const { return false; }

    // i wraps: point_at(-1) is the last vertex, point_at(count) the first.
    FixVec2 point_at(int32_t i) const;
    Zone_s create_clone() const;
    Zone_s get_inverted() const;
    // Moves every vertex in place; a triangle list already built is dropped,
    // since it no longer matches the vertices.
    void translate(FixVec2 v);
    void translate(Vec2 f) { translate(FixVec2(f)); }
    // The float box of the vertices; all zero for a missing or empty zone.
    BoundingBox2d_s get_bounds() const;

    // Non-zero winding with a half-open boundary: right-hand and upper edges
    // count as inside, left-hand and lower edges as outside.
    bool is_point_inside(FixVec2 p) const;

    // Appends the edges whose bounding boxes touch box as one-sided segments,
    // in polygon order: each vertex mirrored about x = 0 when mirror is set,
    // then moved by offset; the edge direction reversed when flip and mirror
    // differ. Edges whose ends coincide are skipped.
    void add_potential_collision_lines(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box, uint32_t uid, int32_t zoneId,
                                       FixVec2 offset, bool flip, bool mirror) const;

    // Moves the ellipse along move against this polygon alone, in sub-steps
    // of at most half the radius's length; stops at the first sub-step that
    // touches an edge. move becomes the move made and normal the normalised
    // sum of the contact pushes. True when an edge was touched.
    bool simulate_collision(FixEllipse_s ellipse, FixVec2& move, FixVec2& normal) const;

    // Ear clipping, clockwise triangles, three vertices each; built once and kept.
    const Array<FixVec2>& get_triangulated();
    // The fan from the first vertex; empty below three vertices.
    Array<FixVec2> triangulated_naive() const;
};

namespace math {
// A strict right turn at b (clockwise with y growing upward); collinear
// points are not convex.
bool is_convex(FixVec2 a, FixVec2 b, FixVec2 c);
// True when p lies strictly inside one of the clockwise triangles (three
// vertices each); points on an edge or a vertex are not inside.
bool is_point_on_triangle(const Array<FixVec2>& triangles, FixVec2 p);
} // namespace math

// Persisted and reflected as its vertex array; the triangle list is a cache,
// not a member of the record.
KEX_STRUCT(Zone_s,
    KEX_FIELD(1, pointArray))
