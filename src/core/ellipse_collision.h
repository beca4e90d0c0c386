#pragma once
// Ellipse collision and sliding: the world-collision primitive of the
// simulation. new_simulate_collision moves an axis-aligned ellipse along a
// requested move through a list of one-sided segments and returns the move
// it can really make: stopped in front of a wall met head-on, sliding along a
// wall met at a glancing angle, never longer (in world units) than requested
// while it keeps its direction, with a contact record per pass that touched a
// wall. The work is done in unit-circle space: points and segments are
// divided by the radii, so the ellipse is a circle of radius 1.0.
// intersect_ellipses and ellipses_collision test two ellipses for overlap and
// tell how far to push them apart.
//
// Cost: linear in the number of segments per sub-step; allocates nothing but
// the growth of the caller's contact list. The query rescales the segments in
// place: hand it the calling thread's scratch list (FixLineSegment2d_s::
// TempList), filled for this one query, and do not use it afterwards.
// Degenerate input: an ellipse with a radius component of 0 has no
// unit-circle space, so its query touches nothing and leaves the move as it
// was; two ellipses whose summed radii have a 0 component do not overlap. A
// segment whose ends coincide is measured as the point v1 with its normal (a
// wall the size of a point) instead of dividing by its zero length; a segment
// without a normal (0, 0) blocks nothing. None of them raises.
// Thread-safety: no state of its own; one thread per segment list.

#include "core/contact_point.h"
#include "core/fix_ellipse.h"
#include "core/fix_line_segment2d.h"
#include "core/list.h"
#include "core/list_of_struct.h"

#include <cstdint>

namespace math {

// headOnThreshold is compared with the cosine between the move and the wall
// normal: the simulation passes -0.3 to stop at walls met head-on and -10.0
// to always slide. repeats is the budget of extra passes shared by every
// sub-step. A missing (null) or empty segment list, a zero move or a radius
// with a 0 component returns false and leaves move as it was (and the
// segments unscaled). contacts may be missing.
bool new_simulate_collision(const FixEllipse_s& ellipse, FixVec2& move, ListOfStruct<FixLineSegment2d_s>* segments,
                            const List<ContactPoint_s>& contacts, Fix headOnThreshold, int32_t repeats);

// One pass in unit-circle space from position along move (replaced by the
// corrected move); further passes while the repeat budget lasts. Contacts
// are appended in unit-circle space. True when a segment was touched; a
// radius with a 0 component touches nothing.
bool simulate_collision_internal(FixVec2 position, FixVec2& move, ListOfStruct<FixLineSegment2d_s>& segments, int32_t& repeats,
                                 const List<ContactPoint_s>& contacts, Fix headOnThreshold, FixVec2 radius);

// Multiplies the ends by factor and divides the normals by it (then
// normalises them), so the normals stay perpendicular to the scaled segments.
// A normal (0, 0) stays (0, 0).
void scale_collisions(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 factor);

// The signed distance of p from the segment (positive on the free side), the
// nearest point of the segment and the contact normal: normal comes in as the
// segment's normal and becomes the direction from an end toward p when p lies
// beyond that end.
Fix point_segment_distance(FixVec2 p, FixVec2 v1, FixVec2 v2, FixVec2& normal, FixVec2& nearest);

// Overlap test in the space scaled by the summed radii; touching ellipses do
// not overlap. middle is a.position / 2.0 + b.position / 2.0.
bool intersect_ellipses(const FixEllipse_s& a, const FixEllipse_s& b, FixVec2& middle);
bool intersect_ellipses(const FixEllipse_s& a, const FixEllipse_s& b);

// True when the ellipses overlap; pushA and pushB move a away from b and b
// away from a (zero when they do not overlap). mode true pushes along the line
// of the centres by the overlap depth; mode false along the normal of the
// summed ellipse at a's offset from b. In mode true an ellipse with a radius
// component of 0 (a segment or a point) reaches along the centre line only as
// far as it extends along that line: its radius when the line runs along its
// nonzero axis, else 0.
bool ellipses_collision(const FixEllipse_s& a, const FixEllipse_s& b, FixVec2& pushA, FixVec2& pushB, bool mode);

} // namespace math
