#include "gameplay/camera_zone_edges.h"

#include "core/fix_math.h"

namespace {

constexpr FixBoundingBox2d_s everywhere{FixVec2::minValue, FixVec2::maxValue};

// A zone's edges as it gathers them, on the way into the kept list.
ListOfStruct<FixLineSegment2d_s>& gathered()
{
    thread_local ListOfStruct<FixLineSegment2d_s> list{16};
    list.clear();
    return list;
}

}  // namespace

void CameraZoneEdges::rebuild(const std::shared_ptr<DecorData>& decor)
{
    _clear = noBox;
    _zones.clear();
    _edges.clear();
    if (!decor) {
        _decor = nullptr;
        _zoneList = {};
        return;
    }
    _decor = decor;
    _zoneList = decor->_zoneArray;
    for (int32_t i = 0; i < _zoneList.Length(); ++i) {
        const std::shared_ptr<DecorObject::Zone>& zone = _zoneList[i];
        if (zone->type != DecorZoneEnum::camera) continue;
        const auto first = static_cast<int32_t>(_edges.size());
        ListOfStruct<FixLineSegment2d_s>& edges = gathered();
        zone->zone.add_potential_collision_lines(edges, everywhere, 0, i, FixVec2(), false, false);
        for (int32_t k = 0; k < edges.Count(); ++k) {
            const FixLineSegment2d_s& segment = edges.Array()[k];
            _edges.push_back({segment, FixBoundingBox2d_s::new_from_points(segment.v1, segment.v2)});
        }
        _zones.push_back({zone, zone->zone.pointArray, i, first, static_cast<int32_t>(_edges.size())});
    }
}

FixBoundingBox2d_s CameraZoneEdges::grown_clear(FixBoundingBox2d_s box) const
{
    // An edge that overlaps the box across an axis lies wholly before or
    // after it along that axis: the box grows along x up to the nearest such
    // edges, then along y, where an edge overlapping the grown x lies wholly
    // below or above.
    const auto grow_along = [&](Fix FixVec2::*along, Fix FixVec2::*across) {
        Fix low = Fix::MinValue, high = Fix::MaxValue;
        for (const Edge& edge : _edges) {
            if (edge.box.max.*across < box.min.*across || box.max.*across < edge.box.min.*across) continue;
            if (edge.box.max.*along < box.min.*along) low = math::max(low, edge.box.max.*along + Fix(1));
            else high = math::min(high, edge.box.min.*along - Fix(1));
        }
        box.min.*along = low;
        box.max.*along = high;
    };
    grow_along(&FixVec2::x, &FixVec2::y);
    grow_along(&FixVec2::y, &FixVec2::x);
    return box;
}

void CameraZoneEdges::add_touching_edges(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                         std::span<const ZoneInstance_s> instances) const
{
    bool meetsAny = false;  // an edge of any zone, active or not
    for (const Zone& zone : _zones) {
        const bool active = zone.zone->is_active(instances);
        for (int32_t k = zone.first; k < zone.end; ++k) {
            if (!_edges[static_cast<size_t>(k)].box.intersects(box)) continue;
            meetsAny = true;
            if (active) segments.add(_edges[static_cast<size_t>(k)].segment);
        }
    }
    if (!meetsAny) _clear = grown_clear(box);
}
