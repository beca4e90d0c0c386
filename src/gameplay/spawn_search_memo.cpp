// The spawn search's kept answers and the world they hold for.
#include "gameplay/spawn_search_memo.h"

#include "gameplay/camera.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/decor_data.h"

#include <algorithm>
#include <span>

namespace game {

namespace {

// A zone as the search reads it: an inactive zone and one of another kind go unread.
constexpr uint8_t unread = 0, walkableZone = 1, collisionZone = 2;

uint8_t kind_of(const DecorObject::Zone& zone, std::span<const ZoneInstance_s> instances)
{
    // The kind is tested before the activity, so `is_active` is asked only of walkable and
    // collision zones.
    if (zone.type != DecorZoneEnum::walkable && zone.type != DecorZoneEnum::collision) return unread;
    if (!zone.is_active(instances)) return unread;
    return zone.type == DecorZoneEnum::walkable ? walkableZone : collisionZone;
}

int32_t point_count(const Zone_s& zone) { return zone.pointArray.is_null() ? 0 : zone.pointArray.Length(); }

// A missing decor and a null zone array both count as zero zones, so `holds` and `take` need no
// test of their own for them.
int32_t zone_count(const DecorData* decor) { return decor && !decor->_zoneArray.is_null() ? decor->_zoneArray.Length() : 0; }

}  // namespace

// What a search reads of the current world, looked up once a search.
struct SpawnSearchMemo::World {
    // Null when no level is active. A World lives only for one `for_current_world` call: `take`
    // copies the values it needs, and the memo keeps no pointer to the level, decor or zones.
    LevelState* level;
    const DecorData* decor;  // game::Decor
    std::span<const ZoneInstance_s> instances;
};

template <class T>
const T* SpawnSearchMemo::Answers<T>::find(bool onLeft, FixVec2 margin) const
{
    // Only the first `count` slots have been filled; the rest hold default values that must not be
    // matched.
    for (size_t i = 0; i < count; ++i)
        if (answers[i].onLeft == onLeft && answers[i].margin == margin) return &answers[i].value;
    return nullptr;
}

template <class T>
void SpawnSearchMemo::Answers<T>::keep(bool onLeft, FixVec2 margin, T value)
{
    answers[next] = {onLeft, margin, value};
    next = (next + 1) % room;
    // The count grows with `next` until the ring wraps. At the eighth keep `next` is 0 and the
    // count becomes 8; from then on each keep replaces the oldest answer and the count stays 8.
    count = std::max(count, next == 0 ? room : next);
}

SpawnSearchMemo& SpawnSearchMemo::for_current_world()
{
    thread_local SpawnSearchMemo memo;
    LevelState* level = active_level();
    // Without a level the decor stays null and the instances empty, and this too is a world the
    // memo can hold.
    World world{level, nullptr, {}};
    if (level) {
        world.decor = level->_assets.decor(level->levelDataRef).get();
        world.instances = decor_condition_extensions::zone_instances(level);
    }
    // The walls are not compared here. A caller that wants the sky's answers must call
    // `hold_current_walls` before it looks for them.
    if (!memo.holds(world)) memo.take(world);
    return memo;
}

void SpawnSearchMemo::hold_current_walls()
{
    // game::RightWallX and game::LeftWallX
    LevelState* level = active_level();
    // Without a level the walls take the extreme values, so two searches without one compare
    // equal.
    const Fix rightWall = level ? RightWallX(*level) : Fix::MaxValue;
    const Fix leftWall = level ? level->leftWallX : Fix::MinValue;
    // `take` clears `_wallsKnown`, so the first sky search of a new world records its walls even
    // when their values have not changed.
    if (_wallsKnown && rightWall == _rightWall && leftWall == _leftWall) return;
    _wallsKnown = true;
    _rightWall = rightWall;
    _leftWall = leftWall;
    // Only the ground points and probe ends are dropped; the view and its clipped sides stay for
    // these new walls.
    _ground = {};
    _ends = {};
}

// One Ground holds both the left and right points, so the side in the key is a constant false.
// `find_ground` and `keep_ground` must pass the same constant to meet.
const SpawnSearchMemo::Ground* SpawnSearchMemo::find_ground(FixVec2 margin) const { return _ground.find(false, margin); }
void SpawnSearchMemo::keep_ground(FixVec2 margin, Ground ground) { _ground.keep(false, margin, ground); }
const SpawnSearchMemo::Ends* SpawnSearchMemo::find_ends(bool onLeft, FixVec2 margin) const { return _ends.find(onLeft, margin); }
void SpawnSearchMemo::keep_ends(bool onLeft, FixVec2 margin, Ends ends) { _ends.keep(onLeft, margin, ends); }

bool SpawnSearchMemo::holds(const World& world) const
{
    // Without this test a fresh memo would match a world with no level and no zones, since its
    // fields are equally empty, and would give out a view that was never worked out.
    if (!_holdsAny) return false;
    // The cameras, as game::CamerasBounds reads them: each one's centre and height.
    if ((world.level != nullptr) != _hasLevel) return false;
    if (world.level) {
        const List<std::shared_ptr<Camera>>& list = world.level->cameraList;
        // A null list and an empty one are told apart: a null list matches only when
        // `_hasCameraList` is false.
        if (list.is_null() != !_hasCameraList) return false;
        if (!list.is_null()) {
            const std::shared_ptr<Camera>* cameras = list.data();
            const int32_t cameraCount = list.Count();
            size_t k = 0;
            for (int32_t i = 0; i < cameraCount; ++i) {
                const Camera* camera = cameras[i].get();
                // Null cameras are skipped as in `take`, so `k` counts only the others: a list of
                // A, null, B matches the kept keys A, B.
                if (!camera) continue;
                // The size test comes first, so a list with more cameras than were kept fails
                // before `_cameras` is read past its end.
                if (k == _cameras.size() || !(CameraKey{camera->position.x, camera->position.y, camera->sizeY} == _cameras[k]))
                    return false;
                ++k;
            }
            // Catches a list that matched so far but has fewer cameras than were kept.
            if (k != _cameras.size()) return false;
        }
    }
    // The zones, point by point.
    const int32_t zoneCount = zone_count(world.decor);
    if (static_cast<size_t>(zoneCount) != _kinds.size()) return false;
    const std::shared_ptr<DecorObject::Zone>* zones = zoneCount > 0 ? world.decor->_zoneArray.data() : nullptr;
    const uint8_t* kinds = _kinds.data();
    const FixVec2* points = _points.data();
    const int32_t* counts = _counts.data();
    for (int32_t i = 0; i < zoneCount; ++i) {
        const DecorObject::Zone& zone = *zones[i];
        const uint8_t kind = kind_of(zone, world.instances);
        if (kind != kinds[i]) return false;
        if (kind == unread) continue;
        const int32_t count = point_count(zone.zone);
        // The kinds have matched up to here, so a kept count exists for this zone. Comparing it
        // before the points also keeps the reading of `points` within what was stored.
        if (count != *counts++) return false;
        if (count > 0 && !math::same_points(zone.zone.pointArray.data(), points, count)) return false;
        points += count;
    }
    return true;
}

void SpawnSearchMemo::take(const World& world)
{
    _holdsAny = true;
    // The walls belong to the sky's answers, which are emptied below; the next
    // `hold_current_walls` records them afresh.
    _wallsKnown = false;
    _hasLevel = world.level != nullptr;
    _hasCameraList = _hasLevel && !world.level->cameraList.is_null();
    _cameras.clear();
    if (_hasCameraList)
        for (const std::shared_ptr<Camera>& camera : world.level->cameraList)
            if (camera) _cameras.push_back({camera->position.x, camera->position.y, camera->sizeY});
    // Worked out from the current game rather than from `world`, so `world` must describe the
    // current level, as `for_current_world` makes sure.
    _view = CamerasBounds();
    _kinds.clear();
    _counts.clear();
    _points.clear();
    const int32_t zoneCount = zone_count(world.decor);
    for (int32_t i = 0; i < zoneCount; ++i) {
        const DecorObject::Zone& zone = *world.decor->_zoneArray[i];
        const uint8_t kind = kind_of(zone, world.instances);
        // Unread zones are recorded too, so that index i in `_kinds` stays the i-th zone of the
        // decor; `_counts` and `_points` skip them.
        _kinds.push_back(kind);
        if (kind == unread) continue;
        const int32_t count = point_count(zone.zone);
        _counts.push_back(count);
        if (count > 0) _points.insert(_points.end(), zone.zone.pointArray.data(), zone.zone.pointArray.data() + count);
    }
    // Resetting the sides sets `known` to false on all four, so each is clipped again when it is
    // next asked for.
    _sides = {};
    _ground = {};
    _ends = {};
}

}  // namespace game
