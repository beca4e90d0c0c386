// Where a newcomer may enter the view: a third of a side of the camera view
// clipped to the walkable ground, or a point in the sky above the walkable
// ground inside the view. What the searches share (the view, its sides'
// clipping, the sky's ground points and probes) is kept for the next
// searches of the same world (gameplay/spawn_search_memo.h); a run of
// searches (game::SpawnSearch) compares the world with it once.
#include "gameplay/game.h"
#include "gameplay/spawn_search_memo.h"
#include "gameplay/world_collision.h"

namespace game {

namespace {

using Side = SpawnSearchMemo::Side;

constexpr Fix innerPointFactor{21845};  // 0.3333 of the way from the middle
constexpr Fix frontEdgeExtraDistance = Fix::from_int(4);

// A probe that stops at walls and ignores objects.
FixVec2 probe(const CastWorld& world, FixVec2 from, FixVec2 to, FixVec2 margin)
{
    world.cast(from, margin, to, List<ContactPoint_s>(), false, false, nullptr, true, true, 0, false);
    return from;
}

// The side `a`-`b` of the view clipped to the walkable ground, as line_inside_collision clips it.
const SpawnSearchMemo::Clip& clipped_side(SpawnSearchMemo& memo, Side side, FixVec2 a, FixVec2 b)
{
    SpawnSearchMemo::Clip& clip = memo.side(side);
    if (!clip.known) {
        clip.clipped = line_inside_collision(a, b, clip.low, clip.high);
        clip.known = true;
    }
    return clip;
}

// The thirds of find_spawn, from the clipping of `a`-`b`.
bool thirds(FixVec2 a, FixVec2 b, bool clipped, FixVec2 low, FixVec2 high, FixVec2 offset, int32_t third,
            FixVec3& start, FixVec3& end, FixVec2 margin)
{
    if (clipped) {
        if (a.y == b.y) {
            low.x = low.x + margin.x;
            high.x = high.x - margin.x;
        } else {
            low.y = low.y + margin.y;
            high.y = high.y - margin.y;
        }
    } else {
        low = a;
        high = b;
    }
    start = level_position_to_world_position(low + (high - low) * Fix(third, 3) + offset, Fix());
    end = level_position_to_world_position(low + (high - low) * Fix(third + 1, 3) + offset, Fix());
    return clipped;
}

bool side_spawn(SpawnSearchMemo& memo, Side side, FixVec2 a, FixVec2 b, FixVec2 offset, int32_t third, FixVec3& start,
                FixVec3& end, FixVec2 margin)
{
    const SpawnSearchMemo::Clip& clip = clipped_side(memo, side, a, b);
    return thirds(a, b, clip.clipped, clip.low, clip.high, offset, third, start, end, margin);
}

bool middle_of_walkable(SpawnSearchMemo& memo, Side side, FixVec2 a, FixVec2 b, FixVec2& middle)
{
    const SpawnSearchMemo::Clip& clip = clipped_side(memo, side, a, b);
    if (!clip.clipped) return false;
    middle = (clip.low + clip.high) / Fix::from_int(2);
    return true;
}

// The left and right ground points of the sky search: the middles of the
// walkable parts of the view's sides; a side without walkable ground takes
// the nearer end of the front edge's walkable part, or a probe across the
// view from the other side.
SpawnSearchMemo::Ground sky_ground(SpawnSearchMemo& memo, const CastWorld& world, const FixBoundingBox2d_s& view,
                                   FixVec2 margin)
{
    FixVec2 left, right;
    bool hasLeft = middle_of_walkable(memo, Side::left, view.BottomLeft(), view.TopLeft(), left);
    bool hasRight = middle_of_walkable(memo, Side::right, view.BottomRight(), view.TopRight(), right);
    if (!hasLeft || !hasRight) {
        const SpawnSearchMemo::Clip& front = clipped_side(memo, Side::front, view.BottomLeft(), view.BottomRight());
        if (front.clipped) {
            if (!hasLeft) left = front.low;
            if (!hasRight) right = front.high;
            hasLeft = hasRight = true;
        }
    }
    if (hasRight && !hasLeft) left = probe(world, right, FixVec2(view.Left(), right.y), margin);
    if (hasLeft && !hasRight) right = probe(world, left, FixVec2(view.Right(), left.y), margin);
    return {left, right};
}

// The ends of a side's probes: the top and bottom of the walkable ground
// above and below its inner point.
SpawnSearchMemo::Ends probe_ends(SpawnSearchMemo& memo, bool onLeft, FixVec2 margin)
{
    const CastWorld world;  // for the probes, which all see the same world
    const FixBoundingBox2d_s& view = memo.view();
    const SpawnSearchMemo::Ground* kept = memo.find_ground(margin);
    const SpawnSearchMemo::Ground ground = kept ? *kept : sky_ground(memo, world, view, margin);
    if (!kept) memo.keep_ground(margin, ground);
    const FixVec2 centre = (ground.left + ground.right) / Fix::from_int(2);
    const FixVec2 inner = centre + ((onLeft ? ground.left : ground.right) - centre) * innerPointFactor;
    FixVec2 top(inner.x, view.Top() - margin.y);
    FixVec2 bottom(inner.x, view.Bottom() + margin.y);
    if (is_point_inside_active_zone(inner, DecorZoneEnum::walkable)) {
        top = probe(world, inner, top, margin);
        bottom = probe(world, inner, bottom, margin);
    } else {
        top = probe(world, bottom, top, margin);
        bottom = probe(world, top, bottom, margin);
    }
    return {top, bottom};
}

bool sky_location(SpawnSearchMemo& memo, SpawnLocationEnum kind, FixVec2 margin, FixVec3& start, FixVec3& end)
{
    const bool onLeft = kind <= SpawnLocationEnum::skyLeftDown;
    const SpawnSearchMemo::Ends* kept = memo.find_ends(onLeft, margin);
    const SpawnSearchMemo::Ends ends = kept ? *kept : probe_ends(memo, onLeft, margin);
    if (!kept) memo.keep_ends(onLeft, margin, ends);
    const int32_t row = static_cast<int32_t>(kind) % 3;  // up, middle, down
    const FixVec2 point = row == 1 ? (ends.top + ends.bottom) / Fix::from_int(2)
                                   : ends.top + (ends.bottom - ends.top) * (row == 0 ? Fix(4, 5) : Fix(1, 5));
    const FixBoundingBox2d_s& view = memo.view();
    start = end = level_position_to_world_position(point, view.Top() - view.Bottom());
    return true;
}

}  // namespace

bool find_spawn(FixVec2 a, FixVec2 b, FixVec2 offset, int32_t third, FixVec3& start, FixVec3& end, FixVec2 margin)
{
    FixVec2 low, high;
    const bool clipped = line_inside_collision(a, b, low, high);
    return thirds(a, b, clipped, low, high, offset, third, start, end, margin);
}

bool try_get_spawn_location(SpawnLocationEnum kind, FixVec2 margin, FixVec3& start, FixVec3& end)
{
    return SpawnSearch().try_get(kind, margin, start, end);
}

SpawnSearch::SpawnSearch() : _memo(SpawnSearchMemo::for_current_world()) {}

bool SpawnSearch::try_get(SpawnLocationEnum kind, FixVec2 margin, FixVec3& start, FixVec3& end)
{
    start = end = FixVec3();
    const int32_t index = static_cast<int32_t>(kind);
    if (index < 0 || index >= static_cast<int32_t>(SpawnLocationEnum::spawners)) return false;
    SpawnSearchMemo& memo = _memo;
    if (kind >= SpawnLocationEnum::skyLeftUp) {
        if (!_wallsHeld) memo.hold_current_walls();
        _wallsHeld = true;
        return sky_location(memo, kind, margin, start, end);
    }
    const FixBoundingBox2d_s& view = memo.view();
    const int32_t place = index % 3;
    switch (index / 3) {
    case 0:
        return side_spawn(memo, Side::left, view.BottomLeft(), view.TopLeft(), FixVec2(-margin.x, Fix()), 2 - place, start,
                          end, margin);
    case 1:
        return side_spawn(memo, Side::right, view.BottomRight(), view.TopRight(), FixVec2(margin.x, Fix()), 2 - place,
                          start, end, margin);
    case 2:
        return side_spawn(memo, Side::back, view.TopLeft(), view.TopRight(), FixVec2(Fix(), margin.y), place, start, end,
                          margin);
    default:
        return side_spawn(memo, Side::front, view.BottomLeft(), view.BottomRight(),
                          FixVec2(Fix(), -margin.y - frontEdgeExtraDistance), place, start, end, margin);
    }
}

}  // namespace game
