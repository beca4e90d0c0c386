// The facade's world collision: the casts that gather the decor's, the
// walls', the camera's and the objects' segments for the sliding primitive,
// the walkable extent of a segment, the analytic clamps and the zone-point
// queries.
#include "gameplay/game.h"
#include "gameplay/world_collision.h"

#include "core/ellipse_collision.h"
#include "core/fix_line_segment2d.h"
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/level_state.h"
#include "schema/decor_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace game {

namespace {

constexpr Fix stopHeadOnThreshold = Fix(-19661);  // -0.3: a wall met head-on stops the move
constexpr Fix alwaysSlideThreshold = Fix::from_int(-10);

// A hole blocks a grounded caster; in the air only a character whose move
// is blocked by holes or is a grab, or that is in an invincible jump.
bool holes_block(PhysicalObjectBase* caster)
{
    if (caster == nullptr) return false;
    if (caster->Y() == Fix()) return true;
    auto* character = dynamic_cast<Character*>(caster);
    if (character == nullptr) return false;
    if (const std::shared_ptr<CharacterData::Move>& move = character->CurrentMoveData())
        if (move->blockedByHoles || move->isGrab) return true;
    return character->state_is(CharacterStateKind::Jump) && static_cast<const Jump&>(*character->state).invincible;
}

// A level object's collision zone, looked up once for a run of casts, with
// the box of its points unplaced and placed where the object stands: a cast
// whose box misses the placed box meets none of its edges.
struct KeptZone {
    PhysicalObjectBase* object;
    const Zone_s* zone;
    FixVec2 offset;  // where it is placed: its object's level-space position
    bool mirror;     // and the mirroring of its object's sprite
    int32_t count;   // its points, copied into Kept::zonePoints in zone order
    FixBoundingBox2d_s local;
    FixBoundingBox2d_s placed;
};

// An edge of an active decor zone as a cast adds it, with its box; a hole's
// edges count only for the casters that holes block.
struct KeptEdge {
    FixLineSegment2d_s segment;
    FixBoundingBox2d_s box;
    bool hole;
};

// The kept edges over a grid of the level: at most 64 columns of x and 64
// rows of y, each a power of two of raw steps wide, spanning the edges'
// boxes. A cell is marked when some edge's box reaches into it, and a
// column's bits name the edges whose boxes reach into it: a cast whose box
// spans no marked cell meets no edge (most casts, in the open), and any
// other tests only the edges of the columns its box spans, in their order.
class EdgeGrid {
public:
    void build(const std::vector<KeptEdge>& edges);
    // Calls `visit` with the index of every edge that may touch `box`, in
    // ascending order.
    template <class Visit>
    void for_each_near(const FixBoundingBox2d_s& box, Visit&& visit) const;
    // Whether some edge may touch `box`: false for a box spanning no marked cell.
    bool any_near(const FixBoundingBox2d_s& box) const
    {
        int32_t first, last, bottom, top;
        return spans(box, first, last, bottom, top);
    }

private:
    static constexpr int32_t cellCount = 64;
    // One direction of the grid: cells of 2^shift raw steps from low on,
    // covering low..high; offsets from low are taken unsigned, as high - low
    // may pass the largest int32_t.
    struct Axis {
        int32_t low = 0, high = 0;
        int32_t shift = 0;
        void span(int32_t from, int32_t to)
        {
            low = from;
            high = to;
            shift = 0;
            while ((offset(high) >> shift) >= static_cast<uint32_t>(cellCount)) ++shift;
        }
        uint32_t offset(int32_t raw) const { return static_cast<uint32_t>(raw) - static_cast<uint32_t>(low); }
        int32_t cell(int32_t raw) const { return static_cast<int32_t>(offset(raw) >> shift); }
        // The cells from..to spans, clamped to the axis; false when it
        // misses the axis.
        bool cells(int32_t from, int32_t to, int32_t& first, int32_t& last) const
        {
            if (to < low || high < from) return false;
            first = from < low ? 0 : cell(from);
            last = cell(high < to ? high : to);
            return true;
        }
    };
    static uint64_t bits(int32_t first, int32_t last) { return (~uint64_t{0} >> (63 - last)) & (~uint64_t{0} << first); }
    // The columns and rows `box` spans; false when it spans no marked cell
    // (boxes that meet share a point, and so the cell of that point).
    bool spans(const FixBoundingBox2d_s& box, int32_t& first, int32_t& last, int32_t& bottom, int32_t& top) const
    {
        if (_empty || !_x.cells(box.min.x.raw, box.max.x.raw, first, last) ||
            !_y.cells(box.min.y.raw, box.max.y.raw, bottom, top))
            return false;
        const uint64_t rows = bits(bottom, top);
        for (int32_t c = first; c <= last; ++c)
            if ((_marked[static_cast<size_t>(c)] & rows) != 0) return true;
        return false;
    }

