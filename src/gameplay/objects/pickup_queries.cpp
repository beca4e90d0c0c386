// What a pickup's definition and place answer: its weapon, whether it rolls
// or arms by proximity, whether it may be taken, its survival buffs and
// whether it lies in the arena or in view.
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/object_definition.h"

#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/game_mode.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"

// Each entry is red, green, blue, alpha. The array is indexed directly by team, so an index must
// be from 0 to 5.
const Color_s PickupInstance::teamColorArray[6] = {
    Color_s(202, 255, 143, 255), Color_s(255, 173, 149, 255), Color_s(243, 130, 139, 255),
    Color_s(235, 125, 214, 255), Color_s(188, 143, 255, 255), Color_s(146, 188, 255, 255)};

std::shared_ptr<PickupData> PickupInstance::get_PickupData() const
{
    // The reference's cache is not part of the pickup's value.
    return object_definition::shared(const_cast<AssetRef_s<PickupData>&>(pickupDataRef));
}

std::shared_ptr<WeaponData> PickupInstance::get_WeaponData() const
{
    const std::shared_ptr<PickupData> data = get_PickupData();
    // A missing definition and a definition without a weapon both give null, so callers need a
    // single test.
    return data ? data->weapon : nullptr;
}

// Depends on the running countdown: with a duration of 180 it is false while the timer is 0, true
// once the trigger sets it to 180, and false again when it reaches 0.
bool PickupInstance::RollOnGround() const
{
    const std::shared_ptr<WeaponData> weapon = get_WeaponData();
    return weapon && weapon->rollOnGroundWhenExplosionTimerActivated && weapon->explosionTimerDuration > 0 &&
           explosionTimer > 0;
}

bool PickupInstance::ExplosionTimerProximityActivation() const
{
    const std::shared_ptr<WeaponData> weapon = get_WeaponData();
    // A negative size on either axis turns proximity arming off; zero still counts as on.
    return weapon && weapon->onGroundExplosionTimerActivationBox.x >= Fix() &&
           weapon->onGroundExplosionTimerActivationBox.y >= Fix();
}

bool PickupInstance::CanBeGrabbed() const
{
    const std::shared_ptr<PickupData> data = get_PickupData();
    // A pickup whose definition does not resolve counts as an ordinary one and can be taken.
    if (!data || data->trainingSpawnerIndex < 0) return true;
    const std::shared_ptr<GameMode> mode = game::CurrentGameMode();
    return mode && mode->get_IsFreeTraining() && mode->get_PlacementMode();
}

bool PickupInstance::has_buff(SurvivalBuffEnum kind) const
{
    // ground_update asks for three buffs on every frame, so a pickup without bonuses leaves before
    // the configuration is looked up.
    if (dynamicBonusIdList.Count() == 0) return false;
    const std::shared_ptr<MetaGameConfigData> config = main_::get_MetaGameConfig();
    const std::shared_ptr<SurvivalConfigData> survival = config ? config->survivalConfig.get() : nullptr;
    if (!survival || survival->bonusArray.is_null()) return false;
    const Array<std::shared_ptr<SurvivalBonus>>& bonuses = survival->bonusArray;
    // An id is a direct index into the bonus array: with 10 bonuses, ids 0 to 9 are looked up and
    // 10 is skipped, as is an empty entry.
    for (const int32_t id : dynamicBonusIdList)
        if (id >= 0 && id < bonuses.Length() && bonuses[id] && bonuses[id]->buff == kind) return true;
    return false;
}

bool PickupInstance::is_in_arena() const
{
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    // Without a level the left limit is the lowest Fix value, so in practice only the right wall
    // limits the answer.
    const Fix left = level ? level->leftWallX : Fix::MinValue;
    return left < position.x && position.x < game::RightWallX();
}

bool PickupInstance::is_in_camera() const
{
    const FixBoundingBox2d_s bounds = game::CamerasBounds();
    // Height and depth are not tested, so a pickup falling into a hole still counts while its x is
    // within the bounds; one exactly on a bound does not.
    return bounds.min.x < position.x && position.x < bounds.max.x;
}
