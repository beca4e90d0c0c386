// A thrown pickup's frame of flight: its element looks, the hit freeze, the
// turning, the controlled throw's rise, hover, aim and launch, gravity and
// constant acceleration, the move, then the landing of a falling pickup or
// the wall contacts of any other, and the bounce that ends a flight.
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/objects/object_effects.h"

#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "gameplay/characters/character.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/survival/survival_bonuses.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"
#include "schema/weapon_data.h"

namespace {

// The weapon's own survival bonus counts as one of the flight's; an id
// outside the bonus array counts as none.
bool weapon_bonus_is(const WeaponData& weapon, SurvivalBuffEnum kind)
{
    if (weapon.applyBonusId < 0) return false;
    const std::shared_ptr<SurvivalConfigData> survival = main_::get_MetaGameConfig()->survivalConfig.get();
    const std::shared_ptr<SurvivalBonus> bonus =
        survival && weapon.applyBonusId < utils::get_count(survival->bonusArray) ? survival->bonusArray[weapon.applyBonusId] : nullptr;
    return bonus && bonus->buff == kind;
}

// Made once: a text made from a literal allocates.
const String thrownName("Thrown");
const String slideOnGroundName("SlideOnGround");

// Shared by the end of a hit freeze and by bounce(), so both return to the same one-shot
// animation.
void restart_thrown(AnimatedSprite& sprite)
{
    sprite.play_animation_scaled(Fix::from_int(-1), thrownName, -1, AnimatedSprite::AnimationMode::OneShot, true, true,
                                 Fix());
}

}  // namespace

// Read through the pickup on each call, so the limit follows a weapon that changes in mid-flight.
Fix ThrownPickup::get_MaxLife() const
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::shared_ptr<WeaponData> weapon = pickup ? pickup->get_WeaponData() : nullptr;
    return weapon ? weapon->maxLife : PhysicalObjectBase::get_MaxLife();
}

// Each frame settles the speed first, then moves, then looks at contacts with the new position.
// The end of a flight is signalled through contextIsDestroyed; nothing is deleted here.
void ThrownPickup::update()
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::shared_ptr<WeaponData> weapon = pickup ? pickup->get_WeaponData() : nullptr;
    // A flight always carries a weapon; anything else has nothing to fly with.
    if (!weapon) {
        PhysicalObjectBase::contextIsDestroyed = true;
        return;
    }
    if (weapon->destroyWhenNoLife && pickup->life <= Fix()) {
        PhysicalObjectBase::contextIsDestroyed = true;
        return;
    }
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    if (globals && (!dropped || weapon->throwInDroppedMode)) {
        const std::pair<SurvivalBuffEnum, AssetRef_s<FeedbackData>*> looks[] = {
            {SurvivalBuffEnum::toxic, &globals->weaponThrownToxic},
            {SurvivalBuffEnum::fire, &globals->weaponThrownFire},
            {SurvivalBuffEnum::electric, &globals->weaponThrownElectric}};
        // The kinds are tested separately, so one weapon can show several looks at once.
        for (const auto& [kind, look] : looks)
            if (get_buff_amount(kind, false, 1, pickup.get()) > Fix() || weapon_bonus_is(*weapon, kind))
                object_effects::add(*sprite, *look);
    }
    sprite->update_effects();
    // The blink shows a broken weapon; set here so that drawing only reads.
    pickup->isBlinking = pickup->life <= Fix();
    if (globals && controlledStep > 0) object_effects::add(*sprite, globals->weaponControlledFeedback);
    // A freeze of 3 returns early at 2 and 1, and the third frame reaches 0 and ends it. That
    // frame returns as well, so movement starts again on the next one, and neither existingTimer
    // nor the turning advances meanwhile.
    if (hitFreezeTimer > Fix()) {
        hitFreezeTimer = hitFreezeTimer - Fix::One;
        if (hitFreezeTimer > Fix()) return;
        // These weapons kept a speed through strike() and simply fly on while they have life. The
        // others were stopped there, or are broken, and need the bounce to give them a new speed.
        if ((weapon->passThrough || weapon->onlyHitDownAndBounce) && pickup->life > Fix()) restart_thrown(*sprite);
        else bounce(-get_Direction());
        return;
    }
    ++existingTimer;
    // Later lines win: a drop turns the opposite way to a throw, and a controlled throw turns like
    // a throw even if marked dropped. Zero means no turning.
    int32_t turn = 0;
    if (!dropped && weapon->rotateWhenThrown) turn = -1;
    if (dropped) turn = 1;
    if (controlledStep > 0) turn = -1;
    if (slideOnGroundStateActive) {
        sprite->rotation = Fix();
        if (sprite->has_animation(slideOnGroundName)) {
            if (sprite->AnimationName() != slideOnGroundName)
                sprite->play_animation_scaled(Fix::from_int(-1), slideOnGroundName, -1, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
        } else {
            sprite->update_animation(Fix::One, true);
        }
    } else if (turn != 0) {
        // The count must exceed the duration: with a duration of 3 the sprite turns on every
        // fourth frame, by pi / 4, so a full circle takes 32 frames.
        if (++rotationTimer > weapon->rotationFrameDuration) {
            sprite->rotation = sprite->rotation + Fix::from_int(turn) * Fix::pi / Fix::from_int(4);
            rotationTimer = 0;
        }
    } else {
        rotationTimer = 0;
    }
    // The controlled throw applies its own gravity while it rises and none afterwards, so the two
    // branches must stay exclusive.
    if (controlledStep > 0) run_controlled_throw();
    else if ((dropped || weapon->applyGravityWhenThrown) && !slideOnGroundStateActive)
        speed.y = speed.y - game::Gravity() * gravityMultiplier;
    if (!dropped && !weapon->constantAcceleration.IsZero()) {
        speed.x = speed.x + weapon->constantAcceleration.x * get_Direction();
        speed.y = speed.y + weapon->constantAcceleration.y;
    }
    // Taken before the move, because touch_walls() compares it with previousPosition to find a
    // flight that is stuck.
    const FixVec3 start = Position();
    sprite->position = sprite->position + speed * game::state->speedFactor;
    // Judged after the controlled step and the move. A falling flight only looks for the ground
    // and any other only for walls, so a sliding weapon is never tested for landing again.
    const bool falling = (dropped || weapon->applyGravityWhenThrown) && controlledStep == 0 && !slideOnGroundStateActive;
    if (falling) land();
    else if (touch_walls(start)) return;
    // Once land() has ended the flight the pickup may already be in the level's list, so it must
    // not be updated from here as well.
    if (!PhysicalObjectBase::contextIsDestroyed) pickup->common_update(*pickup);
}

