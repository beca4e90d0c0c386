// The background pass's free boxes: made around a sweep in the open as
// large as the kept edges and zones around it let them be.
#include "gameplay/world_collision_kept.h"

#include <algorithm>
#include <cstdlib>

namespace game {

using namespace world_kept;

namespace {

// How far a free box reaches past the box it is made around: a walker
// crosses that in some twenty frames, and a box much larger meets more
// edges to leave out.
constexpr int64_t freeMargin = int64_t{4} << 16;

// Shrinks `free` so that it misses `obstacle` and still holds `held`, on the
// side that leaves the most room; false when `held` meets it.
template <class WideBox>
bool leave_out(WideBox& free, const WideBox& held, const FixBoundingBox2d_s& obstacle)
{
    if (free.misses(obstacle)) return true;
    WideBox best = free;
    unsigned __int128 bestRoom = 0;
    const auto consider = [&](WideBox candidate) {
        const auto room = static_cast<unsigned __int128>(candidate.right - candidate.left + 1) *
                          static_cast<unsigned __int128>(candidate.top - candidate.bottom + 1);
        if (room > bestRoom) {
            best = candidate;
            bestRoom = room;
        }
    };
    if (held.right < obstacle.min.x.raw) consider({free.left, free.bottom, obstacle.min.x.raw - int64_t{1}, free.top});
    if (obstacle.max.x.raw < held.left) consider({obstacle.max.x.raw + int64_t{1}, free.bottom, free.right, free.top});
    if (held.top < obstacle.min.y.raw) consider({free.left, free.bottom, free.right, obstacle.min.y.raw - int64_t{1}});
    if (obstacle.max.y.raw < held.bottom) consider({free.left, obstacle.max.y.raw + int64_t{1}, free.right, free.top});
    if (bestRoom == 0) return false;
    free = best;
    return true;
}

// Calls `visit` with the box of every kept edge and every edge of a kept
// zone that may meet `box`, while it answers true; false when it answered
// false.
template <class WideBox, class Visit>
bool visit_obstacles_near(const Kept& lists, const WideBox& box, Visit&& visit)
{
    bool going = true;
    lists.grid.for_each_near(box.narrow(), [&](int32_t k) { going = going && visit(lists.edges[static_cast<size_t>(k)].box); });
    for (size_t z = 0; going && z < lists.zones.size(); ++z) {
        const KeptZone& zone = lists.zones[z];
        if (box.misses(zone.placed)) continue;
        // The zone's edges as a gathering places them.
        const FixVec2* points = zone.zone->pointArray.data();
        const auto place = [&zone](FixVec2 p) { return FixVec2(zone.mirror ? -p.x : p.x, p.y) + zone.offset; };
        const FixVec2 first = place(points[0]);
        FixVec2 a = first;
        for (int32_t i = 0; going && i < zone.count; ++i) {
            const FixVec2 b = i + 1 < zone.count ? place(points[i + 1]) : first;
            going = visit(FixBoundingBox2d_s::new_from_points(a, b));
            a = b;
        }
    }
    return going;
}

}  // namespace

bool CastWorld::moves_in_the_open_at_last(size_t place, FixVec2 position, FixVec2 radius, FixVec2 target, bool camera) const
{
    // A move too long for a raw step, or a radius below zero, goes the
    // gathering's way. A box inside a free box lies inside the raw range,
    // where the cast's own box does not wrap either.
    const int64_t dx = std::abs(int64_t{target.x.raw} - position.x.raw), dy = std::abs(int64_t{target.y.raw} - position.y.raw);
    if ((dx | dy) > INT32_MAX || (radius.x.raw | radius.y.raw) < 0) return false;
    const WideBox held = WideBox::reach_of(position, target).grown(radius);
    if (_rightWall.raw < held.right || held.left < _leftWall.raw) return false;
    if (camera && !inside_camera_view(held)) return false;
    if (place >= _free.size()) return false;
    FreeBox& free = _free[place];
    if (!(free.obstacles == _obstacles && held.inside(free.box)) && !make_free_box(place, held)) return false;
    // Where the ends of the next sweeps of this radius between these walls
    // may lie: their reach grown by the radius and a raw step stays in the
    // free box and between the walls, and a step of stepRoom reaches a
    // quarter of it past its ends.
    const int64_t rx = int64_t{radius.x.raw} + 1 + stepRoom / 4, ry = int64_t{radius.y.raw} + 1 + stepRoom / 4;
    const int64_t left = std::max<int64_t>(free.box.min.x.raw, _leftWall.raw) + rx, bottom = free.box.min.y.raw + ry;
    const int64_t right = std::min<int64_t>(free.box.max.x.raw, _rightWall.raw) - rx, top = free.box.max.y.raw - ry;
    free.radius = radius;
    free.leftWall = _leftWall;
    free.rightWall = _rightWall;
    // Inside the free box, so inside the raw range; kept only while
    // narrower than 2^31 along each axis.
    free.ends = left <= right && bottom <= top && right - left <= INT32_MAX && top - bottom <= INT32_MAX
                    ? EndsBox{static_cast<int32_t>(left), static_cast<int32_t>(bottom), static_cast<int32_t>(right),
                              static_cast<int32_t>(top)}
                    : EndsBox{};
    return true;
}

bool CastWorld::make_free_box(size_t place, const WideBox& held) const
{
    if (!held.in_raw_range()) return false;
    const Kept& lists = kept();
    FreeBox& entry = _free[place];
    entry.obstacles = 0;
    // A sweep standing against something meets it again and again.
    if (entry.blockedAt == _obstacles && !held.misses(entry.blocker)) return false;
    // Most boxes that meet something meet it near: told before the room
    // around is looked at.
    const auto misses = [&](const FixBoundingBox2d_s& obstacle) {
        if (held.misses(obstacle)) return true;
        entry.blocker = obstacle;
        entry.blockedAt = _obstacles;
        return false;
    };
    if (!visit_obstacles_near(lists, held, misses)) return false;
    const auto clamped = [](int64_t raw) { return std::clamp<int64_t>(raw, INT32_MIN, INT32_MAX); };
    WideBox free{clamped(held.left - freeMargin), clamped(held.bottom - freeMargin), clamped(held.right + freeMargin),
                 clamped(held.top + freeMargin)};
    if (!visit_obstacles_near(lists, free, [&](const FixBoundingBox2d_s& obstacle) { return leave_out(free, held, obstacle); }))
        return false;
    entry.box = free.narrow();
    entry.obstacles = _obstacles;
    return true;
}

}  // namespace game
