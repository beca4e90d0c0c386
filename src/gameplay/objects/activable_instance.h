#pragma once
// ActivableInstance: a switch, pressure plate, bonus dispenser or survival
// portal, kind 23 of PhysicalObjectBase, with its life cycle. Main thread,
// with the game state.

#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/activable_data.h"

#include <cstdint>
#include <memory>

class ActivableInstance final : public PhysicalObjectBase {
public:
    enum class StateEnum : int32_t {
        spawning = 0,
        idle = 1,
        activate = 2,
        activated = 3,
        deactivate = 4,
        destroying = 5,
        destroyingFromActivation = 6,
    };

    AssetRef_s<ActivableData> dataRef;
    int32_t bonusId = -1;
    int32_t spawnTimer = 0;
    std::shared_ptr<AnimatedSprite> iconSprite;
    int32_t deactivateTimer = -1;
    StateEnum state = StateEnum::spawning;
    int32_t spawnerId = 0;

    // The data's activation box placed at the object's ground point (x, -z);
    // an empty box without data.
    FixBoundingBox2d_s get_LevelSpaceActivationBox()
    {
        const std::shared_ptr<ActivableData> data = dataRef.get();
        return data ? data->activationBox.get_translated(LevelSpacePosition()) : FixBoundingBox2d_s();
    }
};
KEX_ENUM(ActivableInstance::StateEnum, spawning, idle, activate, activated, deactivate, destroying,
         destroyingFromActivation)
KEX_SUBCLASS(ActivableInstance, PhysicalObjectBase, 23,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, bonusId),
    KEX_FIELD(4, spawnTimer),
    KEX_FIELD(5, iconSprite),
    KEX_FIELD(8, deactivateTimer),
    KEX_FIELD(9, state),
    KEX_FIELD(10, spawnerId))