    Axis _x, _y;
    bool _empty = true;  // no edges: nothing is near anything
    std::array<uint64_t, cellCount> _marked{};  // bit r of column c: cell (c, r) marked
    std::vector<uint64_t> _columns;           // cellCount columns of _words words
    int32_t _words = 0;
};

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

template <class Visit>
void EdgeGrid::for_each_near(const FixBoundingBox2d_s& box, Visit&& visit) const
{
    int32_t first, last, bottom, top;
    if (!spans(box, first, last, bottom, top)) return;
    for (int32_t w = 0; w < _words; ++w) {
        uint64_t word = 0;
        for (int32_t c = first; c <= last; ++c) word |= _columns[static_cast<size_t>(c * _words + w)];
        for (; word != 0; word &= word - 1) visit(w * 64 + std::countr_zero(word));
    }
}

// What the kept edges were made from, zone by zone: how each zone counted
// (not, as walls, as a hole) and the points of those that count. The edges
// are made again only when a pass finds the decor otherwise: zones turn on
// and off, and a decor may be edited in place.
struct EdgeSource {
    enum class Kind : uint8_t { none, solid, hole };
    std::vector<Kind> kinds;
    std::vector<int32_t> counts;
    std::vector<FixVec2> points;
};

EdgeSource::Kind kind_of(const DecorObject::Zone& zone, std::span<const ZoneInstance_s> instances)
{
    if (zone.is_active_and_of_type(instances, DecorZoneEnum::walkable, DecorZoneEnum::collision)) return EdgeSource::Kind::solid;
    if (zone.is_active_and_of_type(instances, DecorZoneEnum::hole)) return EdgeSource::Kind::hole;
    return EdgeSource::Kind::none;
}

int32_t point_count(const Zone_s& zone) { return zone.pointArray.is_null() ? 0 : zone.pointArray.Length(); }

struct Kept {
    std::vector<KeptZone> zones;
    std::vector<FixVec2> zonePoints;
    // The zones and points of the world before, to tell whether any moved.
    std::vector<KeptZone> lastZones;
    std::vector<FixVec2> lastZonePoints;
    // Holds every placed box of the zones (and those they had before their
    // objects were swept): a cast box missing it misses every zone.
    FixBoundingBox2d_s zonesReach;
    std::vector<KeptEdge> edges;
    EdgeGrid grid;
    EdgeSource source;
    bool made = false;
    ListOfStruct<FixLineSegment2d_s> gathered{16};
    // What lies in the way: moves on whenever the kept edges are made again
    // or a zone is placed otherwise, and so ends every free box made before.
    uint64_t obstacles = 1;
    // For each place of a pass's walk, a box that meets no kept edge and no
    // kept zone's edge as they stood at `obstacles`.
    std::vector<CastWorld::FreeBox> free;

