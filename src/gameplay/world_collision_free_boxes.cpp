// The background pass's free boxes: made around a sweep in the open as
// large as the kept edges and zones around it let them be.
#include "gameplay/world_collision_kept.h"

#include <algorithm>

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

bool CastWorld::make_free_box(size_t place, const WideBox& held) const
{
    if (place >= _free.size() || !held.in_raw_range()) return false;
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
