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
        // Most casts of a pass are in the open: with the kept lists that
        // shows before any gathering.
        if (_kept && nothing_near(box, ignoreDynamicWalls, cameraWalls || cameraFloorAndCeiling, ignoreObjects)) {
            position = target;
            return false;
        }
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
    // (made again here when it does not). False tells nothing. The free
    // boxes last while nothing in the way changes, from pass to pass.
    bool moves_in_the_open(size_t place, FixVec2 position, FixVec2 radius, FixVec2 target, bool camera) const
    {
        // A box holding the cast's (its quarter of the move rounded up), in
        // 64 bits so that nothing wraps; a move too long for a raw step, or
        // a radius below zero, goes the gathering's way. A box inside a free
        // box lies inside the raw range, where the cast's own box does not
        // wrap either.
        const int64_t px = position.x.raw, py = position.y.raw, tx = target.x.raw, ty = target.y.raw;
        const int64_t dx = std::abs(tx - px), dy = std::abs(ty - py);
        if ((dx | dy) > INT32_MAX || (radius.x.raw | radius.y.raw) < 0) return false;
        const int64_t rx = radius.x.raw + (dx >> 2) + 1, ry = radius.y.raw + (dy >> 2) + 1;
        const WideBox held{std::min(px, tx) - rx, std::min(py, ty) - ry, std::max(px, tx) + rx, std::max(py, ty) + ry};
        if (_rightWall.raw < held.right || held.left < _leftWall.raw) return false;
        if (camera && !(_cameraView.min.x.raw < held.left && _cameraView.min.y.raw < held.bottom &&
                        held.right < _cameraView.max.x.raw && held.top < _cameraView.max.y.raw))
            return false;
        if (place < _free.size()) {
            const FreeBox& free = _free[place];
            if (free.obstacles == _obstacles && held.inside(free.box)) return true;
        }
        return make_free_box(place, held);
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

    // A box kept free of everything in the way as it stood at `obstacles`
    // (0: none), or else the obstacle the last box to make met (a sweep
    // that still meets it makes none: answering that it may meet something
    // is never wrong).
    struct FreeBox {
        FixBoundingBox2d_s box;
        uint64_t obstacles = 0;
        FixBoundingBox2d_s blocker;
        uint64_t blockedAt = 0;
    };

private:
    // A box of raw steps in 64 bits, where a cast's box grows without wrapping.
    struct WideBox {
        int64_t left, bottom, right, top;

        bool inside(const FixBoundingBox2d_s& box) const
        {
            return box.min.x.raw <= left && box.min.y.raw <= bottom && right <= box.max.x.raw && top <= box.max.y.raw;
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
    // Makes the free box of the `place`th object around `held` when nothing
    // in the way meets `held`; whether it did.
    bool make_free_box(size_t place, const WideBox& held) const;

    // The box a cast's gathering looks in: the move's, grown by the radius
    // and a quarter of the move.
    static FixBoundingBox2d_s cast_box(FixVec2 position, FixVec2 radius, FixVec2 target)
    {
        const FixVec2 reach = radius + ((target - position) / Fix::from_int(4)).get_abs();
        return FixBoundingBox2d_s::new_from_points(position, target).get_expanded(reach);
    }
    // With the kept lists: true when a gathering in `box` would add nothing.
    bool nothing_near(const FixBoundingBox2d_s& box, bool ignoreDynamicWalls, bool camera, bool ignoreObjects) const;
    void gather_in_box(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box, bool ignoreDynamicWalls,
                       bool cameraWalls, PhysicalObjectBase* caster, bool ignoreObjects, bool cameraFloorAndCeiling) const;
    // Whether `box` lies strictly inside the view as the camera's floor and
    // ceiling stand (the view's bottom and top moved by the tuning's offsets).
    bool inside_camera_view(const FixBoundingBox2d_s& box) const
    {
        return _cameraView.Left() < box.Left() && _cameraView.Bottom() < box.Bottom() && box.Right() < _cameraView.Right() &&
               box.Top() < _cameraView.Top();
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
