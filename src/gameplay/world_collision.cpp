// The facade's world collision: the casts that gather the decor's, the
// walls', the camera's and the objects' segments for the sliding primitive,
// the walkable extent of a segment, the analytic clamps and the zone-point
// queries.
#include "gameplay/game.h"
#include "gameplay/world_collision.h"
#include "gameplay/world_collision_kept.h"

#include "core/ellipse_collision.h"
#include "core/fix_line_segment2d.h"
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/level_state.h"
#include "schema/decor_data.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// A raw 16.16 value: -19661 / 65536.
constexpr Fix stopHeadOnThreshold = Fix(-19661);  // -0.3: a wall met head-on stops the move
// Far below the head-on threshold; slide passes it when the move must not be stopped.
constexpr Fix alwaysSlideThreshold = Fix::from_int(-10);

// A hole blocks a grounded caster; in the air only a character whose move
// is blocked by holes or is a grab, or that is in an invincible jump.
bool holes_block(PhysicalObjectBase* caster)
{
    // A cast without a caster passes over holes, which is what the ellipse_cast forms rely on.
    if (caster == nullptr) return false;
    if (caster->Y() == Fix()) return true;
    auto* character = dynamic_cast<Character*>(caster);
    if (character == nullptr) return false;
    if (const std::shared_ptr<CharacterData::Move>& move = character->CurrentMoveData())
        if (move->blockedByHoles || move->isGrab) return true;
    // The cast to Jump is valid only because the state's kind is tested first.
    return character->state_is(CharacterStateKind::Jump) && static_cast<const Jump&>(*character->state).invincible;
}

}  // namespace

using namespace world_kept;

// Takes once what the casts share: decor, zone instances, camera view and walls. A later change of
// these in the level is not seen by this object. With keepObjectZones it also prepares the kept
// lists, which the add functions then read instead of walking the decor and the objects.
CastWorld::CastWorld(bool keepObjectZones)
    : _config(&Config()), _level(active_level()), _kept(keepObjectZones)
{
    // The facade's queries of the active level, asked of it as found once.
    if (_level) {
        _decor = _level->_assets.decor(_level->levelDataRef).get();
        _instances = decor_condition_extensions::zone_instances(_level);
        _view = CamerasBounds(*_level);
        _rightWall = RightWallX(*_level);
        _leftWall = _level->leftWallX;
    } else {
        _view = CamerasBounds();
        _rightWall = RightWallX();
        _leftWall = LeftWallX();
    }
    // The bottom and top edges are shifted by the same configured offsets that
    // collision_against_camera applies, so both ways of meeting the camera agree.
    _cameraView = _view;
    _cameraView.min.y = _cameraView.min.y + _config->cameraBottomCollisionOffset;
    _cameraView.max.y = _cameraView.max.y + _config->cameraTopCollisionOffset;
    // Without kept zones the setup ends here, and each cast walks the level's own lists.
    if (!keepObjectZones) return;
    if (_decor) keep_decor_edges(*_decor, _instances);
    keep_object_zones(_level ? &_level->physicalObjectList : nullptr);
    Kept& lists = kept();
    // The object whose zone is to be placed next; null when there is none.
    _nextSwept = lists.zones.empty() ? nullptr : lists.zones[0].object;
    // Room for every place of the walk, made before the first sweep.
    if (_level) lists.free.resize(std::max(lists.free.size(), static_cast<size_t>(_level->characterList.Count()) +
                                                                  static_cast<size_t>(_level->physicalObjectList.Count())));
    // Taken after the resize, so that it has the full room.
    _free = lists.free;
    _obstacles = lists.obstacles;
}

