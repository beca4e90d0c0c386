#pragma once
// ActivableData: an object that a character activates with the pickup
// button, by standing on it or by hitting it; the survival mode's bonus and
// portals are such objects. A data asset, read once through the asset cache
// and never changed after reading.

#include "core/fix.h"
#include "core/fix_bounding_box2d.h"
#include "core/zone.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

enum class ActivationTypeEnum : int32_t {
    pressPickupButton = 0,
    pressurePlate = 1,
    hit = 2,
};
KEX_ENUM(ActivationTypeEnum, pressPickupButton, pressurePlate, hit)

class ActivableData {
public:
    AssetRef_s<AnimatedSpriteData> sprite;
    ActivationTypeEnum activationType = ActivationTypeEnum::pressPickupButton;
    FixBoundingBox2d_s activationBox{Fix::from_int(-1), Fix::from_int(-1), Fix::from_int(1), Fix::from_int(1)};
    Zone_s collisionZone;
    int32_t deactivateTimerDuration = -1;  // -1: stays activated; else deactivates after that long unused
    std::shared_ptr<FunctionData> spawnAtLevelStartCondition;  // none: spawned anyway
    bool destroyOnActivation = false;
    std::shared_ptr<FunctionData> onJustActivated;  // run when going from deactivated to activated
    bool destroyActivablesWithTheSameDataOnActivation = false;
    AssetRef_s<FeedbackData> feedbackToApplyOnTheCharacterThatJustActivated;
    bool isSurvivalPortal = false;
    Fix overrideHalfDepth = Fix::from_int(-1);
};
KEX_CLASS(ActivableData,
    KEX_FIELD(1, sprite),
    KEX_FIELD(2, activationType),
    KEX_FIELD(3, activationBox),
    KEX_FIELD(4, collisionZone),
    KEX_FIELD(5, deactivateTimerDuration),
    KEX_FIELD(6, spawnAtLevelStartCondition),
    KEX_FIELD(7, destroyOnActivation),
    KEX_FIELD(8, onJustActivated),
    KEX_FIELD(9, destroyActivablesWithTheSameDataOnActivation),
    KEX_FIELD(10, feedbackToApplyOnTheCharacterThatJustActivated)
        .label("feedback to apply on the character that activated"),
    KEX_FIELD(11, isSurvivalPortal),
    KEX_FIELD(12, overrideHalfDepth),
    KEX_PROTO_ROOT)
