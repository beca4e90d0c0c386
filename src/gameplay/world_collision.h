#pragma once
// CastWorld: what a world cast slides against, resolved once for a run of
// casts over one standing world: the tuning, the decor and its zones' flags,
// the dynamic walls and the cameras' view, and (kept) the active decor
// zones' edges and the level objects' collision zones. The facade's casts (game::ellipse_cast_precise_with_sliding
// and its forms) resolve one each; a pass making many casts resolves one and
// casts through it, so a cast costs its gathering and its sliding, not the
// look-ups around them. `gather_segments` also stands on its own for whoever
// measures the sliding apart from its gathering.
//
// A world holds while the cameras, the walls and the level's lists stand
// still; objects may move (their positions and mirroring are read at each
// cast, or with the kept lists when the pass says it swept them). Level space; with the game state current. Allocates nothing once
// the segment list and the thread's kept lists have grown.

#include "core/fix_bounding_box2d.h"
#include "core/fix_line_segment2d.h"
#include "core/fix_vec2.h"
#include "core/list.h"
#include "core/list_of_struct.h"
#include "core/contact_point.h"
#include "schema/level_runtime_records.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

class DecorData;
class GameplayConfigData;
class LevelState;
class PhysicalObjectBase;

namespace game {

// The further passes a background sweep may take (the sliding primitive's
// budget), and so the most contacts one sweep of a walker can record: one a
// pass, with a sub-step or two of a move no longer than its radius.
inline constexpr int32_t sweepExtraPasses = 256;
inline constexpr int32_t sweepContactRoom = sweepExtraPasses + 3;

class CastWorld {
public:
    // The current game's world. With `keep` the active decor zones' edges
    // and the level objects' zones come from the thread's kept lists,
    // compared here with the decor and the objects as they stand and made
    // again where they differ, for casts during which no zone turns on or
    // off and no object is added, removed or given other data; one such
    // world at a time per thread.
    explicit CastWorld(bool keep = false);

    // Appends to `segments` what a cast of an ellipse of `radius` from
    // `position` to `target` meets, the arguments meaning what they mean for
    // the cast: the dynamic walls unless ignored, the camera's floor and
    // ceiling (and with `cameraWalls` its sides) when the box of the move is
    // not strictly inside the view, the decor's walkable and collision zones
    // (holes when they block `caster`), and the objects' zones unless ignored.
    void gather_segments(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, FixVec2 radius, FixVec2 target,
                         bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster, bool ignoreObjects,
                         bool cameraFloorAndCeiling) const;
    // game::ellipse_cast_precise_with_sliding in this world.
    bool cast(FixVec2& position, FixVec2 radius, FixVec2 target, const List<ContactPoint_s>& contacts,
              bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster, bool stopHeadOn, bool ignoreObjects,
              int32_t extraPasses, bool cameraFloorAndCeiling) const
    {
        return cast_asking(position, radius, target, contacts, ignoreDynamicWalls, cameraWalls, caster,
                           [stopHeadOn] { return stopHeadOn; }, ignoreObjects, extraPasses, cameraFloorAndCeiling);
    }
    // The same cast asking `stopsHeadOn()` only when the cast meets
    // something: a move that meets nothing is made whole whatever it would
    // do at a wall, and working that out may cost more than the cast.
    template <class StopsHeadOn>
    bool cast_asking(FixVec2& position, FixVec2 radius, FixVec2 target, const List<ContactPoint_s>& contacts,
                     bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster, StopsHeadOn&& stopsHeadOn,
                     bool ignoreObjects, int32_t extraPasses, bool cameraFloorAndCeiling) const
    {
        if (!contacts.is_null()) contacts.Clear();
        if ((target - position).IsZero()) return false;
        const FixBoundingBox2d_s box = cast_box(position, radius, target);
        ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
        gather_in_box(segments, box, ignoreDynamicWalls, cameraWalls, caster, ignoreObjects, cameraFloorAndCeiling);
        if (segments.IsEmpty()) {
            position = target;
            return false;
        }
        return slide(position, radius, target, segments, contacts, stopsHeadOn(), extraPasses);
    }

