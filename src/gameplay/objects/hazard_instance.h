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
    std::shared_ptr<HazardData> Data() const;
    // Some animation of the cycle moves what stands on it.
    bool get_IsConveyor() const;
    // The conveyor speed along x at a ground point: its current animation's
    // speed, turned with the sprite, inside the conveyor zone; 0 elsewhere.
    Fix get_conveyor_speed_x(FixVec2 groundPoint) const;
    // The first entry of the animation cycle with that name, or -1.
    int32_t get_animation_data_id(const String& name) const;
    int32_t get_current_animation_data_id() const;
    // Starts the named animation, looping when its cycle entry says so.
    void play_hazard_animation(const String& name);
    const Zone_s& get_CollisionZone() const override;
    bool my_background_collision_zone_blocks(PhysicalObjectBase* /*other*/) override { return true; }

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
