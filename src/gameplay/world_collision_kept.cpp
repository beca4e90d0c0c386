// The background pass's kept world: its decor edges and their grid, made
// again only when the decor's active zones change, and the objects' zones
// compared with the pass before.
#include "gameplay/world_collision_kept.h"

#include "core/exact_cast.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_cache.h"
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

// As a cast counts the zone: walkable and collision zones as walls, holes
// as holes, only while active.
EdgeSource::Kind kind_of(const DecorObject::Zone& zone, std::span<const ZoneInstance_s> instances)
{
    const EdgeSource::Kind kind = zone.type == DecorZoneEnum::walkable || zone.type == DecorZoneEnum::collision
                                      ? EdgeSource::Kind::solid
                                  : zone.type == DecorZoneEnum::hole ? EdgeSource::Kind::hole
                                                                     : EdgeSource::Kind::none;
    return kind != EdgeSource::Kind::none && zone.is_active(instances) ? kind : EdgeSource::Kind::none;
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

namespace {

FixBoundingBox2d_s local_box(const Zone_s& zone)
{
    FixBoundingBox2d_s local{zone.pointArray[0], zone.pointArray[0]};
    for (const FixVec2 point : zone.pointArray) local = {local.min.get_min(point), local.max.get_max(point)};
    return local;
}

// Whether the kept objects and zones are still those of `objects`, their
// points unchanged; a zone whose object moved or turned round is placed
// anew on the way, ending the free boxes it now meets. The points of a zone
// that several objects in a row share are compared once.
bool still_standing(Kept& lists, const List<std::shared_ptr<PhysicalObjectBase>>* objects)
{
    const int32_t count = objects ? objects->Count() : 0;
    if (static_cast<size_t>(count) != lists.objects.size() || asset_cache::get_assetByIdVersion() != lists.objectsVersion)
        return false;
    if (count == 0) return true;
    const std::shared_ptr<PhysicalObjectBase>* items = objects->begin();
    KeptZone* zone = lists.zones.data();
    KeptZone* const zonesEnd = zone + lists.zones.size();
    const FixVec2* keptPoints = lists.zonePoints.data();
    const Zone_s* checked = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        PhysicalObjectBase* object = items[i].get();
        const KeptObject& was = lists.objects[static_cast<size_t>(i)];
        // Of the same kind, the path lies where it lay.
        if (object != was.object || &dynamic_type(*object) != was.kind) return false;
        if (was.path && !was.path->same_instance(was.text)) return false;
        if (was.ask && &object->get_CollisionZone() != was.zone) return false;
        const Zone_s& now = *was.zone;
        if (!was.hasZone) {
            if (!now.IsEmpty()) return false;
            continue;
        }
        // A kept zone has two points or more.
        if (zone == zonesEnd || now.pointArray.is_null() || zone->count != now.pointArray.Length()) return false;
        // Copies kept of one zone at one making are alike.
        if (&now != checked) {
            if (!math::same_points(keptPoints, now.pointArray.data(), zone->count)) return false;
            checked = &now;
        }
        keptPoints += zone->count;
        const FixVec2 at = object->LevelSpacePosition();
        const bool mirror = object->sprite->flipX;
        if (at != zone->offset || mirror != zone->mirror) {
            zone->offset = at;
            zone->mirror = mirror;
            zone->placed = placed_box(*zone);
            lists.end_free_boxes_meeting(zone->placed);
        }
        ++zone;
    }
    return zone == zonesEnd;
}

// Makes the kept objects and zones again; the free boxes end when the
// zones are other ones (other objects, zones or points), else only those a
// zone placed otherwise now meets.
void remake_object_zones(Kept& lists, const List<std::shared_ptr<PhysicalObjectBase>>* objects)
{
    std::swap(lists.zones, lists.lastZones);
    std::swap(lists.zonePoints, lists.lastZonePoints);
    lists.objects.clear();
    lists.zones.clear();
    lists.zonePoints.clear();
    // Read before asking: an ask that loads an asset moves it, and the next world asks again.
    lists.objectsVersion = asset_cache::get_assetByIdVersion();
    if (objects)
        for (const std::shared_ptr<PhysicalObjectBase>& object : *objects) {
            const Zone_s& zone = object->get_CollisionZone();
            const String* path = object->collision_zone_definition_path();
            // A kind that tells no path and answers with another zone than
            // the plain object's may change it at any time.
            const bool ask = !path && &zone != &object->PhysicalObjectBase::get_CollisionZone();
            const bool empty = zone.IsEmpty();
            lists.objects.push_back({object.get(), &dynamic_type(*object), path, path ? *path : String(), ask, &zone, !empty});
            if (empty) continue;
            lists.zonePoints.insert(lists.zonePoints.end(), zone.pointArray.begin(), zone.pointArray.end());
            lists.zones.push_back({object.get(), &zone, object->LevelSpacePosition(), object->sprite->flipX,
                                   zone.pointArray.Length(), local_box(zone), FixBoundingBox2d_s()});
            lists.zones.back().placed = placed_box(lists.zones.back());
        }
    lists.objectsMade = true;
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
        const int32_t count = zones[z].count;
        if (zones[z].offset != last[z].offset || zones[z].mirror != last[z].mirror ||
            !math::same_points(points, lastPoints, count))
            lists.end_free_boxes_meeting(zones[z].placed);
        points += count;
        lastPoints += count;
    }
}

}  // namespace

void keep_object_zones(const List<std::shared_ptr<PhysicalObjectBase>>* objects)
{
    Kept& lists = kept();
    if (!lists.objectsMade || !still_standing(lists, objects)) remake_object_zones(lists, objects);
}

namespace {

bool same_source(const EdgeSource& source, const DecorData& decor, std::span<const ZoneInstance_s> instances)
{
    if (static_cast<size_t>(decor._zoneArray.Length()) != source.zones.size()) return false;
    const EdgeSource::Counted* counted = source.zones.data();
    const FixVec2* points = source.points.data();
    for (const std::shared_ptr<DecorObject::Zone>& zone : decor._zoneArray) {
        const EdgeSource::Counted was = *counted++;
        if (kind_of(*zone, instances) != was.kind) return false;
        if (was.kind == EdgeSource::Kind::none) continue;
        if (point_count(zone->zone) != was.count || !math::same_points(points, zone->zone.pointArray.data(), was.count))
            return false;
        points += was.count;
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
    lists.source.zones.clear();
    lists.source.points.clear();
    for (int32_t i = 0; i < decor._zoneArray.Length(); ++i) {
        const DecorObject::Zone& zone = *decor._zoneArray[i];
        const EdgeSource::Kind kind = kind_of(zone, instances);
        const int32_t count = kind == EdgeSource::Kind::none ? 0 : point_count(zone.zone);
        lists.source.zones.push_back({kind, count});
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
