// Where a newcomer may enter the view: a third of a side of the camera view
// clipped to the walkable ground, or a point in the sky above the walkable
// ground inside the view. The sky's probes are kept for the next searches
// of the same world (gameplay/sky_search_memo.h).
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/sky_search_memo.h"
#include "gameplay/world_collision.h"

namespace game {

namespace {

constexpr Fix innerPointFactor{21845};  // 0.3333 of the way from the middle
constexpr Fix frontEdgeExtraDistance = Fix::from_int(4);

// A probe that stops at walls and ignores objects.
FixVec2 probe(const CastWorld& world, FixVec2 from, FixVec2 to, FixVec2 margin)
{
    world.cast(from, margin, to, List<ContactPoint_s>(), false, false, nullptr, true, true, 0, false);
    return from;
}

bool middle_of_walkable(FixVec2 a, FixVec2 b, FixVec2& middle)
{
    FixVec2 low, high;
    if (!line_inside_collision(a, b, low, high)) return false;
    middle = (low + high) / Fix::from_int(2);
    return true;
}

// The left and right ground points of the sky search: the middles of the
// walkable parts of the view's sides; a side without walkable ground takes
// the nearer end of the front edge's walkable part, or a probe across the
// view from the other side.
void sky_side_points(const CastWorld& world, const FixBoundingBox2d_s& view, FixVec2 margin, FixVec2& left, FixVec2& right)
{
    bool hasLeft = middle_of_walkable(view.BottomLeft(), view.TopLeft(), left);
    bool hasRight = middle_of_walkable(view.BottomRight(), view.TopRight(), right);
    FixVec2 frontLow, frontHigh;
    if ((!hasLeft || !hasRight) && line_inside_collision(view.BottomLeft(), view.BottomRight(), frontLow, frontHigh)) {
        if (!hasLeft) left = frontLow;
        if (!hasRight) right = frontHigh;
        hasLeft = hasRight = true;
    }
    if (hasRight && !hasLeft) left = probe(world, right, FixVec2(view.Left(), right.y), margin);
    if (hasLeft && !hasRight) right = probe(world, left, FixVec2(view.Right(), left.y), margin);
}

// The ends of a side's probes: the top and bottom of the walkable ground
// above and below its inner point.
SkySearchMemo::Ends probe_ends(bool onLeft, FixVec2 margin)
{
    const CastWorld world;  // for the probes, which all see the same world
    const FixBoundingBox2d_s& view = world.view();
    FixVec2 left, right;
    sky_side_points(world, view, margin, left, right);
    const FixVec2 centre = (left + right) / Fix::from_int(2);
    const FixVec2 inner = centre + ((onLeft ? left : right) - centre) * innerPointFactor;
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

bool sky_location(SpawnLocationEnum kind, FixVec2 margin, FixVec3& start, FixVec3& end)
{
    const FixBoundingBox2d_s view = CamerasBounds();
    const bool onLeft = kind <= SpawnLocationEnum::skyLeftDown;
    SkySearchMemo& memo = SkySearchMemo::for_world(view, RightWallX(), LeftWallX(), Decor().get(),
                                                   decor_condition_extensions::zone_instances());
    const SkySearchMemo::Ends* kept = memo.find(onLeft, margin);
    const SkySearchMemo::Ends ends = kept ? *kept : probe_ends(onLeft, margin);
    if (!kept) memo.keep(onLeft, margin, ends);
    const int32_t row = static_cast<int32_t>(kind) % 3;  // up, middle, down
    const FixVec2 point = row == 1 ? (ends.top + ends.bottom) / Fix::from_int(2)
                                   : ends.top + (ends.bottom - ends.top) * (row == 0 ? Fix(4, 5) : Fix(1, 5));
    start = end = level_position_to_world_position(point, view.Top() - view.Bottom());
    return true;
}

}  // namespace

bool find_spawn(FixVec2 a, FixVec2 b, FixVec2 offset, int32_t third, FixVec3& start, FixVec3& end, FixVec2 margin)
{
    FixVec2 low, high;
    const bool clipped = line_inside_collision(a, b, low, high);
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

bool try_get_spawn_location(SpawnLocationEnum kind, FixVec2 margin, FixVec3& start, FixVec3& end)
{
    start = end = FixVec3();
    const int32_t index = static_cast<int32_t>(kind);
    if (index < 0 || index >= static_cast<int32_t>(SpawnLocationEnum::spawners)) return false;
    if (kind >= SpawnLocationEnum::skyLeftUp) return sky_location(kind, margin, start, end);
    const FixBoundingBox2d_s view = CamerasBounds();
    const int32_t place = index % 3;
    switch (index / 3) {
    case 0:
        return find_spawn(view.BottomLeft(), view.TopLeft(), FixVec2(-margin.x, Fix()), 2 - place, start, end, margin);
    case 1:
        return find_spawn(view.BottomRight(), view.TopRight(), FixVec2(margin.x, Fix()), 2 - place, start, end, margin);
    case 2:
        return find_spawn(view.TopLeft(), view.TopRight(), FixVec2(Fix(), margin.y), place, start, end, margin);
    default:
        return find_spawn(view.BottomLeft(), view.BottomRight(), FixVec2(Fix(), -margin.y - frontEdgeExtraDistance), place,
                          start, end, margin);
    }
}

}  // namespace game
