#pragma once
// The segments a world cast slides against (game::ellipse_cast_precise_with_sliding
// gathers them, then runs the sliding primitive on them): on their own for
// whoever measures the sliding apart from its gathering. Level space; main
// thread, with the game state current. Allocates nothing once the list has
// grown.

#include "core/fix_line_segment2d.h"
#include "core/fix_vec2.h"
#include "core/list_of_struct.h"

class PhysicalObjectBase;

namespace game {

// Appends to `segments` what a cast of an ellipse of `radius` from
// `position` to `target` meets, the arguments meaning what they mean for
// the cast: the dynamic walls unless ignored, the camera's floor and
// ceiling (and with `cameraWalls` its sides) when the box of the move is
// not strictly inside the view, the decor's walkable and collision zones
// (holes when they block `caster`), and the objects' zones unless ignored.
void gather_cast_segments(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, FixVec2 radius, FixVec2 target,
                          bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster, bool ignoreObjects,
                          bool cameraFloorAndCeiling);

}  // namespace game