// controlledStep is the whole state: 1 rises, 2 up to timeBeforeControlledThrow hovers, INT32_MAX
// is launched, and 0 means no controlled throw. update() calls this only for values above 0.
void ThrownPickup::run_controlled_throw()
{
    if (controlledStep == 1) {
        speed.y = speed.y - game::Gravity() * gravityMultiplier;
        // The top of the rise: the vertical speed is cleared so that the hover holds its height.
        if (speed.y <= Fix()) {
            speed.y = Fix();
            controlledStep = 2;
        }
        return;
    }
    // With a limit of 4, the step goes from 2 to 3, then to 4, and the third hover frame makes it
    // 5 and launches.
    if (controlledStep <= timeBeforeControlledThrow) {
        if (++controlledStep <= timeBeforeControlledThrow) return;
        const std::shared_ptr<Character> target = game::get_random_opponent(teamId);
        // Without an opponent the launch goes toward positive x. A target on the very same spot
        // gives no direction, and the speed is left alone.
        FixVec2 direction = target ? target->LevelSpacePosition() - LevelSpacePosition() : FixVec2(Fix::One, Fix());
        if (!direction.IsZero()) {
            direction = direction.get_normalized();
            // Only a small starting speed that carries the direction; the frames after it bring
            // its length toward controlledSpeed. Depth is negated because level space holds it as
            // negative z.
            speed.x = direction.x * Fix(655);
            speed.z = -direction.y * Fix(655);
        }
        // Past any hover limit, so later frames reach the acceleration below, and still above 0,
        // so gravity stays off and update_hits() lets the weapon strike.
        controlledStep = INT32_MAX;
        return;
    }
    FixVec2 flat(speed.x, speed.z);
    const Fix length = flat.normalize_and_get_magnitude_can_be_zero();
    flat = flat * math::linear_damping(length, controlledSpeed, controlledAcceleration);
    speed.x = flat.x;
    speed.z = flat.y;
}

