/*
 * Corrects a camera offset so that the view's centre respects one-sided segments. The entry point
 * exchanges the axes if asked, has contract_collisions shift the segments and append bridging
 * ones, then runs correct_across for x and again for y. Each pass gathers the tightest limits at
 * the centre's current place in a Bounds and moves the centre to fit.
 */
#include "core/camera_collision.h"

namespace {

FixLineSegment2d_s added_segment(FixVec2 v1, FixVec2 v2, FixVec2 n, bool contiguous)
{
    FixLineSegment2d_s s(v1, v2, n, 0, -1, false);
    s.isContigousWithPrevious = contiguous;
    return s;
}

// value moved by amount along the sign of the normal component n.
Fix toward_free_side(Fix value, Fix n, Fix amount)
{
    if (n < 0) return value - amount;
    if (n > 0) return value + amount;
    return value;
}

bool spans(Fix a, Fix b, Fix value) { return math::min(a, b) <= value && value <= math::max(a, b); }

// The starting values mean no limit, so without a matching segment place returns the centre
// unchanged.
struct Bounds {
    Fix low = Fix::MinValue;
    Fix high = Fix::MaxValue;

    // n is the segment normal's component across the bound: negative
    // normals bound from above, positive ones from below.
    void collect(Fix at, Fix normal)
    {
        if (normal < 0 && at < high) high = at;
        if (normal > 0 && at > low) low = at;
    }
    Fix place(Fix centre) const
    {
        const Fix two = Fix::from_int(2);
        // Both limits were collected if they cross. Halving each before adding keeps the sum in
        // range: high 4 and low 10 give 7.
        if (high < low) return high / two + low / two;
        if (centre < low) return low;
        if (centre > high) return high;
        return centre;
    }
};

// One pass: across x (side walls) when acrossX, else across y (floors and ceilings).
void correct_across(const ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, FixVec2& offset, bool acrossX)
{
    const FixVec2 c = position + offset;
    Bounds bounds;
    const Array<FixLineSegment2d_s>& items = segments.Array();
    for (int32_t i = 0; i < segments.Count(); ++i) {
        const FixLineSegment2d_s& s = items[i];
        // IsVertical() is true for floors and ceilings here, so the x pass skips those and the y
        // pass skips side walls.
        if (s.IsVertical() == acrossX) continue;
        if (acrossX) {
            if (!spans(s.v1.y, s.v2.y, c.y)) continue;
            // Finds where the wall crosses the centre's height: from (0, 0) to (4, 8) with c.y 2,
            // x is 0 + 4 * 2 / 8 = 1. An upright wall needs no division.
            const Fix x = s.v1.x == s.v2.x ? s.v1.x : s.v1.x + ((s.v2.x - s.v1.x) * (c.y - s.v1.y)) / (s.v2.y - s.v1.y);
            bounds.collect(x, s.n.x);
        } else {
            if (!spans(s.v1.x, s.v2.x, c.x)) continue;
            const Fix y = s.v1.y == s.v2.y ? s.v1.y : s.v1.y + ((s.v2.y - s.v1.y) * (c.x - s.v1.x)) / (s.v2.x - s.v1.x);
            bounds.collect(y, s.n.y);
        }
    }
    const FixVec2 placed = acrossX ? FixVec2(bounds.place(c.x), c.y) : FixVec2(c.x, bounds.place(c.y));
    if (placed != c) offset = placed - position;
}

} // namespace

void math::simulate_camera_collision_side_scroller(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, Fix width, Fix& height,
                                                   FixVec2& offset, bool exchange)
{
    FixVec2 half = FixVec2(width, height) / Fix::from_int(2);
    if (exchange) {
        const Array<FixLineSegment2d_s>& items = segments.Array();
        for (int32_t i = 0; i < segments.Count(); ++i) {
            FixLineSegment2d_s& s = items[i];
            s.v1.swapXY();
            s.v2.swapXY();
            s.n.swapXY();
        }
        position.swapXY();
        half.swapXY();
        offset.swapXY();
    }
    contract_collisions(segments, half);
    correct_across(segments, position, offset, true);
    // Runs on the offset the x pass left, so floors are looked up under the corrected x; swapping
    // the passes can change the result.
    correct_across(segments, position, offset, false);
    // position and half are local copies, so only offset has to be turned back.
    if (exchange) offset.swapXY();
}

void math::contract_collisions(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 half)
{
    // Taken before anything is appended, so the added segments are not contracted themselves.
    const int32_t count = segments.Count();
    if (count == 0) return;
    // Segments appended below can grow the storage: always read it afresh.
    auto at = [&segments](int32_t i) -> FixLineSegment2d_s& { return segments.Array()[i]; };
    // Needs its own loop: touching ends compare equal only until the next loop moves them. The
    // index wraps, joining the last segment to the first.
    for (int32_t i = 0; i < count; ++i) {
        FixLineSegment2d_s& next = at((i + 1) % count);
        if (at(i).v2 == next.v1 && at(i).IsVertical() == next.IsVertical()) next.isContigousWithPrevious = true;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Copies, because add may move the storage. After the first turn, previous already has its
        // contracted ends, while following still has its original ones.
        const FixLineSegment2d_s s = at(i);
        const FixLineSegment2d_s previous = at((i + count - 1) % count);
        const FixLineSegment2d_s following = at((i + 1) % count);
        const FixVec2 n = s.n;
        FixVec2 a = s.v1, b = s.v2;
        a.x = toward_free_side(a.x, n.x, half.x);
        b.x = toward_free_side(b.x, n.x, half.x);
        if (s.IsVertical()) {
            a.y = toward_free_side(a.y, n.y, half.y);
            b.y = toward_free_side(b.y, n.y, half.y);
            // A floor meeting a side wall that faces the same way along x is
            // prolonged by its own length past that end.
            if (!previous.IsVertical() && previous.n.x * n.x > 0) segments.add(added_segment(a, a + a - b, n, false));
            // With a (0, 2) and b (4, 4) the added piece ends at (8, 6). A flat floor has n.x 0,
            // so neither product is positive and nothing is added.
            if (!following.IsVertical() && n.x * following.n.x > 0) segments.add(added_segment(b, b + b - a, n, false));
        }
        if (s.isContigousWithPrevious) {
            const FixVec2 pv = previous.v2;
            const FixVec2 d = a - pv;
            // d turned a quarter clockwise: a gap of (2, 0) gives (0, -2), which agrees with a
            // ceiling normal (0, -1) and is bridged. Without a gap the dot product is 0, so a zero
            // vector is never normalized.
            const FixVec2 p(d.y, -d.x);
            if (p.dot(n) > 0) segments.add(added_segment(pv, a, p.get_normalized(), true));
        }
        at(i).v1 = a;
        at(i).v2 = b;
    }
}
