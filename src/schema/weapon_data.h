#pragma once
// WeaponData: the weapon that a pickup definition carries (never an asset of
// its own): its kind, life, how it is thrown, bounces and breaks, its hits
// in hand, thrown and final, and what it turns into or spawns. Read as part
// of its pickup and never changed after reading.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/weapon_type_enum.h"

#include <array>
#include <cstdint>
#include <memory>

class DamageAreaData;
class PickupData;
class ProjectileData;

class WeaponData {
public:
    WeaponTypeEnum type = WeaponTypeEnum::none;
    Fix maxLife = Fix::from_int(100);
    bool rotateWhenThrown = false;
    std::shared_ptr<CharacterData::Hit> thrownHit;
    FixVec2 throwSpeed{Fix(13107), Fix()};
    bool applyGravityWhenThrown = false;
    String displayName = "WeaponName";
    FixVec2 throwOffset;
    int32_t rotationFrameDuration = 3;
    FixVec2 throwBounceSpeed{Fix(6554), Fix(13107)};
    Fix throwBounceGravityMultiplier = Fix(52429);
    AssetRef_s<FeedbackData> breakFeedback{"Feedbacks/FxWeaponBreak"};
    AssetRef_s<FeedbackData> bounceFeedback{"Feedbacks/FxWeaponBounce"};
    bool onlyThrow = false;
    AssetRef_s<DamageAreaData> hitDestroyDamageArea;
    bool throwInDroppedMode = false;
    int32_t explosionTimerDuration = 0;
    AssetRef_s<ProjectileData> explosionProjectile;
    AssetRef_s<PickupData> transformOnHitToWeapon;
    AssetRef_s<FeedbackData> transformOnHitToWeaponFeedback;
    String playerHoldAudioEvent;
    Array<std::shared_ptr<CharacterData::Hit>> hitArray;
    std::shared_ptr<CharacterData::Hit> finalHit;
    AssetRef_s<FeedbackData> hitDestroyFeedback;
    AssetRef_s<FeedbackData> explosionFeedback;
    bool passThrough = false;
    bool onlyHitDownAndBounce = false;
    bool animateWhileInHand = false;
    bool canBeDropped = true;
    Fix hitBoxHalfDepth = Fix(19661);  // when thrown or dropped
    std::shared_ptr<FunctionData> transformOnHitToWeaponFunction;
    std::shared_ptr<FunctionData> breakFunction;
    bool destroyOnCollisionWithBackground = false;
    FixVec2 constantAcceleration;
    bool destroyWhenNoLife = false;
    bool slidesAgainstBackground = false;
    int32_t applyBonusId = -1;
    bool rollOnGroundWhenExplosionTimerActivated = true;
    FixVec2 onGroundExplosionTimerActivationBox{Fix::from_int(-1), Fix::from_int(-1)};
    AssetRef_s<FeedbackData> onGroundProximityTriggeredFeedback;
    bool slideOnGroundWithoutDeceleration = false;
    bool canBeCaughtInAir = true;

    // For a held weapon type (row type - 1, pipe to trident): the weapon
    // types whose moves are tried in turn when the holder has no move list
    // for it; each row starts with the type itself.
    using FallbackList = std::array<WeaponTypeEnum, 11>;
    static const std::array<FallbackList, 11> fallbackListByType;
};
KEX_CLASS(WeaponData,
    KEX_FIELD(1, type),
    KEX_FIELD(3, maxLife),
    KEX_FIELD(4, rotateWhenThrown),
    KEX_FIELD(5, thrownHit),
    KEX_FIELD(6, throwSpeed),
    KEX_FIELD(7, applyGravityWhenThrown),
    KEX_FIELD(8, displayName),
    KEX_FIELD(9, throwOffset),
    KEX_FIELD(10, rotationFrameDuration),
    KEX_FIELD(11, throwBounceSpeed),
    KEX_FIELD(12, throwBounceGravityMultiplier),
    KEX_FIELD(13, breakFeedback),
    KEX_FIELD(14, bounceFeedback),
    KEX_FIELD(15, onlyThrow),
    KEX_FIELD(16, hitDestroyDamageArea),
    KEX_FIELD(17, throwInDroppedMode),
    KEX_FIELD(18, explosionTimerDuration),
    KEX_FIELD(19, explosionProjectile),
    KEX_FIELD(20, transformOnHitToWeapon),
    KEX_FIELD(21, transformOnHitToWeaponFeedback),
    KEX_FIELD(22, playerHoldAudioEvent),
    KEX_FIELD(23, hitArray),
    KEX_FIELD(24, finalHit),
    KEX_FIELD(25, hitDestroyFeedback),
    KEX_FIELD(26, explosionFeedback),
    KEX_FIELD(28, passThrough),
    KEX_FIELD(29, onlyHitDownAndBounce),
    KEX_FIELD(30, animateWhileInHand),
    KEX_FIELD(31, canBeDropped),
    KEX_FIELD(32, hitBoxHalfDepth),
    KEX_FIELD(33, transformOnHitToWeaponFunction),
    KEX_FIELD(34, breakFunction),
    KEX_FIELD(35, destroyOnCollisionWithBackground),
    KEX_FIELD(36, constantAcceleration),
    KEX_FIELD(37, destroyWhenNoLife),
    KEX_FIELD(38, slidesAgainstBackground),
    KEX_FIELD(39, applyBonusId),
    KEX_FIELD(40, rollOnGroundWhenExplosionTimerActivated),
    KEX_FIELD(41, onGroundExplosionTimerActivationBox),
    KEX_FIELD(42, onGroundProximityTriggeredFeedback),
    KEX_FIELD(43, slideOnGroundWithoutDeceleration),
    KEX_FIELD(44, canBeCaughtInAir))

// The definitions the weapon names complete it.
#include "schema/damage_area_data.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
