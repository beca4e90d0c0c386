#include "gameplay/camera_zone_edges.h"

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

bool CameraZoneEdges::holds(const DecorData& decor) const
{
    if (&decor != _decor.get() || !decor._zoneArray.same_instance(_zoneList)) return false;
    const std::shared_ptr<DecorObject::Zone>* zones = decor._zoneArray.data();
    for (const Zone& kept : _zones) {
        const DecorObject::Zone* zone = zones[kept.index].get();
        if (zone != kept.zone.get() || zone->type != DecorZoneEnum::camera || !zone->zone.pointArray.same_instance(kept.points))
            return false;
    }
    return true;
}

void CameraZoneEdges::refresh(const std::shared_ptr<DecorData>& decor)
{
    if (!decor) {
        _decor = nullptr;
        _zoneList = {};
        _zones.clear();
        _edges.clear();
        return;
    }
    if (holds(*decor)) return;
    _decor = decor;
    _zoneList = decor->_zoneArray;
    _zones.clear();
    _edges.clear();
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

void CameraZoneEdges::add_touching(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                   std::span<const ZoneInstance_s> instances) const
{
    for (const Zone& zone : _zones) {
        if (!zone.zone->is_active(instances)) continue;
        for (int32_t k = zone.first; k < zone.end; ++k)
            if (_edges[static_cast<size_t>(k)].box.intersects(box)) segments.add(_edges[static_cast<size_t>(k)].segment);
    }
}
