#pragma once
// The AI's scratch lists, one set per thread (a quiet copy stepped on
// another thread has its own): emptied before each use, keeping their room
// from frame to frame. Valid only within the one operation that fills them.

#include "core/fix_vec2.h"
#include "core/list.h"

#include <cstdint>

namespace ai_scratch {

// The move candidates of shuffle_moves_order.
List<int32_t>& move_ids();
// The children left to draw from in a random selector.
List<int32_t>& child_indexes();
// A small move's first and second choices of direction.
List<FixVec2>& priority_directions();
List<FixVec2>& directions();
// A jump leaf's candidate destinations and, for AI positions, their indexes.
List<int32_t>& jump_indexes();
List<FixVec2>& jump_positions();

}  // namespace ai_scratch
