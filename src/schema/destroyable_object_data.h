#pragma once
// DestroyableObjectData: an object that takes damage and is destroyed
// (crates, barrels, the bonus television), with what it shows, plays and
// spawns when destroyed. A data asset, read once through the asset cache and
// never changed after reading.

#include "core/fix.h"
#include "core/fix_vec3.h"
#include "core/string.h"
#include "core/zone.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/sprite_data.h"

#include <cstdint>

class DamageAreaData;
class HazardData;
class ProjectileData;

// What a destroyed object shows.
enum class DestroyAnimationEnum : int32_t {
    bounceAndBlink = 0,
    disappear = 1,
    stay = 2,
};
KEX_ENUM(DestroyAnimationEnum, bounceAndBlink, disappear, stay)

class DestroyableObjectData {
public:
    AssetRef_s<AnimatedSpriteData> spriteRef;
    Fix maxLife = Fix::from_int(1);
    Fix overrideHalfDepth = Fix::from_int(-1);
    float drawSortingOffset = 0.0f;
    DestroyAnimationEnum destroyAnimation = DestroyAnimationEnum::bounceAndBlink;
    Zone_s collisionZone;
    AssetRef_s<FeedbackData> destroyedFeedbackRef{"Feedbacks/FxDestroyableDestroyed"};
    AssetRef_s<DamageAreaData> damageAreaToSpawnWhenDestroyed;
    bool noHurtBox = false;  // direct hits do no damage, thrown things do
    AssetRef_s<HazardData> hazardToTriggerWhenDestroyed;  // spawned idle, hit when the object is destroyed
    FixVec3 hazardOffset;
    bool oneDamagePerHit = false;
    int32_t willBlowStateTime = 0;
    float slope = 0.0f;
    AssetRef_s<FeedbackData> gotHitFeedback;
    AssetRef_s<ProjectileData> projectileToSpawnWhenDestroyed;
    Fix projectileToSpawnHeight;
    std::shared_ptr<FunctionData> functionToExecuteWhenDestroyed;
    AssetRef_s<FeedbackData> constantFeedback;
    String displayName;
    String destroyedSoundEventOverride;
    bool collisionZoneActiveWhenDestroyed = false;
};
KEX_CLASS(DestroyableObjectData,
    KEX_FIELD(1, spriteRef),
    KEX_FIELD(2, maxLife),
    KEX_FIELD(3, overrideHalfDepth),
    KEX_FIELD(4, drawSortingOffset),
    KEX_FIELD(5, destroyAnimation),
    KEX_FIELD(6, collisionZone),
    KEX_FIELD(7, destroyedFeedbackRef),
    KEX_FIELD(8, damageAreaToSpawnWhenDestroyed),
    KEX_FIELD(9, noHurtBox),
    KEX_FIELD(10, hazardToTriggerWhenDestroyed),
    KEX_FIELD(11, hazardOffset),
    KEX_FIELD(12, oneDamagePerHit),
    KEX_FIELD(13, willBlowStateTime),
    KEX_FIELD(14, slope),
    KEX_FIELD(15, gotHitFeedback).label("got hit feedback"),
    KEX_FIELD(16, projectileToSpawnWhenDestroyed),
    KEX_FIELD(17, projectileToSpawnHeight),
    KEX_FIELD(18, functionToExecuteWhenDestroyed),
    KEX_FIELD(19, constantFeedback),
    KEX_FIELD(20, displayName),
    KEX_FIELD(21, destroyedSoundEventOverride),
    KEX_FIELD(22, collisionZoneActiveWhenDestroyed),
    KEX_PROTO_ROOT)

// The definitions the destroyable names complete it.
#include "schema/damage_area_data.h"
#include "schema/hazard_data.h"
#include "schema/projectile_data.h"
