#pragma once
// PickupInstance: a pickup lying in the level, held by a character or
// carried by a thrown pickup. It is an animated sprite, stored as kind 2 of
// the animated-sprite form: the pickup part first, then the sprite's own
// members. The level keeps its ground pickups in LevelState.pickupList, a
// character holds one in Character.heldPickup. Main thread, with the game state.
//
// A lying pickup falls, bounces and rolls (a live grenade), counts down its
// explosion and fires its proximity trigger in ground_update; the part of a
// frame shared with the hand and the flight (its effects and the explosion
// timer) is common_update. Removal goes through
// PhysicalObjectBase::contextIsDestroyed, which the pickup only ever sets.

#include "core/color.h"
#include "core/fix.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/pickup_data.h"

#include <cstdint>
#include <memory>

class Character;
class WeaponData;
enum class SurvivalBuffEnum : int32_t;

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

    // Opaque team colours of the free-training spawner markers, by team 0 to 5.
    static const Color_s teamColorArray[6];

    // --- Definition queries (pickup_queries.cpp) ---
    // The resolved definition, or none.
    std::shared_ptr<PickupData> get_PickupData() const;
    // The definition's weapon, or none for food, stars and score.
    std::shared_ptr<WeaponData> get_WeaponData() const;
    bool IsWeapon() const { return get_WeaponData() != nullptr; }
    // A live grenade that rolls: its look comes from rotation alone.
    bool RollOnGround() const;
    // The weapon arms its explosion when someone comes near it on the ground.
    bool ExplosionTimerProximityActivation() const;
    // A free-training spawner marker only while placing the spawners.
    bool CanBeGrabbed() const;
    // Some id of dynamicBonusIdList names a survival bonus of that buff; ids
    // outside the bonus array count as no buff.
    bool has_buff(SurvivalBuffEnum kind) const;
    // Strictly between the scroll-lock wall and the arena's right wall.
    bool is_in_arena() const;
    // Strictly inside the cameras' x bounds.
    bool is_in_camera() const;

    // --- Frames (pickup_ground.cpp, pickup_common.cpp) ---
    // One frame lying on the ground: looks, animation, conveyors, falling,
    // bouncing, rolling, the common part and the proximity trigger.
    void ground_update();
    // The frame part of the three places; `sprite` shows the effects (every
    // caller passes the pickup itself). Runs the explosion countdown.
    void common_update(AnimatedSprite& sprite);
    // A lying pickup's hop when the level quakes: the vertical speed is
    // replaced by strength times a draw in [0.1, 0.25].
    void apply_quake(Fix strength);

    // --- Taking and breaking (pickup_taking.cpp, pickup_break.cpp) ---
    // `character` takes `pickup`: stars, combo, score or life, feedback, the
    // weapon in hand (the old one dropped first) and the command. The caller
    // takes the pickup out of the ground list.
    static void apply_effects(const std::shared_ptr<PickupInstance>& pickup, Character& character);
    // The break feedback at the pickup and the weapon's break command.
    void play_weapon_break();
    // Launches `pickup` as a controlled throw of `character`; nothing for
    // food. The caller takes the pickup out of the ground list.
    static void start_weapon_control(const std::shared_ptr<PickupInstance>& pickup, Character& character, Fix speed,
                                     Fix acceleration);

private:
    void ground_motion();
    void roll();
    void fire_proximity_trigger();
    void explode();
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
