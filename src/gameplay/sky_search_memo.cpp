// The sky search's kept probe ends and the world they hold for.
#include "gameplay/sky_search_memo.h"

#include "schema/decor_data.h"

#include <algorithm>

namespace game {

namespace {

// A null array counts as zero points, so a zone without an array and one with an empty array are
// recorded alike.
int32_t point_count(const Zone_s& zone) { return zone.pointArray.is_null() ? 0 : zone.pointArray.Length(); }

// A zone as the search reads it: an inactive zone and one of another kind go unread.
constexpr uint8_t unread = 0, walkableZone = 1, collisionZone = 2;

uint8_t kind_of(const DecorObject::Zone& zone, std::span<const ZoneInstance_s> instances)
{
    // Activity is asked first, so a walkable zone that is switched off gives `unread`; switching
    // it on changes its kind and makes `holds` fail.
    if (!zone.is_active(instances)) return unread;
    if (zone.type == DecorZoneEnum::walkable) return walkableZone;
    return zone.type == DecorZoneEnum::collision ? collisionZone : unread;
}

}  // namespace

SkySearchMemo& SkySearchMemo::for_world(const FixBoundingBox2d_s& view, Fix rightWall, Fix leftWall,
                                        const DecorData* decor, std::span<const ZoneInstance_s> instances)
{
    thread_local SkySearchMemo memo;
    // The reference is to the thread's one memo, so a later call with another world empties it for
    // an earlier caller too.
    if (!memo.holds(view, rightWall, leftWall, decor, instances)) memo.take(view, rightWall, leftWall, decor, instances);
    return memo;
}

const SkySearchMemo::Ends* SkySearchMemo::find(bool onLeft, FixVec2 margin) const
{
    // The pointer given back points into `_answers`, so a later `keep` may overwrite what it
    // shows.
    for (size_t i = 0; i < _answerCount; ++i)
        if (_answers[i].onLeft == onLeft && _answers[i].margin == margin) return &_answers[i].ends;
    return nullptr;
}

void SkySearchMemo::keep(bool onLeft, FixVec2 margin, Ends ends)
{
    _answers[_nextAnswer] = {onLeft, margin, ends};
    _nextAnswer = (_nextAnswer + 1) % answerRoom;
    // With room for 8, three keeps give a next slot of 3 and a count of 3. The eighth wraps the
    // slot to 0 and the count becomes 8; the ninth overwrites slot 0, and max(8, 1) leaves the
    // count at 8.
    _answerCount = std::max(_answerCount, _nextAnswer == 0 ? answerRoom : _nextAnswer);
}

bool SkySearchMemo::holds(const FixBoundingBox2d_s& view, Fix rightWall, Fix leftWall, const DecorData* decor,
                          std::span<const ZoneInstance_s> instances) const
{
    if (view != _view || rightWall != _rightWall || leftWall != _leftWall) return false;
    const int32_t zoneCount = decor && !decor->_zoneArray.is_null() ? decor->_zoneArray.Length() : 0;
    // Equal sizes keep the index into `_kinds` in range throughout the loop.
    if (static_cast<size_t>(zoneCount) != _kinds.size()) return false;
    const FixVec2* points = _points.data();
    const int32_t* counts = _counts.data();
    for (int32_t i = 0; i < zoneCount; ++i) {
        const DecorObject::Zone& zone = *decor->_zoneArray[i];
        const uint8_t kind = kind_of(zone, instances);
        if (kind != _kinds[static_cast<size_t>(i)]) return false;
        if (kind == unread) continue;
        const int32_t count = point_count(zone.zone);
        // `counts` and `points` move on only for zones that are read. With kinds walkable, unread,
        // collision and counts 4 and 3, the third zone is compared with the second count and with
        // the points from index 4.
        if (count != *counts++ || !std::equal(points, points + count, zone.zone.pointArray.data())) return false;
        points += count;
    }
    return true;
}

void SkySearchMemo::take(const FixBoundingBox2d_s& view, Fix rightWall, Fix leftWall, const DecorData* decor,
                         std::span<const ZoneInstance_s> instances)
{
    _view = view;
    _rightWall = rightWall;
    _leftWall = leftWall;
    _kinds.clear();
    _counts.clear();
    _points.clear();
    // The old answers stay in the array, but `find` looks no further than the count.
    _answerCount = _nextAnswer = 0;
    // `_kinds` stays empty here, which `holds` matches as a world of zero zones.
    if (!decor || decor->_zoneArray.is_null()) return;
    for (const std::shared_ptr<DecorObject::Zone>& zone : decor->_zoneArray) {
        const uint8_t kind = kind_of(*zone, instances);
        _kinds.push_back(kind);
        if (kind == unread) continue;
        const int32_t count = point_count(zone->zone);
        _counts.push_back(count);
        if (count > 0) _points.insert(_points.end(), zone->zone.pointArray.data(), zone->zone.pointArray.data() + count);
    }
}

}  // namespace game