    // A zone placed anew ends the free boxes that meet it; one that left a
    // place leaves the boxes free.
    void end_free_boxes_meeting(const FixBoundingBox2d_s& box)
    {
        for (CastWorld::FreeBox& entry : free)
            if (entry.obstacles == obstacles && entry.box.intersects(box)) entry.obstacles = 0;
    }
};

Kept& kept()
{
    thread_local Kept lists;
    return lists;
}

// A kept zone's box where its object stands, mirrored with its sprite.
FixBoundingBox2d_s placed_box(const KeptZone& zone)
{
    const FixVec2 at = zone.offset;
    const bool mirror = zone.mirror;
    return {FixVec2((mirror ? -zone.local.max.x : zone.local.min.x) + at.x, zone.local.min.y + at.y),
            FixVec2((mirror ? -zone.local.min.x : zone.local.max.x) + at.x, zone.local.max.y + at.y)};
}

constexpr FixBoundingBox2d_s everywhere{FixVec2::minValue, FixVec2::maxValue};

// After the zones are gathered for a world: ends the free boxes that a zone
// placed otherwise than in the world before now meets, or all of them when
// the zones are other ones.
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
    entry = {free.narrow(), _obstacles};
    return true;
}

CastWorld::CastWorld(bool keepObjectZones)
    : _config(&Config()), _level(active_level()), _kept(keepObjectZones)
{
    if (_level) {
        _decor = _level->_assets.decor(_level->levelDataRef).get();
        _instances = decor_condition_extensions::zone_instances(_level);
    }
    _view = CamerasBounds();
    _cameraView = _view;
    _cameraView.min.y = _cameraView.min.y + _config->cameraBottomCollisionOffset;
    _cameraView.max.y = _cameraView.max.y + _config->cameraTopCollisionOffset;
    _rightWall = RightWallX();
    _leftWall = LeftWallX();
    if (!keepObjectZones) return;
    if (_decor) keep_decor_edges(*_decor, _instances);
    Kept& lists = kept();
    std::swap(lists.zones, lists.lastZones);
    std::swap(lists.zonePoints, lists.lastZonePoints);
    std::vector<KeptZone>& zones = lists.zones;
    zones.clear();
    lists.zonePoints.clear();
    if (_level)
        for (const std::shared_ptr<PhysicalObjectBase>& object : _level->physicalObjectList) {
            const Zone_s& zone = object->get_CollisionZone();
            if (zone.IsEmpty()) continue;
            FixBoundingBox2d_s local{zone.pointArray[0], zone.pointArray[0]};
            for (const FixVec2 point : zone.pointArray) local = {local.min.get_min(point), local.max.get_max(point)};
            lists.zonePoints.insert(lists.zonePoints.end(), zone.pointArray.begin(), zone.pointArray.end());
            zones.push_back({object.get(), &zone, object->LevelSpacePosition(), object->sprite->flipX,
                             zone.pointArray.Length(), local, FixBoundingBox2d_s()});
            zones.back().placed = placed_box(zones.back());
        }
    note_zones_moved(lists);
    _nextSwept = zones.empty() ? nullptr : zones[0].object;
    // Room for every place of the walk, made before the first sweep.
    if (_level) lists.free.resize(std::max(lists.free.size(), static_cast<size_t>(_level->characterList.Count()) +
                                                                  static_cast<size_t>(_level->physicalObjectList.Count())));
    _free = lists.free;
    _obstacles = lists.obstacles;
    if (!zones.empty()) lists.zonesReach = zones[0].placed;
    for (const KeptZone& zone : zones) lists.zonesReach = lists.zonesReach.get_union(zone.placed);
}

void CastWorld::place_next_zone()
{
    Kept& lists = kept();
    KeptZone& zone = lists.zones[_nextZone];
    const FixVec2 at = zone.object->LevelSpacePosition();
    if (at != zone.offset) {
        zone.offset = at;
        zone.placed = placed_box(zone);
        lists.zonesReach = lists.zonesReach.get_union(zone.placed);
        lists.end_free_boxes_meeting(zone.placed);
    }
    ++_nextZone;
    _nextSwept = _nextZone < lists.zones.size() ? lists.zones[_nextZone].object : nullptr;
}

