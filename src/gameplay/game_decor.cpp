/*
 * Answers questions about the active level's cameras, decor zones and decor conditions, with a
 * fallback for each when no level is active. Zone queries hand the level's zone states to the
 * decor data, which decides what is active. Two replaceable function pointers supply the decor
 * instance and the tutorial setting, and answer null and false until replaced.
 */
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/asset_cache.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"

#include <algorithm>

namespace game {

DecorInstance* (*decorInstanceHandler)() = [] { return static_cast<DecorInstance*>(nullptr); };

DecorInstance* get_DecorInstance() { return decorInstanceHandler(); }

bool (*onboardingTutorialsEnabledHandler)() = [] { return false; };

bool OnboardingTutorialsEnabled() { return onboardingTutorialsEnabledHandler(); }

BoundingBox2d_s get_FloatCamerasBounds()
{
    const LevelState* level = active_level();
    return level ? get_FloatCamerasBounds(*level) : BoundingBox2d_s::invalidInfinite;
}

BoundingBox2d_s get_FloatCamerasBounds(const LevelState& level)
{
    // Starting from the invalid box lets the first camera set the bounds. Boxes spanning x 0 to 10
    // and 15 to 20 give 0 to 20, gap included; with no camera the invalid box itself comes back.
    BoundingBox2d_s bounds = BoundingBox2d_s::invalidInfinite;
    if (level.cameraList.is_null()) return bounds;
    for (const std::shared_ptr<Camera>& camera : level.cameraList) {
        if (!camera) continue;
        const BoundingBox2d_s box = camera->LevelSpaceBounds();
        bounds.min = {std::min(bounds.min.x, box.min.x), std::min(bounds.min.y, box.min.y)};
        bounds.max = {std::max(bounds.max.x, box.max.x), std::max(bounds.max.y, box.max.y)};
    }
    return bounds;
}

FixBoundingBox2d_s CamerasBounds() { return FixBoundingBox2d_s(get_FloatCamerasBounds()); }

FixBoundingBox2d_s CamerasBounds(const LevelState& level) { return FixBoundingBox2d_s(get_FloatCamerasBounds(level)); }

FixVec3 CameraPosition()
{
    const LevelState* level = active_level();
    // Only the first camera counts; without it the position is zero.
    if (!level || level->cameraList.is_null() || level->cameraList.Count() == 0 || !level->cameraList[0]) return FixVec3();
    return level->cameraList[0]->position;
}

DecorObject::Zone* get_is_point_inside_active_zone(FixVec2 point, DecorZoneEnum type)
{
    // The level found once, for its decor and its zones' states.
    LevelState* level = active_level();
    if (!level) return nullptr;
    const std::shared_ptr<DecorData>& decor = level->_assets.decor(level->levelDataRef);
    return decor ? decor->find_active_zone(point, type, decor_condition_extensions::zone_instances(level)) : nullptr;
}

}  // namespace game

namespace decor_condition_extensions {

std::span<const ZoneInstance_s> zone_instances() { return zone_instances(game::active_level()); }

// The span views the level's own array without copying, so it must not outlive that array.
std::span<const ZoneInstance_s> zone_instances(const LevelState* level)
{
    if (!level || level->zoneInstanceArray.is_null()) return {};
    return {level->zoneInstanceArray.begin(), level->zoneInstanceArray.end()};
}

bool evaluate(DecorCondition* condition)
{
    // A missing condition holds, and so does any condition while no game is running.
    if (condition == nullptr || !game::state) return true;
    const LevelState* level = game::active_level();
    // Without a level the step is still passed on, with null in place of the tag values.
    const DecorLevelProgress progress{game::state->decorStateStep, level ? &level->decorTagValueByName : nullptr};
    return condition->is_true(&progress);
}

bool is_active(const DecorObject::Zone& zone)
{
    // With no active level there are no zone states to consult, so the zone counts as active.
    if (!game::active_level()) return true;
    return zone.is_active(zone_instances());
}

}  // namespace decor_condition_extensions
