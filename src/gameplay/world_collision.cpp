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
// the box of its points unplaced: a cast whose box misses the zone's box
// where the object stands meets none of its edges.
struct KeptZone {
    PhysicalObjectBase* object;
    const Zone_s* zone;
    FixBoundingBox2d_s local;
};

// An edge of an active decor zone as a cast adds it, with its box; a hole's
// edges count only for the casters that holes block.
struct KeptEdge {
    FixLineSegment2d_s segment;
    FixBoundingBox2d_s box;
    bool hole;
};

// The kept edges by columns of the level's x: a column's bits name the
// edges whose boxes reach into it, so a cast tests only the edges of the
// columns its box spans, in their order.
class EdgeColumns {
public:
    void build(const std::vector<KeptEdge>& edges);
    // Calls `visit` with the index of every edge that may touch `box`, in
    // ascending order.
    template <class Visit>
    void for_each_near(const FixBoundingBox2d_s& box, Visit&& visit) const;

private:
    static constexpr int32_t columnCount = 32;
    int32_t column_of(Fix x) const { return static_cast<int32_t>((int64_t{x.raw} - _left) >> _shift); }

    std::vector<uint64_t> _bits;  // columnCount rows of _words words
    int32_t _words = 0;
    int64_t _left = 0, _right = -1;
    int32_t _shift = 0;  // a column is 2^_shift raw steps wide
};

void EdgeColumns::build(const std::vector<KeptEdge>& edges)
{
    _words = static_cast<int32_t>((edges.size() + 63) / 64);
    _bits.assign(static_cast<size_t>(columnCount * _words), 0);
    if (edges.empty()) {
        _left = 0;
        _right = -1;
        return;
    }
    _left = edges[0].box.min.x.raw;
    _right = edges[0].box.max.x.raw;
    for (const KeptEdge& edge : edges) {
        _left = std::min<int64_t>(_left, edge.box.min.x.raw);
        _right = std::max<int64_t>(_right, edge.box.max.x.raw);
    }
    _shift = 0;
    while (((_right - _left) >> _shift) >= columnCount) ++_shift;
    for (size_t k = 0; k < edges.size(); ++k)
        for (int32_t c = column_of(edges[k].box.min.x); c <= column_of(edges[k].box.max.x); ++c)
            _bits[static_cast<size_t>(c * _words) + k / 64] |= uint64_t{1} << (k % 64);
}

template <class Visit>
void EdgeColumns::for_each_near(const FixBoundingBox2d_s& box, Visit&& visit) const
{
    if (box.max.x.raw < _left || _right < box.min.x.raw) return;
    const int32_t first = column_of(Fix(static_cast<int32_t>(std::max<int64_t>(box.min.x.raw, _left))));
    const int32_t last = column_of(Fix(static_cast<int32_t>(std::min<int64_t>(box.max.x.raw, _right))));
    for (int32_t w = 0; w < _words; ++w) {
        uint64_t word = 0;
        for (int32_t c = first; c <= last; ++c) word |= _bits[static_cast<size_t>(c * _words + w)];
        for (; word != 0; word &= word - 1) visit(w * 64 + std::countr_zero(word));
    }
}

struct Kept {
    std::vector<KeptZone> zones;
    std::vector<KeptEdge> edges;
    EdgeColumns columns;
    ListOfStruct<FixLineSegment2d_s> gathered{16};
};

Kept& kept()
{
    thread_local Kept lists;
    return lists;
}

constexpr FixBoundingBox2d_s everywhere{FixVec2::minValue, FixVec2::maxValue};

void keep_decor_edges(const DecorData& decor, std::span<const ZoneInstance_s> instances)
{
    Kept& lists = kept();
    lists.edges.clear();
    for (int32_t i = 0; i < decor._zoneArray.Length(); ++i) {
        const DecorObject::Zone& zone = *decor._zoneArray[i];
        const bool hole = !zone.is_active_and_of_type(instances, DecorZoneEnum::walkable, DecorZoneEnum::collision);
        if (hole && !zone.is_active_and_of_type(instances, DecorZoneEnum::hole)) continue;
        lists.gathered.clear();
        zone.zone.add_potential_collision_lines(lists.gathered, everywhere, 0, i, FixVec2(), hole, false);
        for (int32_t k = 0; k < lists.gathered.Count(); ++k) {
            const FixLineSegment2d_s& segment = lists.gathered.Array()[k];
            lists.edges.push_back({segment, FixBoundingBox2d_s::new_from_points(segment.v1, segment.v2), hole});
        }
    }
    lists.columns.build(lists.edges);
}

}  // namespace

CastWorld::CastWorld(bool keepObjectZones)
    : _config(&Config()), _level(active_level()), _kept(keepObjectZones)
{
    if (_level) {
        _decor = _level->_assets.decor(_level->levelDataRef).get();
        _instances = decor_condition_extensions::zone_instances(_level);
    }
    _view = CamerasBounds();
    _rightWall = RightWallX();
    _leftWall = LeftWallX();
    if (!keepObjectZones) return;
    if (_decor) keep_decor_edges(*_decor, _instances);
    std::vector<KeptZone>& zones = kept().zones;
    zones.clear();
    if (!_level) return;
    for (const std::shared_ptr<PhysicalObjectBase>& object : _level->physicalObjectList) {
        const Zone_s& zone = object->get_CollisionZone();
        if (zone.IsEmpty()) continue;
        FixBoundingBox2d_s local{zone.pointArray[0], zone.pointArray[0]};
        for (const FixVec2 point : zone.pointArray) local = {local.min.get_min(point), local.max.get_max(point)};
        zones.push_back({object.get(), &zone, local});
    }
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
    FixBoundingBox2d_s view = _view;
    view.min.y = view.min.y + _config->cameraBottomCollisionOffset;
    view.max.y = view.max.y + _config->cameraTopCollisionOffset;
    const bool strictlyInside = view.Left() < box.Left() && view.Bottom() < box.Bottom() && box.Right() < view.Right() &&
                                box.Top() < view.Top();
    if (strictlyInside) return;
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
    const bool holesBlock = holes_block(caster);
    if (_kept) {
        const Kept& lists = kept();
        lists.columns.for_each_near(box, [&](int32_t k) {
            const KeptEdge& edge = lists.edges[static_cast<size_t>(k)];
            if ((!edge.hole || holesBlock) && edge.box.intersects(box)) segments.add(edge.segment);
        });
        return;
    }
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
            // The zone's box where the object stands, mirrored with its sprite.
            const FixVec2 at = zone.object->LevelSpacePosition();
            const bool mirror = zone.object->sprite->flipX;
            const FixBoundingBox2d_s placed{
                FixVec2((mirror ? -zone.local.max.x : zone.local.min.x) + at.x, zone.local.min.y + at.y),
                FixVec2((mirror ? -zone.local.min.x : zone.local.max.x) + at.x, zone.local.max.y + at.y)};
            if (placed.intersects(box) && zone.object->my_background_collision_zone_blocks(caster))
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

void CastWorld::gather_segments(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, FixVec2 radius,
                                FixVec2 target, bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster,
                                bool ignoreObjects, bool cameraFloorAndCeiling) const
{
    const FixVec2 reach = radius + ((target - position) / Fix::from_int(4)).get_abs();
    const FixBoundingBox2d_s box = FixBoundingBox2d_s::new_from_points(position, target).get_expanded(reach);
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
