#pragma once
// ActivableInstance: a switch, pressure plate, bonus dispenser or survival
// portal, kind 23 of PhysicalObjectBase, with its life cycle. Main thread,
// with the game state.

#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/activable_data.h"
#include "schema/level_object.h"

#include <cstdint>
#include <memory>

class Character;

class ActivableInstance final : public PhysicalObjectBase {
public:
    enum class StateEnum : int32_t {
        spawning = 0,
        idle = 1,
        activate = 2,
        activated = 3,
        deactivate = 4,
        destroying = 5,
        destroyingFromActivation = 6,
    };

    // The reference's cache is not part of the activable's value.
    std::shared_ptr<ActivableData> Data() const { return const_cast<AssetRef_s<ActivableData>&>(dataRef).get(); }
    // The data's activation box placed at the object's ground point (x, -z);
    // an empty box without data.
    FixBoundingBox2d_s get_LevelSpaceActivationBox()
    {
        const std::shared_ptr<ActivableData> data = Data();
        return data ? data->activationBox.get_translated(LevelSpacePosition()) : FixBoundingBox2d_s();
    }
    bool ActivateWithPickupButton() const;
    bool IsSpawningOrDestroying() const;
    // The level data's activable spawner it came from; none for a negative
    // or out-of-range index.
    std::shared_ptr<LevelObject::ActivableSpawner> Spawner() const;

    // A hit target only: every other kind has a box that meets nothing.
    FixBoundingBox3d_s get_HurtBox() override;
    bool my_background_collision_zone_blocks(PhysicalObjectBase* /*other*/) override { return true; }
    void update() override;
    void setup_wwise_before_post_event() override;
    bool can_be_hit_by(PhysicalObjectBase* attacker, const CharacterData::Hit& hit, int32_t team) override;
    void receive_hit(PhysicalObjectBase* attacker, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position) override;
    bool should_weapon_bounce_on_my_collision_zone(ThrownPickup& /*thrown*/) override { return true; }
    const Zone_s& get_CollisionZone() const override;
    const String* collision_zone_definition_path() const override { return &dataRef.path; }

    // Switches it on for `character` (may be none): feedback, bonus, the
    // commands, the portal, then the animation and the timer.
    void on_activate(Character* character);
    // A player's press of the pickup button: switches on the first activable
    // of the level (characters first, then the other objects) used with that
    // button whose activation box holds the character's ground point. False,
    // changing nothing, when there is none or the character is no player's.
    static bool activate_with_pickup_button(Character& character);
    // Unless already going, plays "destroying" and leaves when it ends.
    void destroy();
    // Gives one player the dispenser's survival bonus (or its replacement).
    void apply_bonus_effects(int32_t player);

    AssetRef_s<ActivableData> dataRef;
    int32_t bonusId = -1;
    int32_t spawnTimer = 0;
    std::shared_ptr<AnimatedSprite> iconSprite;  // the bonus icon, made and switched by update only
    int32_t deactivateTimer = -1;
    StateEnum state = StateEnum::spawning;
    int32_t spawnerId = 0;

    // Plays the named animation when the sprite has it; false when it has not.
    bool play_if_present(const String& name, bool loop);

private:
    // False when the activable asked to leave the level.
    bool update_state();
    void update_icon();
    void press_plate();
    void count_down_deactivation();
    void give_bonus(Character* character);
    void run_activation_commands();
};
KEX_ENUM(ActivableInstance::StateEnum, spawning, idle, activate, activated, deactivate, destroying,
         destroyingFromActivation)
KEX_SUBCLASS(ActivableInstance, PhysicalObjectBase, 23,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, bonusId),
    KEX_FIELD(4, spawnTimer),
    KEX_FIELD(5, iconSprite),
    KEX_FIELD(8, deactivateTimer),
    KEX_FIELD(9, state),
    KEX_FIELD(10, spawnerId))
