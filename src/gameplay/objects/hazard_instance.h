#pragma once
// HazardInstance: a trap or conveyor, kind 11 of PhysicalObjectBase. Main
// thread, with the game state.
//
// It plays named animations whose hit windows strike what its hit box (or
// its zone) touches, once per window, or every 60 frames for a continuous
// animation; with a period it starts the animations of its cycle in turn.
// When an animation ends it returns to "Idle", or turns into its destroyable
// version, or leaves. Nothing hits a hazard.

#include "core/list.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/hazard_data.h"
#include "schema/level_object.h"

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
    const String* collision_zone_definition_path() const override { return &dataRef.path; }
    bool my_background_collision_zone_blocks(PhysicalObjectBase* /*other*/) override { return true; }
    bool should_weapon_bounce_on_my_collision_zone(ThrownPickup& /*thrown*/) override { return true; }
    // 0 while "Idle" plays when the data says so, else the data's slope.
    Fix get_Slope() const override;
    void update() override;
    void update_hits() override;
    void setup_wwise_before_post_event() override;

    // The level data's hazard spawner at spawnerId (clamped), or none below 0.
    std::shared_ptr<LevelObject::HazardSpawner> get_Spawner() const;
    // The hit of the current hit window of the current animation, or none;
    // `window` receives the window's index.
    std::shared_ptr<CharacterData::Hit> get_current_hit(int32_t& window);
    // The hit box of window `window` of the current animation, turned with
    // the sprite, at the position, the hit's depth around its z.
    FixBoundingBox3d_s get_hit_bbox(const CharacterData::Hit& hit, int32_t window);
    // Whether `hit` reaches `target` (its box, or the zone on the ground);
    // `edgeEntry` tells that only the side facing away from the hazard met the zone.
    bool intersect_object(const std::shared_ptr<CharacterData::Hit>& hit, PhysicalObjectBase& target,
                          const FixBoundingBox3d_s& box, bool& edgeEntry);

    AssetRef_s<HazardData> dataRef;
    int32_t spawnerId = -1;
    List<uint32_t> hitObjectList = List<uint32_t>::make();
    uint32_t timer = 0;
    int32_t curAnimId = 0;
    int32_t characterSpawnerId = -1;
    int32_t cooldownTimer = 0;
    std::shared_ptr<AnimatedSprite> backSprite;

    // Never stored: a content error of the hazard is reported once.
    bool _dataErrorReported = false;

private:
    // The period of the automatic cycle: -1 for none.
    int32_t cycle_period(const std::shared_ptr<LevelObject::HazardSpawner>& spawner) const;
    void update_cycle(const std::shared_ptr<LevelObject::HazardSpawner>& spawner);
    void deliver(PhysicalObjectBase& target, const std::shared_ptr<CharacterData::Hit>& hit, const FixBoundingBox3d_s& box,
                 bool edgeEntry);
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
