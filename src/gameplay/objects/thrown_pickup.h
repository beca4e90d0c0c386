#pragma once
// ThrownPickup: a weapon or pickup in flight or dropped, kind 8 of
// PhysicalObjectBase. Its physical-object sprite is the pickup instance it
// carries (get_Pickup). Main thread, with the game state.

#include "core/fix.h"
#include "core/list.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/physical_object_base.h"
#include "core/record.h"

#include <cstdint>
#include <memory>

class ThrownPickup final : public PhysicalObjectBase {
public:
    bool dropped = false;
    List<uint32_t> hitObjectList = List<uint32_t>::make();  // uids already hit
    int32_t rotationTimer = 0;
    Fix gravityMultiplier = 1;
    int32_t controlledStep = 0;
    bool friendlyFire = true;
    int32_t existingTimer = 0;
    Fix controlledSpeed;
    Fix controlledAcceleration;
    bool slideOnGroundStateActive = false;
    bool voluntaryDrop = false;

    // The carried pickup: the sprite, when it is a pickup; none otherwise.
    std::shared_ptr<PickupInstance> get_Pickup() const { return std::dynamic_pointer_cast<PickupInstance>(sprite); }
};
KEX_SUBCLASS(ThrownPickup, PhysicalObjectBase, 8,
    KEX_FIELD(2, dropped),
    KEX_FIELD(3, hitObjectList),
    KEX_FIELD(4, rotationTimer),
    KEX_FIELD(5, gravityMultiplier),
    KEX_FIELD(6, controlledStep),
    KEX_FIELD(7, friendlyFire),
    KEX_FIELD(8, existingTimer),
    KEX_FIELD(9, controlledSpeed),
    KEX_FIELD(10, controlledAcceleration),
    KEX_FIELD(11, slideOnGroundStateActive),
    KEX_FIELD(12, voluntaryDrop))
