// The background pass's kept world: its decor edges and their grid, made
// again only when the decor's active zones change, and the objects' zones
// compared with the pass before.
#include "gameplay/world_collision_kept.h"

#include "gameplay/decor_condition_extensions.h"
#include "schema/decor_data.h"

#include <algorithm>

namespace game::world_kept {

void EdgeGrid::build(const std::vector<KeptEdge>& edges)
{
    _words = static_cast<int32_t>((edges.size() + 63) / 64);
    _columns.assign(static_cast<size_t>(cellCount * _words), 0);
    _marked.fill(0);
    _empty = edges.empty();
    if (_empty) return;
    FixBoundingBox2d_s extent = edges[0].box;
    for (const KeptEdge& edge : edges) extent = extent.get_union(edge.box);
    _x.span(extent.min.x.raw, extent.max.x.raw);
    _y.span(extent.min.y.raw, extent.max.y.raw);
    for (size_t k = 0; k < edges.size(); ++k) {
        const FixBoundingBox2d_s& box = edges[k].box;
        const int32_t first = _x.cell(box.min.x.raw), last = _x.cell(box.max.x.raw);
        for (int32_t c = first; c <= last; ++c) _columns[static_cast<size_t>(c * _words) + k / 64] |= uint64_t{1} << (k % 64);
        const uint64_t rows = bits(_y.cell(box.min.y.raw), _y.cell(box.max.y.raw));
        for (int32_t c = first; c <= last; ++c) _marked[static_cast<size_t>(c)] |= rows;
    }
}

namespace {

EdgeSource::Kind kind_of(const DecorObject::Zone& zone, std::span<const ZoneInstance_s> instances)
{
    if (zone.is_active_and_of_type(instances, DecorZoneEnum::walkable, DecorZoneEnum::collision)) return EdgeSource::Kind::solid;
    if (zone.is_active_and_of_type(instances, DecorZoneEnum::hole)) return EdgeSource::Kind::hole;
    return EdgeSource::Kind::none;
}

int32_t point_count(const Zone_s& zone) { return zone.pointArray.is_null() ? 0 : zone.pointArray.Length(); }

constexpr FixBoundingBox2d_s everywhere{FixVec2::minValue, FixVec2::maxValue};

}  // namespace

Kept& kept()
{
    thread_local Kept lists;
    return lists;
}

FixBoundingBox2d_s placed_box(const KeptZone& zone)
{
    const FixVec2 at = zone.offset;
    const bool mirror = zone.mirror;
    return {FixVec2((mirror ? -zone.local.max.x : zone.local.min.x) + at.x, zone.local.min.y + at.y),
            FixVec2((mirror ? -zone.local.min.x : zone.local.max.x) + at.x, zone.local.max.y + at.y)};
}

void note_zones_moved(Kept& lists)
{
    const std::vector<KeptZone>& zones = lists.zones;
    const std::vector<KeptZone>& last = lists.lastZones;
    bool same = zones.size() == last.size();
    for (size_t z = 0; same && z < zones.size(); ++z)
        same = zones[z].object == last[z].object && zones[z].zone == last[z].zone && zones[z].count == last[z].count;
    if (!same) {
        ++lists.obstacles;
        return;
    }
    const FixVec2* points = lists.zonePoints.data();
    const FixVec2* lastPoints = lists.lastZonePoints.data();
    for (size_t z = 0; z < zones.size(); ++z) {
        const size_t count = static_cast<size_t>(zones[z].count);
        if (zones[z].offset != last[z].offset || zones[z].mirror != last[z].mirror ||
            !std::equal(points, points + count, lastPoints))
            lists.end_free_boxes_meeting(zones[z].placed);
        points += count;
        lastPoints += count;
    }
}

namespace {

bool same_source(const EdgeSource& source, const DecorData& decor, std::span<const ZoneInstance_s> instances)
{
    const int32_t zoneCount = decor._zoneArray.Length();
    if (static_cast<size_t>(zoneCount) != source.kinds.size()) return false;
    const FixVec2* points = source.points.data();
    const FixVec2* const end = points + source.points.size();
    for (int32_t i = 0; i < zoneCount; ++i) {
        const DecorObject::Zone& zone = *decor._zoneArray[i];
        const EdgeSource::Kind kind = kind_of(zone, instances);
        if (kind != source.kinds[static_cast<size_t>(i)]) return false;
        if (kind == EdgeSource::Kind::none) continue;
        const int32_t count = point_count(zone.zone);
        if (count != source.counts[static_cast<size_t>(i)] || end - points < count ||
            !std::equal(points, points + count, zone.zone.pointArray.data()))
            return false;
        points += count;
    }
    return true;
}

}  // namespace

void keep_decor_edges(const DecorData& decor, std::span<const ZoneInstance_s> instances)
{
    Kept& lists = kept();
    if (lists.made && same_source(lists.source, decor, instances)) return;
    lists.made = false;
    lists.edges.clear();
    lists.source.kinds.clear();
    lists.source.counts.clear();
    lists.source.points.clear();
    for (int32_t i = 0; i < decor._zoneArray.Length(); ++i) {
        const DecorObject::Zone& zone = *decor._zoneArray[i];
        const EdgeSource::Kind kind = kind_of(zone, instances);
        const int32_t count = kind == EdgeSource::Kind::none ? 0 : point_count(zone.zone);
        lists.source.kinds.push_back(kind);
        lists.source.counts.push_back(count);
        if (count > 0) lists.source.points.insert(lists.source.points.end(), zone.zone.pointArray.data(), zone.zone.pointArray.data() + count);
        if (kind == EdgeSource::Kind::none) continue;
        const bool hole = kind == EdgeSource::Kind::hole;
        lists.gathered.clear();
        zone.zone.add_potential_collision_lines(lists.gathered, everywhere, 0, i, FixVec2(), hole, false);
        for (int32_t k = 0; k < lists.gathered.Count(); ++k) {
            const FixLineSegment2d_s& segment = lists.gathered.Array()[k];
            lists.edges.push_back({segment, FixBoundingBox2d_s::new_from_points(segment.v1, segment.v2), hole});
        }
    }
    lists.grid.build(lists.edges);
    lists.made = true;
    ++lists.obstacles;
}

}  // namespace game::world_kept