    // With the kept lists: true when a sweep of an ellipse of `radius` from
    // `position` to `target` surely meets nothing (a gathering would add
    // nothing, whatever the caster): its box crosses no wall, stays inside
    // the view when `camera` counts, and lies inside the box kept free of
    // every kept edge and zone for the `place`th object of the pass's walk
    // (made again when it does not). False tells nothing. The free boxes
    // last while nothing in the way changes, from pass to pass.
    [[gnu::always_inline]] bool moves_in_the_open(size_t place, FixVec2 position, FixVec2 radius, FixVec2 target,
                                                  bool camera) const
    {
        // Most sweeps: both ends lie where the place's free box, as it
        // stands for this radius between these walls, holds any move of up
        // to stepRoom along each axis.
        if (place < _free.size()) {
            const FreeBox& free = _free[place];
            const EndsBox& ends = free.ends;
            const auto within = [](int32_t a, int32_t b, int32_t low, int32_t high) {
                return low <= a && a <= high && low <= b && b <= high;
            };
            // Two ends inside a box narrower than 2^31 are less than 2^31
            // apart: their raw difference does not wrap.
            const auto short_step = [](int32_t a, int32_t b) {
                return static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + stepRoom <= 2 * stepRoom;
            };
            if (free.obstacles == _obstacles && free.radius == radius && free.leftWall == _leftWall &&
                free.rightWall == _rightWall && within(position.x.raw, target.x.raw, ends.left, ends.right) &&
                within(position.y.raw, target.y.raw, ends.bottom, ends.top) && short_step(position.x.raw, target.x.raw) &&
                short_step(position.y.raw, target.y.raw) &&
                (!camera || inside_camera_view(WideBox::reach_of(position, target).grown(radius))))
                return true;
        }
        return moves_in_the_open_at_last(place, position, radius, target, camera);
    }

    // With the kept lists: tells the world that `object` may have moved, for
    // each level object in the level's order (as a pass sweeps them), so the
    // boxes of the objects' zones stay where the objects stand. A zone's
    // object moving otherwise ends the world.
    void swept(const PhysicalObjectBase& object)
    {
        if (&object == _nextSwept) place_next_zone();
    }

    const GameplayConfigData& config() const { return *_config; }
    // The active level's decor, or none.
    const DecorData* decor() const { return _decor; }
    std::span<const ZoneInstance_s> zone_instances() const { return _instances; }
    // The cameras' bounds (game::CamerasBounds) as they stood.
    const FixBoundingBox2d_s& view() const { return _view; }

private:
    // A box of raw steps in 64 bits, where a cast's box grows without wrapping.
    struct WideBox {
        int64_t left, bottom, right, top;

        bool inside(const FixBoundingBox2d_s& box) const
        {
            return box.min.x.raw <= left && box.min.y.raw <= bottom && right <= box.max.x.raw && top <= box.max.y.raw;
        }
        // Grown by `radius` and one raw step on every side.
        WideBox grown(FixVec2 radius) const
        {
            const int64_t rx = int64_t{radius.x.raw} + 1, ry = int64_t{radius.y.raw} + 1;
            return {left - rx, bottom - ry, right + rx, top + ry};
        }
        // The reach of a move from `position` to `target`: its box grown by
        // its quarter of the move. The cast's box is the reach grown by the
        // radius and one raw step (the quarter rounded up).
        static WideBox reach_of(FixVec2 position, FixVec2 target)
        {
            const int64_t px = position.x.raw, py = position.y.raw, tx = target.x.raw, ty = target.y.raw;
            const int64_t qx = std::abs(tx - px) >> 2, qy = std::abs(ty - py) >> 2;
            return {std::min(px, tx) - qx, std::min(py, ty) - qy, std::max(px, tx) + qx, std::max(py, ty) + qy};
        }
        bool misses(const FixBoundingBox2d_s& box) const
        {
            return box.max.x.raw < left || box.max.y.raw < bottom || right < box.min.x.raw || top < box.min.y.raw;
        }
        bool in_raw_range() const
        {
            return INT32_MIN <= left && INT32_MIN <= bottom && right <= INT32_MAX && top <= INT32_MAX;
        }
        FixBoundingBox2d_s narrow() const
        {
            return {Fix(static_cast<int32_t>(left)), Fix(static_cast<int32_t>(bottom)), Fix(static_cast<int32_t>(right)),
                    Fix(static_cast<int32_t>(top))};
        }
    };

public:
    // The longest step along each axis (0.5) that the open test answers in
    // one look; longer ones take the whole test.
    static constexpr uint32_t stepRoom = uint32_t{1} << 15;
    // Where both ends of a sweep of at most stepRoom along each axis may lie
    // for its cast's box to stay in a free box and between the walls (empty
    // when low passes high).
    struct EndsBox {
        int32_t left = 0, bottom = 0, right = -1, top = -1;
    };
    // A box kept free of everything in the way as it stood at `obstacles`
    // (0: none), or else the obstacle the last box to make met (a sweep
    // that still meets it makes none: answering that it may meet something
    // is never wrong). With it, the ends box the last sweep in the open of
    // the place found, for an ellipse of `radius` between the walls as they
    // stood. What the open test reads comes first, so that most tests read
    // one cache line of it.
    struct FreeBox {
        uint64_t obstacles = 0;
        FixVec2 radius;
        Fix leftWall, rightWall;
        EndsBox ends;
        FixBoundingBox2d_s box;
        FixBoundingBox2d_s blocker;
        uint64_t blockedAt = 0;
    };

private:
    // The whole open test, when the place's kept reach did not answer;
    // keeps the reach it finds.
    bool moves_in_the_open_at_last(size_t place, FixVec2 position, FixVec2 radius, FixVec2 target, bool camera) const;
    // Makes the free box of the `place`th object (a place the walk has room
    // for) around `held` when nothing in the way meets `held`; whether it did.
    bool make_free_box(size_t place, const WideBox& held) const;

