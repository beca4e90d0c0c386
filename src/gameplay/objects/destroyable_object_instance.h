#pragma once
// DestroyableObjectInstance: a breakable object with damage animations and
// an explosive timer, kind 4 of PhysicalObjectBase. Main thread, with the
// game state.
//
// Standing (life above 0: fading in, armed, hopping, showing its damage
// stage) -> broken (its first update while broken plays the destruction
// effects once: feedback, damage area, projectile, commands, the linked
// hazard's hit, the zone) -> removed (a bounceAndBlink wreck once it lands
// slowly, a disappearing one when "Destroyed" has played; a staying wreck
// never). Until its hurt box has been on screen once only thrown pickups hit it.

#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/destroyable_object_data.h"
#include "schema/level_object.h"
#include "schema/pickup_data.h"

#include <cstdint>

class DestroyableObjectInstance final : public PhysicalObjectBase {
public:
    // The resolved definition, or none.
    std::shared_ptr<DestroyableObjectData> Data() const;
    // The level data's destroyable spawner at spawnerId (clamped), or none below 0.
    std::shared_ptr<LevelObject::PhysicalObjectSpawner> get_Spawner() const;

    Fix get_MaxLife() const override;
    FixBoundingBox3d_s get_HurtBox() override;
    // Blocks while standing; a wreck only when the data says so.
    bool my_background_collision_zone_blocks(PhysicalObjectBase* other) override;
    Fix get_Slope() const override;
    bool get_IgnoreDynamicWalls() const override { return true; }
    const Zone_s& get_CollisionZone() const override;
    const String* collision_zone_definition_path() const override { return &dataRef.path; }
    void update() override;
    void setup_wwise_before_post_event() override;
    // Only thrown pickups before it was seen; hits that may break props; while standing.
    bool can_be_hit_by(PhysicalObjectBase* hitter, const CharacterData::Hit& hit, int32_t hitterTeamId) override;
    void receive_hit(PhysicalObjectBase* hitter, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position) override;
    // A bounceAndBlink object hops by amount times a draw in [0.15, 0.2].
    void play_quake(Fix amount) override;

    // Arms an explosive object once: it blows after willBlowStateTime updates.
    void set_will_blow();
    // "Destroyed", the fling away from `destroyer` and the pickup's drop.
    void do_destroy(PhysicalObjectBase& destroyer);
    // The damage stage among up to three animations for the life left, when
    // damaged and the first exists; no stage (false) for a maxLife of 0 or less.
    bool get_dedicated_damage_anim(String& name, const String& first, const String& second, const String& third);

    AssetRef_s<DestroyableObjectData> dataRef;
    int32_t spawnerId = -1;
    bool destroyedFeedbackPlayed = false;
    AssetRef_s<PickupData> pickupDataRef;
    uint32_t hazardUid = 0;
    int32_t willBlowTimer = 0;
    bool hasEnteredTheScreenOnce = false;
    int32_t spawnStaticInvincibleTimer = 0;
    bool despawnAfterAnim = false;  // not a destruction

private:
    void play_destruction_effects();
    void update_wreck();
    void update_standing();
    // Advances the animation one frame, frame commands run, root motion applied.
    void advance();
    void try_open_bonus_level(PhysicalObjectBase* hitter, const CharacterData::Hit& hit);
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