// Relies on update() having checked that the pickup and its weapon exist. Three things can happen
// at the ground: the flight goes on as a slide, it ends in a damage area, or the pickup is handed
// to the level.
void ThrownPickup::land()
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::shared_ptr<WeaponData> weapon = pickup->get_WeaponData();
    const Fix bottom = HitBox().min.y;
    // Reached by a flight that never landed, for instance one that went down a hole.
    if (bottom < Fix::from_int(-5)) {
        PhysicalObjectBase::contextIsDestroyed = true;
        return;
    }
    // Last frame's bottom, assuming the same box: bottom -1, height 3 and previous height 5 give
    // 1, so the ground was crossed in this frame. A flight already below it keeps falling.
    const Fix previousBottom = bottom + previousPosition.y - Y();
    if (bottom > Fix() || previousBottom < Fix() ||
        game::get_is_point_inside_active_zone(LevelSpacePosition(), DecorZoneEnum::hole))
        return;
    const FeedbackLinks& feedbacks = feedback_links::get();
    if (const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals())
        feedbacks.playOnPhysicalObject(globals->weaponHitGround, this, 1.0f);
    // The flight is not over here: the flag turns gravity and the landing test off, and walls are
    // tested from the next frame on.
    if (pickup->life > Fix() && weapon->slideOnGroundWithoutDeceleration && !dropped) {
        speed.y = Fix();
        sprite->position.y = Fix();
        slideOnGroundStateActive = true;
        sprite->play_animation_if_exists(slideOnGroundName, true, true, true, Fix());
        sprite->update_animation(Fix::One, true);
        return;
    }
    // From here the flight is finished, and the pickup survives only if it reaches the level's
    // list at the end.
    PhysicalObjectBase::contextIsDestroyed = true;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    // The area takes the weapon's place, as the return skips the hand-over. A voluntary drop
    // leaves the weapon lying there instead.
    if (weapon->hitDestroyDamageArea.IsNotNull() && !voluntaryDrop) {
        feedbacks.playOnPhysicalObject(weapon->hitDestroyFeedback, this, 1.0f);
        if (level)
            if (const auto area = level->spawn_damage_area(weapon->hitDestroyDamageArea, FixVec3(X(), Fix(), Z())))
                survival::add_current_bonuses_to_target_dynamic_bonuses(*this, *area);
        return;
    }
    if (pickup->life <= Fix() || !level) return;
    pickup->position.y = Fix();
    // A landing speed of (10, -6) becomes (10, -3) for a rolling pickup, which keeps its pace, and
    // (2, 1) for any other, a small hop. Depth speed is dropped in both cases.
    if (pickup->RollOnGround()) {
        pickup->speed = FixVec3(speed.x, speed.y / Fix::from_int(2), Fix());
    } else {
        pickup->speed = FixVec3(speed.x / Fix::from_int(5), -speed.y / Fix::from_int(6), Fix());
        pickup->effectList.Clear();
        static const String onGround("OnGround");
        if (pickup->has_animation(onGround))
            pickup->play_animation_scaled(Fix::from_int(-1), onGround, -1, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
        else
            pickup->play_animation_scaled(Fix::from_int(-1), String(), 0, AnimatedSprite::AnimationMode::Loop, true, true, Fix());
    }
    pickup->rotation = Fix();
    // The bonuses are held by the flight, which is about to go, so a pickup with a running timer
    // takes them along.
    if (pickup->explosionTimer > 0)
        for (const int32_t id : dynamicBonusIdList) pickup->dynamicBonusIdList.Add(id);
    pickup->teamId = teamId;
    level->pickupList.Add(pickup);
}

// Returns true only when the contact broke the weapon, which makes update() skip the pickup's own
// update. A plain rebound returns false.
bool ThrownPickup::touch_walls(FixVec3 start)
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::shared_ptr<WeaponData> weapon = pickup->get_WeaponData();
    for (const ContactPoint_s& contact : lastFrameCollisionList) {
        // A controlled throw breaks on any contact, other weapons only on uid 0 and when their
        // data asks for it.
        if (controlledStep > 0 || (weapon->destroyOnCollisionWithBackground && contact.objectUid == 0)) {
            pickup->play_weapon_break();
            bounce(sprite->flipX ? Fix::One : Fix::from_int(-1));
            // With no life left, land() will not put the pickup into the level. The step must
            // return to 0, or the broken weapon would keep flying under control instead of
            // falling.
            pickup->life = Fix();
            controlledStep = 0;
            return true;
        }
        FixVec2 v = LevelSpaceSpeed();
        if (v.IsZero()) continue;
        const Fix length = v.get_magnitude();
        v = FixVec2(v.x / length, v.y / length);
        // A flight older than two frames that began this one where it was before counts as head-on
        // whatever the angle, so it cannot hang against a wall.
        const bool stuck = existingTimer > 2 && previousPosition == start;
        // The product is negative when moving into the surface; a grazing touch stays above the
        // limit and does not bounce.
        const bool headOn = contact.normal.x * v.x + contact.normal.y * v.y < Fix(-0x8000) || stuck;
        if (!headOn) continue;
        const std::shared_ptr<PhysicalObjectBase> other = game::get_physical_object_from_uid(contact.objectUid);
        if (other && !other->should_weapon_bounce_on_my_collision_zone(*this)) continue;
        feedback_links::get().playOnPhysicalObject(weapon->bounceFeedback, this, 1.0f);
        // One rebound a frame is enough; a second contact would only restart it.
        bounce(-get_Direction());
        break;
    }
    return false;
}

// Turns any flight into a falling one: dropped brings gravity and landing, and stops
// update_hits(). Direction is 1 or -1, so a throwBounceSpeed of (2, 3) with -1 gives (-2, 3, 0).
// The flight's bonuses and its list of struck objects are lost.
void ThrownPickup::bounce(Fix direction)
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::shared_ptr<WeaponData> weapon = pickup ? pickup->get_WeaponData() : nullptr;
    hitObjectList.Clear();
    restart_thrown(*sprite);
    dropped = true;
    dynamicBonusIdList.Clear();
    if (pickup) pickup->dynamicBonusIdList.Clear();
    const FixVec2 bounceSpeed = weapon ? weapon->throwBounceSpeed : FixVec2();
    speed = FixVec3(bounceSpeed.x * direction, bounceSpeed.y, Fix());
    gravityMultiplier = weapon ? weapon->throwBounceGravityMultiplier : Fix::One;
    // A slide must end here, since its flag would keep gravity off.
    slideOnGroundStateActive = false;
}