// Brings the next kept zone up to its object's present position and moves on to the following one.
// It may be called only while _nextSwept is not null, as the zone is looked up unchecked.
void CastWorld::place_next_zone()
{
    Kept& lists = kept();
    KeptZone& zone = lists.zones[_nextZone];
    const FixVec2 at = zone.object->LevelSpacePosition();
    // An object that has not moved keeps its placed box, and no free box has to end for it.
    if (at != zone.offset) {
        // The offset is written first because placed_box is given nothing but the zone, and the
        // free boxes are then tested against the new placement.
        zone.offset = at;
        zone.placed = placed_box(zone);
        lists.end_free_boxes_meeting(zone.placed);
    }
    ++_nextZone;
    _nextSwept = _nextZone < lists.zones.size() ? lists.zones[_nextZone].object : nullptr;
}

// Adds the left and right level walls as vertical segments, each only when the box reaches beyond
// it. A wall at the extreme value of Fix stands for no wall and is never added, since no box edge
// can lie past it.
void CastWorld::add_dynamic_walls(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box) const
{
    // The ends are far apart but well within the range: the difference between the full MaxValue
    // and MinValue would overflow, while this one is only a 128th of the maximum.
    const Fix top = Fix::MaxValue / Fix::from_int(256);
    const Fix bottom = Fix::MinValue / Fix::from_int(256);
    if (_rightWall < box.Right())
        segments.add(FixLineSegment2d_s(FixVec2(_rightWall, top), FixVec2(_rightWall, bottom),
                                        FixVec2(Fix::from_int(-1), Fix()), 0, -1, true));
    if (box.Left() < _leftWall)
        segments.add(FixLineSegment2d_s(FixVec2(_leftWall, bottom), FixVec2(_leftWall, top), FixVec2(Fix::One, Fix()), 0,
                                        -1, true));
}

// Adds the camera view's edges unless the box lies inside the view, where they can't be met. The
// floor and ceiling come with every call that gets this far, the left and right sides only when
// asked for.
void CastWorld::add_camera_sides(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                 bool sides) const
{
    if (inside_camera_view(box)) return;
    const FixBoundingBox2d_s& view = _cameraView;
    const FixVec2 up(Fix(), Fix::One), down(Fix(), Fix::from_int(-1));
    const FixVec2 right(Fix::One, Fix()), left(Fix::from_int(-1), Fix());
    // Each edge runs so that its inward normal lies to the right of its direction, as with the
    // level walls; swapping the ends without the normal would break that. The 0 and -1 fill the
    // places where objects give their uid and decor zones their index.
    segments.add(FixLineSegment2d_s(view.BottomRight(), view.BottomLeft(), up, 0, -1, true));
    segments.add(FixLineSegment2d_s(view.TopLeft(), view.TopRight(), down, 0, -1, true));
    if (!sides) return;
    segments.add(FixLineSegment2d_s(view.BottomLeft(), view.TopLeft(), right, 0, -1, true));
    segments.add(FixLineSegment2d_s(view.TopRight(), view.BottomRight(), left, 0, -1, true));
}

// Adds the decor edges near the box: walkable and collision zones for everyone, holes only if they
// block the caster. The kept form asks the grid, the other walks every zone and tests its activity
// anew.
void CastWorld::add_decor_zones(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                PhysicalObjectBase* caster) const
{
    if (!_decor) return;
    if (_kept) {
        // Whether holes block the caster is asked at its first hole edge.
        enum class Holes : uint8_t { unasked, block, pass } holes = Holes::unasked;
        const Kept& lists = kept();
        // The grid gives edges that are merely near, so each is still tested against the box.
        lists.grid.for_each_near(box, [&](int32_t k) {
            const KeptEdge& edge = lists.edges[static_cast<size_t>(k)];
            if (!edge.box.intersects(box)) return;
            if (edge.hole) {
                // The answer is found at most once in a cast and not at all when no hole edge is
                // near, which spares the look into the caster's move and state.
                if (holes == Holes::unasked) holes = holes_block(caster) ? Holes::block : Holes::pass;
                if (holes == Holes::pass) return;
            }
            segments.add(edge.segment);
        });
        return;
    }
    const bool holesBlock = holes_block(caster);
    // The zone's index goes along into its segments, with uid 0 as no object is involved. An
    // active walkable or collision zone is never also added as a hole.
    for (int32_t i = 0; i < _decor->_zoneArray.Length(); ++i) {
        const DecorObject::Zone& zone = *_decor->_zoneArray[i];
        if (zone.is_active_and_of_type(_instances, DecorZoneEnum::walkable, DecorZoneEnum::collision))
            zone.zone.add_potential_collision_lines(segments, box, 0, i, FixVec2(), false, false);
        else if (holesBlock && zone.is_active_and_of_type(_instances, DecorZoneEnum::hole))
            zone.zone.add_potential_collision_lines(segments, box, 0, i, FixVec2(), true, false);
    }
}

