#pragma once
// PickupInstance: a pickup lying in the level, held by a character or
// carried by a thrown pickup. It is an animated sprite, stored as kind 2 of
// the animated-sprite form: the pickup part first, then the sprite's own
// members. The level keeps its ground pickups in LevelState.pickupList, a
// character holds one in Character.heldPickup. Main thread, with the game state.

#include "core/fix.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/pickup_data.h"

#include <cstdint>
#include <memory>

class PickupInstance final : public AnimatedSprite {
public:
    AssetRef_s<PickupData> pickupDataRef;
    Fix life = 1;
    FixVec3 speed;
    int32_t explosionTimer = 0;
    int32_t explosionTimerFeedbackAccumulator = 0;
    Fix rotationTimer;
    int32_t teamId = 1;
    int32_t playerId = -1;
    std::shared_ptr<AnimatedSprite> spawnPreview;
    bool proximityDetectionForExplosionTimerActive = false;
    List<int32_t> dynamicBonusIdList = List<int32_t>::make();

    // The frame of a pickup lying on the ground: its animation, until the
    // pickups' own rules run here. Sets PhysicalObjectBase::contextIsDestroyed
    // to be removed.
    void ground_update() { update_animation(true); }
    // A lying pickup's reaction to a quake of the level.
    void apply_quake(Fix amount);
};
KEX_SUBCLASS(PickupInstance, AnimatedSprite, 2,
    KEX_FIELD(1, pickupDataRef),
    KEX_FIELD(2, life),
    KEX_FIELD(3, speed),
    KEX_FIELD(4, explosionTimer),
    KEX_FIELD(5, explosionTimerFeedbackAccumulator),
    KEX_FIELD(6, rotationTimer),
    KEX_FIELD(7, teamId),
    KEX_FIELD(8, playerId),
    KEX_FIELD(9, spawnPreview),
    KEX_FIELD(10, proximityDetectionForExplosionTimerActive),
    KEX_FIELD(11, dynamicBonusIdList))
