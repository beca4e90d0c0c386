#pragma once
// HazardInstance: a trap or conveyor, kind 11 of PhysicalObjectBase. Main
// thread, with the game state.

#include "core/list.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/hazard_data.h"

#include <cstdint>
#include <memory>

class HazardInstance final : public PhysicalObjectBase {
public:
    AssetRef_s<HazardData> dataRef;
    int32_t spawnerId = -1;
    List<uint32_t> hitObjectList = List<uint32_t>::make();
    uint32_t timer = 0;
    int32_t curAnimId = 0;
    int32_t characterSpawnerId = -1;
    int32_t cooldownTimer = 0;
    std::shared_ptr<AnimatedSprite> backSprite;
};
KEX_SUBCLASS(HazardInstance, PhysicalObjectBase, 11,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, spawnerId),
    KEX_FIELD(3, hitObjectList),
    KEX_FIELD(4, timer),
    KEX_FIELD(5, curAnimId),
    KEX_FIELD(6, characterSpawnerId),
    KEX_FIELD(7, cooldownTimer),
    KEX_FIELD(8, backSprite))