// Adds the collision zones of the objects that block this caster, from the kept zones or from the
// level's list.
void CastWorld::add_object_zones(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                                 PhysicalObjectBase* caster) const
{
    // The zone is mirrored with the object's sprite, so an object with a zone must have a sprite.
    const auto add = [&](PhysicalObjectBase& object, const Zone_s& zone) {
        zone.add_potential_collision_lines(segments, box, object.uid, -1, object.LevelSpacePosition(), false,
                                           object.sprite->flipX);
    };
    if (_kept) {
        // The box filter uses the kept placement while the segments use the object's present
        // position. An object that has moved must therefore go through place_next_zone before a
        // cast relies on its zone.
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

// Gathers within the box that covers the whole move of the ellipse, from position to target.
void CastWorld::gather_segments(ListOfStruct<FixLineSegment2d_s>& segments, FixVec2 position, FixVec2 radius,
                                FixVec2 target, bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster,
                                bool ignoreObjects, bool cameraFloorAndCeiling) const
{
    gather_in_box(segments, cast_box(position, radius, target), ignoreDynamicWalls, cameraWalls, caster, ignoreObjects,
                  cameraFloorAndCeiling);
}

// Collects every segment that may stop a move within the box; the flags choose which sources take
// part, while the decor always does.
void CastWorld::gather_in_box(ListOfStruct<FixLineSegment2d_s>& segments, const FixBoundingBox2d_s& box,
                              bool ignoreDynamicWalls, bool cameraWalls, PhysicalObjectBase* caster, bool ignoreObjects,
                              bool cameraFloorAndCeiling) const
{
    if (!ignoreDynamicWalls) add_dynamic_walls(segments, box);
    // cameraWalls brings all four edges of the view, cameraFloorAndCeiling alone only the two
    // horizontal ones.
    if (cameraWalls || cameraFloorAndCeiling) add_camera_sides(segments, box, cameraWalls);
    add_decor_zones(segments, box, caster);
    if (!ignoreObjects) add_object_zones(segments, box, caster);
}

// Moves the ellipse towards the target through the gathered segments and tells whether it touched
// one. The simulation changes `move` in place into what can really be travelled, so the position
// may end short of the target or beside it.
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
    // Cleared before the early return, so that a cast without a move doesn't leave the contacts of
    // an earlier one. A null list means the caller wants none.
    if (!contacts.is_null()) contacts.Clear();
    if ((target - position).IsZero()) return false;
    return CastWorld().cast(position, radius, target, contacts, ignoreDynamicWalls, cameraWalls, caster, stopHeadOn,
                            ignoreObjects, extraPasses, cameraFloorAndCeiling);
}

// Casts against decor, level walls and objects, without the camera and without holes, and leaves
// the reached point in `position`. Without `slide` a head-on wall stops the move.
bool ellipse_cast(FixVec2& position, FixVec2 radius, FixVec2 target, bool slide)
{
    return ellipse_cast_precise_with_sliding(position, radius, target, List<ContactPoint_s>(), false, false, nullptr,
                                             !slide, false, 0, false);
}

// `position` comes in as the target and goes out as the point reached from `start`. Unlike the
// other short forms, it ignores objects.
bool ellipse_cast_from(FixVec2 start, FixVec2 radius, FixVec2& position, bool slide)
{
    // Saved before the next line overwrites it with the start.
    const FixVec2 target = position;
    position = start;
    return ellipse_cast_precise_with_sliding(position, radius, target, List<ContactPoint_s>(), false, false, nullptr,
                                             !slide, true, 0, false);
}

// Only asks whether something is touched on the way: the position is a copy, so the caller's stays
// as it was.
bool ellipse_cast(FixVec2 position, FixVec2 radius, FixVec2 target)
{
    return ellipse_cast_precise_with_sliding(position, radius, target, List<ContactPoint_s>(), false, false, nullptr,
                                             false, false, 0, false);
}

// Narrows a vertical or horizontal segment to the part within the walkable zones, with `a` as its
// lower or left end. Each zone edge crossing the segment's line moves one of the two bounds. The
// result is true only if both a lower and an upper crossing were found; `low` and `high` are
// written either way, and without decor they are simply `a` and `b`.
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
                // An edge parallel to the line has no single crossing and would divide by zero
                // below; the other two tests drop edges that don't reach the line.
                if (p.x == q.x || x < math::min(p.x, q.x) || math::max(p.x, q.x) < x) continue;
                // The crossing by interpolation: an edge from (0, 10) to (4, 18) meets x = 1 at 10
                // + 8 * 1 / 4 = 12.
                const Fix y = p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
                // The edge's direction tells which side it bounds: one running towards smaller x
                // is a lower bound, the other an upper one. The first crossing narrows the segment
                // and later ones can only widen it again, never past its ends. On a segment from 0
                // to 10, lower crossings at 4, 2 and -1 give 4, then 2, then 0.
                if (q.x < p.x) {
                    if (y >= upper.y) continue;
                    if (!foundLower) lower.y = math::max(lower.y, y);
                    else lower.y = y < start.y ? start.y : math::min(lower.y, y);
                    foundLower = true;
                } else if (y > lower.y) {
                    // The mirror of the lower case: upper crossings at 6, 8 and 12 on the same
                    // segment give 6, then 8, then 10.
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

// Shortens the horizontal move at the level's walls. The normal and the count change only when a
// wall really cuts the move, so the caller sets their starting values.
void collision_against_dynamic_walls(FixVec2 position, FixVec2 radius, FixVec2& move, FixVec2& normal, int32_t& count)
{
    const Fix right = RightWallX();
    // MaxValue means no right wall; subtracting a negative position from it could overflow.
    if (move.x > Fix() && right != Fix::MaxValue) {
        // Never below zero, so an ellipse already past the wall is held but not pushed back. With
        // the wall at 10 and radius 1, a move of 3 from 8 becomes 1, and from 12 it becomes 0.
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

// Limits the move on both axes so that the ellipse stays within the camera view. It reports
// nothing: there is no normal, and the count is left alone.
void collision_against_camera(FixVec2 position, FixVec2 radius, FixVec2& move, int32_t& /*count*/)
{
    const GameplayConfigData& config = Config();
    const FixBoundingBox2d_s view = CamerasBounds();
    if (move.x > Fix()) move.x = math::min(move.x, math::max(view.Right() - radius.x - position.x, Fix()));
    // Bounded by zero, so an ellipse outside the view is not pulled in. With the left edge at 0
    // and radius 1, a move of -2 from 1.5 becomes -0.5.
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

// Holes may lie within walkable zones, so both are asked, and a point in both is refused.
bool is_point_inside_walkable_no_hole(FixVec2 point)
{
    return is_point_inside_active_zone(point, DecorZoneEnum::walkable) &&
           !is_point_inside_active_zone(point, DecorZoneEnum::hole);
}

}  // namespace game