void CastWorld::add_dynamic_walls(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box) const
{
    const Fix top = Fix::MaxValue / Fix::from_int(256);
    const Fix bottom = Fix::MinValue / Fix::from_int(256);
    if (_rightWall < box.Right())
        segments.add(FixLineSegment2d_s(FixVec2(_rightWall, top), FixVec2(_rightWall, bottom),
                                        FixVec2(Fix::from_int(-1), Fix()), 0, -1, true));
    if (box.Left() < _leftWall)
        segments.add(FixLineSegment2d_s(FixVec2(_leftWall, bottom), FixVec2(_leftWall, top), FixVec2(Fix::One, Fix()), 0,
                                        -1, true));
}

void CastWorld::add_camera_sides(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                 bool sides) const
{
    if (inside_camera_view(box)) return;
    const FixBoundingBox2d_s& view = _cameraView;
    const FixVec2 up(Fix(), Fix::One), down(Fix(), Fix::from_int(-1));
    const FixVec2 right(Fix::One, Fix()), left(Fix::from_int(-1), Fix());
    segments.add(FixLineSegment2d_s(view.BottomRight(), view.BottomLeft(), up, 0, -1, true));
    segments.add(FixLineSegment2d_s(view.TopLeft(), view.TopRight(), down, 0, -1, true));
    if (!sides) return;
    segments.add(FixLineSegment2d_s(view.BottomLeft(), view.TopLeft(), right, 0, -1, true));
    segments.add(FixLineSegment2d_s(view.TopRight(), view.BottomRight(), left, 0, -1, true));
}

void CastWorld::add_decor_zones(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                PhysicalObjectBase* caster) const
{
    if (!_decor) return;
    if (_kept) {
        // Whether holes block the caster is asked at its first hole edge.
        enum class Holes : uint8_t { unasked, block, pass } holes = Holes::unasked;
        const Kept& lists = kept();
        lists.grid.for_each_near(box, [&](int32_t k) {
            const KeptEdge& edge = lists.edges[static_cast<size_t>(k)];
            if (!edge.box.intersects(box)) return;
            if (edge.hole) {
                if (holes == Holes::unasked) holes = holes_block(caster) ? Holes::block : Holes::pass;
                if (holes == Holes::pass) return;
            }
            segments.add(edge.segment);
        });
        return;
    }
    const bool holesBlock = holes_block(caster);
    for (int32_t i = 0; i < _decor->_zoneArray.Length(); ++i) {
        const DecorObject::Zone& zone = *_decor->_zoneArray[i];
        if (zone.is_active_and_of_type(_instances, DecorZoneEnum::walkable, DecorZoneEnum::collision))
            zone.zone.add_potential_collision_lines(segments, box, 0, i, FixVec2(), false, false);
        else if (holesBlock && zone.is_active_and_of_type(_instances, DecorZoneEnum::hole))
            zone.zone.add_potential_collision_lines(segments, box, 0, i, FixVec2(), true, false);
    }
}

void CastWorld::add_object_zones(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                 PhysicalObjectBase* caster) const
{
    const auto add = [&](PhysicalObjectBase& object, const Zone_s& zone) {
        zone.add_potential_collision_lines(segments, box, object.uid, -1, object.LevelSpacePosition(), false,
                                           object.sprite->flipX);
    };
    if (_kept) {
        for (const KeptZone& zone : kept().zones) {
            if (zone.placed.intersects(box) && zone.object->my_background_collision_zone_blocks(caster))
                add(*zone.object, *zone.zone);
        }
        return;
    }
    if (!_level) return;
    for (const std::shared_ptr<PhysicalObjectBase>& object : _level->physicalObjectList) {
        if (!object->my_background_collision_zone_blocks(caster)) continue;
        const Zone_s& zone = object->get_CollisionZone();
        if (!zone.IsEmpty()) add(*object, zone);
    }
}

