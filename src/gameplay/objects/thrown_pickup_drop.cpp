// A character lets go of its weapon: where the hand holds it, the drop into
// a new thrown pickup, and the box the flight hits and lands with.
#include "gameplay/objects/thrown_pickup.h"

#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/weapon_data.h"

// Only the first box of the "Thrown" animation counts, mirrored with the sprite and moved to its
// position; depth comes from the weapon, or is zero without one. The sprite's rotation is not
// applied, so turning in flight never changes what the pickup hits or where its bottom is.
FixBoundingBox3d_s ThrownPickup::HitBox() const
{
    static const String thrown("Thrown");
    const std::shared_ptr<AnimatedSpriteData> data = sprite->dataRef.get();
    const int32_t id = data ? data->get_animation_id(thrown) : -1;
    const std::shared_ptr<AnimatedSpriteData::Animation> animation =
        id >= 0 ? data->get_animation(thrown) : AnimatedSpriteData::defaultMissingAnimation();
    BoundingBox2d_s box;
    // Without a box the default-constructed one stays, and the drop and landing code take their
    // bottom edge from it.
    if (animation && utils::get_count(animation->boxArray) > 0) box = animation->boxArray[0].box;
    if (sprite->flipX) box.flip_x();
    const FixBoundingBox2d_s fixed(box);
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::shared_ptr<WeaponData> weapon = pickup ? pickup->get_WeaponData() : nullptr;
    const Fix halfDepth = weapon ? weapon->hitBoxHalfDepth : Fix();
    const FixVec3 p = sprite->position;
    return FixBoundingBox3d_s(FixVec3(p.x + fixed.min.x, p.y + fixed.min.y, p.z - halfDepth),
                              FixVec3(p.x + fixed.max.x, p.y + fixed.max.y, p.z + halfDepth));
}

// Works from the character's position out to the hand. A sprite that gives no weapon dummy gets a
// fixed raise of 2, angle zero and no wall check, even when collide is set.
void ThrownPickup::get_weapon_transform(Character& character, FixVec3& position, Fix& angle, bool collide)
{
    position = character.Position();
    position.z = position.z + Fix(655);
    angle = Fix();
    AnimatedSpriteData::WeaponDummy_s dummy;
    if (!character.sprite->try_get_weapon_dummy(dummy)) {
        position.y = position.y + Fix::from_int(2);
        return;
    }
    const std::shared_ptr<CharacterData>& data = character.Data();
    const FixVec2 scale = data ? data->scale : FixVec2(Fix::One, Fix::One);
    const Fix direction = character.get_Direction();
    // Sideways offsets follow the facing, heights do not: at x 10, facing -1, scale 1 and a dummy
    // offset of 3, the hand is at 7.
    position.x = position.x + dummy.offset.x * scale.x * direction;
    position.y = position.y + dummy.offset.y * scale.y;
    const std::shared_ptr<WeaponData> weapon = character.heldPickup ? character.heldPickup->get_WeaponData() : nullptr;
    if (weapon) {
        // The throw offset turns with the exact dummy rotation; only the returned angle is snapped
        // to eight directions, the same pi / 4 steps the flight turns by.
        const FixVec2 offset = weapon->throwOffset.get_rotated_radians(dummy.rotation);
        position.x = position.x + offset.x * direction;
        position.y = position.y + offset.y;
    }
    angle = math::get_closest_8_dir_angle_radians(dummy.rotation);
    if (!collide) return;
    FixVec2 reached = character.LevelSpacePosition();
    // The cast runs from the character to the hand, so a hand poking through a wall gives the
    // point reached instead. Level space holds depth as negative z, hence the sign; height is
    // kept.
    if (game::ellipse_cast_precise_with_sliding(reached, character.CollisionEllipseRadius(),
                                                game::world_position_to_level_position(position), List<ContactPoint_s>(),
                                                false, false, nullptr, false, false, 0, false)) {
        position.x = reached.x;
        position.z = -reached.y;
    }
}

void ThrownPickup::character_drop(Character& character, bool voluntary)
{
    const std::shared_ptr<PickupInstance> pickup = character.heldPickup;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!pickup || !level) return;
    const std::shared_ptr<WeaponData> weapon = pickup->get_WeaponData();
    if (weapon && !weapon->canBeDropped) return;
    pickup->dynamicBonusIdList.Clear();
    FixVec3 position;
    Fix angle;
    get_weapon_transform(character, position, angle, true);
    const std::shared_ptr<CharacterData>& data = character.Data();
    const FixVec2 dropSpeed = data ? data->dropWeaponSpeed : FixVec2();
    const std::shared_ptr<PickupData> definition = pickup->get_PickupData();
    // A free-training marker falls straight down onto its slot.
    const bool marker = definition && definition->trainingSpawnerIndex >= 0;
    const FixVec3 speed(marker ? Fix() : dropSpeed.x * character.get_Direction(), dropSpeed.y, Fix());
    const std::shared_ptr<ThrownPickup> thrown = level->spawn_thrown_pickup(character, pickup, true, position, speed, true);
    thrown->gravityMultiplier = data ? data->dropWeaponGravityMultiplier : Fix::One;
    pickup->rotation = angle;
    thrown->voluntaryDrop = voluntary;
    // The box needs the spawned sprite and position, so this follows the spawn. A bottom of -3
    // raises the pickup by 3. Left below the ground it would never land, since land() wants the
    // previous bottom at zero or above; over a hole it is left to fall.
    const Fix bottom = thrown->HitBox().min.y;
    if (bottom <= Fix() &&
        !game::get_is_point_inside_active_zone(thrown->LevelSpacePosition(), DecorZoneEnum::hole)) {
        FixVec3 lifted = thrown->Position();
        lifted.y = lifted.y - bottom;
        // Sets the previous positions too, so the lift does not read as movement.
        thrown->init_position(lifted);
    }
}
