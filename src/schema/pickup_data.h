#pragma once
// PickupData: the definition of an object lying on the ground that a
// character takes: food, score, stars, or a weapon (a pickup whose record
// carries a WeaponData). A data asset, read once through the asset cache and
// shared by everything that uses it; never changed after reading.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class WeaponData;

class PickupData {
public:
    enum class FoodTypeEnum : int32_t {
        none = 0,
        small = 1,
        big = 2,
    };

    AssetRef_s<AnimatedSpriteData> spriteRef;
    Fix lifeGain;
    std::shared_ptr<WeaponData> weapon;  // present for a weapon
    AssetRef_s<FeedbackData> feedbackRef;
    std::shared_ptr<FunctionData> function;
    int32_t starGain = 0;
    int32_t scoreGain = 0;
    FixVec2 groundSize{Fix::from_int(2), Fix::from_int(1)};
    FoodTypeEnum foodType = FoodTypeEnum::none;
    int32_t trainingSpawnerIndex = -1;  // 0..5 enemy, 6..9 player spawner of the free training mode
    bool dontFlipOnGround = false;
    bool forcePickup = false;
};
KEX_ENUM(PickupData::FoodTypeEnum, none, small, big)
KEX_CLASS(PickupData,
    KEX_FIELD(1, spriteRef).label("sprite"),
    KEX_FIELD(2, lifeGain).label("life gain"),
    KEX_FIELD(3, weapon),
    KEX_FIELD(4, feedbackRef),
    KEX_FIELD(5, function),
    KEX_FIELD(6, starGain),
    KEX_FIELD(7, scoreGain),
    KEX_FIELD(8, groundSize),
    KEX_FIELD(9, foodType),
    KEX_FIELD(10, trainingSpawnerIndex),
    KEX_FIELD(11, dontFlipOnGround),
    KEX_FIELD(12, forcePickup),
    KEX_PROTO_ROOT)

// The weapon completes the pickup.
#include "schema/weapon_data.h"