bool CastWorld::nothing_near(const FixBoundingBox2d_s& box, bool ignoreDynamicWalls, bool camera, bool ignoreObjects) const
{
    // Each test answers for what the gathering would add from one source.
    if (!ignoreDynamicWalls && (_rightWall < box.Right() || box.Left() < _leftWall)) return false;
    if (camera && !inside_camera_view(box)) return false;
    const Kept& lists = kept();
    if (_decor && lists.grid.any_near(box)) return false;
    if (!ignoreObjects && !lists.zones.empty() && lists.zonesReach.intersects(box))
        for (const KeptZone& zone : lists.zones)
            if (zone.placed.intersects(box)) return false;
    return true;
}

void CastWorld::gather_segments(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, FixVec2 radius,
                                FixVec2 target, bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster,
                                bool ignoreObjects, bool cameraFloorAndCeiling) const
{
    gather_in_box(segments, cast_box(position, radius, target), ignoreDynamicWalls, cameraWalls, caster, ignoreObjects,
                  cameraFloorAndCeiling);
}

void CastWorld::gather_in_box(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                              bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster, bool ignoreObjects,
                              bool cameraFloorAndCeiling) const
{
    if (!ignoreDynamicWalls) add_dynamic_walls(segments, box);
    if (cameraWalls || cameraFloorAndCeiling) add_camera_sides(segments, box, cameraWalls);
    add_decor_zones(segments, box, caster);
    if (!ignoreObjects) add_object_zones(segments, box, caster);
}

bool CastWorld::slide(FixVec2& position, FixVec2 radius, FixVec2 target, ListOfStruct<FixLineSegment2d_s>& segments,
                      const List<ContactPoint_s>& contacts, bool stopHeadOn, int32_t extraPasses)
{
    FixVec2 move = target - position;
    const bool touched = math::new_simulate_collision(FixEllipse_s(position, radius), move, &segments, contacts,
                                                      stopHeadOn ? stopHeadOnThreshold : alwaysSlideThreshold,
                                                      extraPasses);
    position = position + move;
    return touched;
}

bool ellipse_cast_precise_with_sliding(FixVec2& position, FixVec2 radius, FixVec2 target,
                                       const List<ContactPoint_s>& contacts, bool ignoreDynamicWalls, bool cameraWalls,
                                       PhysicalObjectBase* caster, bool stopHeadOn, bool ignoreObjects,
                                       int32_t extraPasses, bool cameraFloorAndCeiling)
{
    if (!contacts.is_null()) contacts.Clear();
    if ((target - position).IsZero()) return false;
    return CastWorld().cast(position, radius, target, contacts, ignoreDynamicWalls, cameraWalls, caster, stopHeadOn,
                            ignoreObjects, extraPasses, cameraFloorAndCeiling);
}

bool ellipse_cast(FixVec2& position, FixVec2 radius, FixVec2 target, bool slide)
{
    return ellipse_cast_precise_with_sliding(position, radius, target, List<ContactPoint_s>(), false, false, nullptr,
                                             !slide, false, 0, false);
}

bool ellipse_cast_from(FixVec2 start, FixVec2 radius, FixVec2& position, bool slide)
{
    const FixVec2 target = position;
    position = start;
    return ellipse_cast_precise_with_sliding(position, radius, target, List<ContactPoint_s>(), false, false, nullptr,
                                             !slide, true, 0, false);
}

bool ellipse_cast(FixVec2 position, FixVec2 radius, FixVec2 target)
{
    return ellipse_cast_precise_with_sliding(position, radius, target, List<ContactPoint_s>(), false, false, nullptr,
                                             false, false, 0, false);
}

