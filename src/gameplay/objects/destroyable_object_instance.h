#pragma once
// DestroyableObjectInstance: a breakable object with damage animations and
// an explosive timer, kind 4 of PhysicalObjectBase. Main thread, with the
// game state.

#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/destroyable_object_data.h"
#include "schema/pickup_data.h"

#include <cstdint>

class DestroyableObjectInstance final : public PhysicalObjectBase {
public:
    AssetRef_s<DestroyableObjectData> dataRef;
    int32_t spawnerId = -1;
    bool destroyedFeedbackPlayed = false;
    AssetRef_s<PickupData> pickupDataRef;
    uint32_t hazardUid = 0;
    int32_t willBlowTimer = 0;
    bool hasEnteredTheScreenOnce = false;
    int32_t spawnStaticInvincibleTimer = 0;
    bool despawnAfterAnim = false;  // not a destruction
};
KEX_SUBCLASS(DestroyableObjectInstance, PhysicalObjectBase, 4,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, spawnerId),
    KEX_FIELD(4, destroyedFeedbackPlayed),
    KEX_FIELD(5, pickupDataRef),
    KEX_FIELD(6, hazardUid),
    KEX_FIELD(7, willBlowTimer),
    KEX_FIELD(8, hasEnteredTheScreenOnce),
    KEX_FIELD(10, spawnStaticInvincibleTimer),
    KEX_FIELD(11, despawnAfterAnim))
