#pragma once
// CameraZoneEdges: the edges of a decor's camera zones with their boxes,
// gathered once, so that a camera's frame tests each edge against its query
// box with four comparisons instead of placing the zone's points again. The
// edges are those Zone_s::add_potential_collision_lines gives (zone order,
// then edge order), so a frame adds the same segments in the same order.
//
// Kept by the level state's LevelAssets; rebuilt when the decor, its zone
// list, one of its camera zones or that zone's points are other than when it
// was built (a test may put new points into a zone). A zone's kind is asset
// data: a zone made a camera zone in place is not seen. It holds what it
// compares, so nothing it compares can be freed and its address reused.
// A query box that meets no edge grows into a box clear of every edge (of
// every camera zone, active or not), and a later query inside it adds
// nothing without testing the edges: a camera moving about inside its zone
// tests them again only when its box leaves the clear one.
// Allocates only when rebuilt. One thread at a time, like its level.

#include "core/fix_bounding_box2d.h"
#include "core/fix_line_segment2d.h"
#include "core/list_of_struct.h"
#include "schema/decor_data.h"
#include "schema/level_runtime_records.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CameraZoneEdges {
public:
    // Rebuilds the edges unless they were built from `decor` as it stands.
    // Asked every frame: the check is inline, the rebuild is not.
    void refresh(const std::shared_ptr<DecorData>& decor)
    {
        if (decor ? !holds(*decor) : _decor != nullptr) rebuild(decor);
    }
    // Appends the edges of the active camera zones whose boxes touch `box`.
    void add_touching(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                      std::span<const ZoneInstance_s> instances) const
    {
        if (_clear.min <= box.min && box.max <= _clear.max) return;
        add_touching_edges(segments, box, instances);
    }

private:
    bool holds(const DecorData& decor) const
    {
        if (&decor != _decor.get() || !decor._zoneArray.same_instance(_zoneList)) return false;
        const std::shared_ptr<DecorObject::Zone>* zones = decor._zoneArray.data();
        for (const Zone& kept : _zones) {
            const DecorObject::Zone* zone = zones[kept.index].get();
            if (zone != kept.zone.get() || zone->type != DecorZoneEnum::camera ||
                !zone->zone.pointArray.same_instance(kept.points))
                return false;
        }
        return true;
    }
    void rebuild(const std::shared_ptr<DecorData>& decor);
    void add_touching_edges(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                            std::span<const ZoneInstance_s> instances) const;
    // `box`, which meets no edge, grown in x and then in y as far as no edge is met.
    FixBoundingBox2d_s grown_clear(FixBoundingBox2d_s box) const;

    struct Edge {
        FixLineSegment2d_s segment;
        FixBoundingBox2d_s box;
    };
    // A camera zone as it was when built, the `index`-th of its decor; its
    // edges are edges[first, end).
    struct Zone {
        std::shared_ptr<DecorObject::Zone> zone;
        Array<FixVec2> points;
        int32_t index;
        int32_t first;
        int32_t end;
    };

    std::shared_ptr<DecorData> _decor;
    Array<std::shared_ptr<DecorObject::Zone>> _zoneList;
    std::vector<Zone> _zones;
    std::vector<Edge> _edges;
    mutable FixBoundingBox2d_s _clear = noBox;  // meets no edge

    static constexpr FixBoundingBox2d_s noBox{FixVec2::maxValue, FixVec2::minValue};  // holds no box
};
