#pragma once
// Camera collision of a side-scrolling level: keeps the whole view inside the
// camera zones. The zones' edges come in as one-sided segments whose normals
// point to where the view may be; contract_collisions moves each by half the
// view size toward its free side (adding caps and corners), so that only the
// view's centre has to stay inside the contracted segments. The correction
// then puts the centre between the nearest contracted side walls (across x),
// then between the nearest floors and ceilings (across y); when they leave
// less room than the view needs, the centre goes midway between them.
// exchange swaps the axes for levels that scroll vertically.
//
// Cost: linear in the number of segments; allocates nothing beyond the
// growth of the segment list, which is changed in place (axes exchanged,
// contracted, caps and corners appended): pass the calling thread's scratch
// list and do not use it afterwards.
// Errors: a side-wall segment with both ends at the same y (or a floor with
// both ends at the same x) that spans the centre raises the
// DivideByZeroException of Fix division; zone edges never are such segments.
// Thread-safety: no state of its own; one thread per segment list.

#include "core/fix_line_segment2d.h"
#include "core/list_of_struct.h"

namespace math {

// position + offset is the view's centre; offset is corrected in place.
// height is only read.
void simulate_camera_collision_side_scroller(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, Fix width, Fix& height,
                                             FixVec2& offset, bool exchange);

// Marks contiguous segments, moves every segment by half toward its free
// side and appends the cap and corner segments that close the gaps.
void contract_collisions(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 half);

} // namespace math