bool line_inside_collision(FixVec2 a, FixVec2 b, FixVec2& low, FixVec2& high)
{
    // A horizontal segment is worked on with x and y swapped; its zone edges
    // are then taken backwards so the swap keeps the polygons' winding.
    const bool horizontal = a.y == b.y;
    const auto swapped = [horizontal](FixVec2 p) { return horizontal ? FixVec2(p.y, p.x) : p; };
    const FixVec2 start = swapped(a), end = swapped(b);
    FixVec2 lower = start, upper = end;
    const Fix x = start.x;
    bool foundLower = false, foundUpper = false;
    const std::shared_ptr<DecorData> decor = Decor();
    if (decor) {
        const std::span<const ZoneInstance_s> instances = decor_condition_extensions::zone_instances();
        for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray) {
            if (!zone->is_active_and_of_type(instances, DecorZoneEnum::walkable)) continue;
            const Array<FixVec2>& points = zone->zone.pointArray;
            const int32_t count = points.is_null() ? 0 : points.Length();
            for (int32_t i = 0; i < count; ++i) {
                FixVec2 p = swapped(points[i]), q = swapped(points[(i + 1) % count]);
                if (horizontal) std::swap(p, q);
                if (p.x == q.x || x < math::min(p.x, q.x) || math::max(p.x, q.x) < x) continue;
                const Fix y = p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
                if (q.x < p.x) {
                    if (y >= upper.y) continue;
                    if (!foundLower) lower.y = math::max(lower.y, y);
                    else lower.y = y < start.y ? start.y : math::min(lower.y, y);
                    foundLower = true;
                } else if (y > lower.y) {
                    if (!foundUpper) upper.y = math::min(upper.y, y);
                    else if (y >= upper.y) upper.y = math::min(y, end.y);
                    foundUpper = true;
                }
            }
        }
    }
    low = swapped(lower);
    high = swapped(upper);
    return foundLower && foundUpper;
}

void collision_against_dynamic_walls(FixVec2 position, FixVec2 radius, FixVec2& move, FixVec2& normal, int32_t& count)
{
    const Fix right = RightWallX();
    if (move.x > Fix() && right != Fix::MaxValue) {
        const Fix limit = math::max(right - radius.x - position.x, Fix());
        if (limit < move.x) {
            move.x = limit;
            normal.x = Fix::from_int(-1);
            ++count;
        }
    }
    const Fix left = LeftWallX();
    if (move.x < Fix() && left != Fix::MinValue) {
        const Fix limit = math::min(left + radius.x - position.x, Fix());
        if (limit > move.x) {
            move.x = limit;
            normal.x = Fix::One;
            ++count;
        }
    }
}

void collision_against_camera(FixVec2 position, FixVec2 radius, FixVec2& move, int32_t& /*count*/)
{
    const GameplayConfigData& config = Config();
    const FixBoundingBox2d_s view = CamerasBounds();
    if (move.x > Fix()) move.x = math::min(move.x, math::max(view.Right() - radius.x - position.x, Fix()));
    if (move.x < Fix()) move.x = math::max(move.x, math::min(view.Left() + radius.x - position.x, Fix()));
    if (move.y > Fix())
        move.y = math::min(move.y, math::max(view.Top() + config.cameraTopCollisionOffset - radius.y - position.y, Fix()));
    if (move.y < Fix())
        move.y = math::max(move.y,
                           math::min(view.Bottom() + config.cameraBottomCollisionOffset + radius.y - position.y, Fix()));
}

bool is_point_inside_active_zone(FixVec2 point, DecorZoneEnum type)
{
    return get_is_point_inside_active_zone(point, type) != nullptr;
}

bool is_point_inside_walkable_no_hole(FixVec2 point)
{
    return is_point_inside_active_zone(point, DecorZoneEnum::walkable) &&
           !is_point_inside_active_zone(point, DecorZoneEnum::hole);
}

}  // namespace game
