#pragma once
// FixLineSegment2d_s: a one-sided collision segment on the level plane, the
// input of the ellipse and camera collision queries. n is the unit normal
// pointing to the free side: a segment blocks motion against n. The normal
// the constructor computes is v2 - v1 turned 90 degrees clockwise (to the
// right when y grows upward). uid names the owning object (0: none), zoneId
// the level zone it was taken from (-1: none); isInfinite makes the segment
// block everything behind it, however far.
//
// Cost: plain value; no allocation. The per-thread scratch list TempList
// keeps its storage between queries, so gathering allocates only while the
// list grows.
// Errors: the constructor with a zero n and v1 = v2 raises the
// DivideByZeroException of FixVec2::normalize.
// Thread-safety: values; TempList is one list per thread.

#include "core/fix_vec2.h"
#include "core/list_of_struct.h"

#include <cstdint>

struct FixLineSegment2d_s {
    FixVec2 v1;
    FixVec2 v2;
    FixVec2 n;
    uint32_t uid = 0;
    int32_t zoneId = 0;
    bool isContigousWithPrevious = false;
    bool isInfinite = false;

    constexpr FixLineSegment2d_s() = default;
    // A zero n is replaced by the normalised clockwise normal of v2 - v1.
    FixLineSegment2d_s(FixVec2 v1, FixVec2 v2, FixVec2 n, uint32_t uid, int32_t zoneId, bool isInfinite)
        : v1(v1), v2(v2), n(n.IsZero() ? FixVec2(v2.y - v1.y, v1.x - v2.x).get_normalized() : n), uid(uid), zoneId(zoneId),
          isInfinite(isInfinite)
    {
    }

    constexpr bool operator==(const FixLineSegment2d_s&) const = default;

    // The calling thread's scratch list, emptied on every access (room for 16
    // segments when first made). A reference taken earlier on the same
    // thread sees the list emptied too.
    static ListOfStruct<FixLineSegment2d_s>& TempList();

    // True for floors and ceilings (normal more than about 14 degrees away
    // from the x axis), false for side walls.
    bool IsVertical() const { return math::abs(n.x) < math::abs(n.y) * Fix(0x40000); }
};