    // The box a cast's gathering looks in: the move's, grown by the radius
    // and a quarter of the move.
    static FixBoundingBox2d_s cast_box(FixVec2 position, FixVec2 radius, FixVec2 target)
    {
        const FixVec2 reach = radius + ((target - position) / Fix::from_int(4)).get_abs();
        return FixBoundingBox2d_s::new_from_points(position, target).get_expanded(reach);
    }
    void gather_in_box(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box, bool ignoreDynamicWalls,
                       bool cameraWalls, PhysicalObjectBase* caster, bool ignoreObjects, bool cameraFloorAndCeiling) const;
    // Whether `box` lies strictly inside the view as the camera's floor and
    // ceiling stand (the view's bottom and top moved by the tuning's offsets).
    bool inside_camera_view(const FixBoundingBox2d_s& box) const
    {
        return _cameraView.Left() < box.Left() && _cameraView.Bottom() < box.Bottom() && box.Right() < _cameraView.Right() &&
               box.Top() < _cameraView.Top();
    }
    bool inside_camera_view(const WideBox& box) const
    {
        return _cameraView.min.x.raw < box.left && _cameraView.min.y.raw < box.bottom && box.right < _cameraView.max.x.raw &&
               box.top < _cameraView.max.y.raw;
    }
    // The sliding of a cast over what it gathered.
    static bool slide(FixVec2& position, FixVec2 radius, FixVec2 target, ListOfStruct<FixLineSegment2d_s>& segments,
                      const List<ContactPoint_s>& contacts, bool stopHeadOn, int32_t extraPasses);
    void add_dynamic_walls(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box) const;
    void add_camera_sides(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box, bool sides) const;
    void add_decor_zones(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                         PhysicalObjectBase* caster) const;
    void add_object_zones(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                          PhysicalObjectBase* caster) const;

    const GameplayConfigData* _config;
    LevelState* _level;
    const DecorData* _decor = nullptr;
    std::span<const ZoneInstance_s> _instances;
    FixBoundingBox2d_s _view;
    FixBoundingBox2d_s _cameraView;
    Fix _rightWall;
    Fix _leftWall;
    bool _kept;
    // Places the zone of _nextSwept where its object stands and moves on to the next zone.
    void place_next_zone();
    size_t _nextZone = 0;                           // the first kept zone whose object is not swept yet
    const PhysicalObjectBase* _nextSwept = nullptr;  // its object
    // The kept free boxes, one for each place of the pass's walk, and what
    // was in the way as this world was made.
    std::span<FreeBox> _free;
    uint64_t _obstacles = 0;
};

}  // namespace game
