// A thrown pickup's hit pass: a character it reaches may catch it or break
// it with a move; anything else it strikes: the weapon's transform, stop or
// rebound, its hit freeze and wear, and its break.
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/objects/object_walk.h"

#include "core/utils_log.h"
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/feedback_links.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/level_links.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/robot_instance.h"
#include "schema/weapon_data.h"

namespace {

// Puts a stopped weapon just beside the struck object's depth rather than exactly on it.
const Fix depthSnap = Fix(655);
const Fix harmlessFreezeCap = Fix::from_int(10);
// Frames after a press of the pickup button during which a player catches.
constexpr int32_t catchPressWindow = 20;

// Made once: a text made from a literal allocates.
const String catchName("Catch");
const String throwHitName("ThrowHit");

// A broken weapon still falling through the air cannot be caught.
bool can_be_caught(const PickupInstance& pickup)
{
    const std::shared_ptr<WeaponData> weapon = pickup.get_WeaponData();
    return weapon && weapon->canBeCaughtInAir && pickup.life > Fix();
}

// A player has to time it: 19 frames after the press still catches, 20 does not. Everyone else,
// including a character without a controller, goes by the character data.
bool may_catch(const Character& c)
{
    if (const auto* player = dynamic_cast<const PlayerCharacterController*>(c.controller.get()))
        return player->timeSinceLastPressedPickup < catchPressWindow;
    const std::shared_ptr<CharacterData>& data = c.Data();
    return data && data->autoCatchThrownWeapons;
}

// The move that breaks a thrown weapon, when the character stands ready for it.
std::shared_ptr<CharacterData::Move> break_move(const Character& c)
{
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data || String::IsNullOrEmpty(data->breakWeaponMoveName) || !c.state_is(CharacterStateKind::StandWalk))
        return nullptr;
    return data->get_move(data->breakWeaponMoveName);
}

}  // namespace

// True means that the character dealt with the weapon and no strike may follow. A catch is tried
// before a breaking move, and update_hits() has already made sure that the weapon reaches the
// character.
bool ThrownPickup::meet_character(Character& c)
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    // A character still playing the catch animation cannot catch a second weapon.
    if (may_catch(c) && c.state_is(CharacterStateKind::StandWalk) && c.sprite->AnimationName() != catchName &&
        can_be_caught(*pickup)) {
        // Must come before heldPickup is overwritten below, or the weapon already in hand would be
        // lost.
        c.drop_weapon(true);
        if (c.controller) c.controller->validate_command();
        c.play_catch_weapon();
        c.canNotDropPickupTimer = game::Config().canNotDropAfterCatchPickupDuration;
        const std::shared_ptr<CharacterData>& data = c.Data();
        // A character whose weapon is replaced gets a newly created pickup, and the thrown one
        // goes with the flight.
        c.heldPickup = c.should_replace_weapon_on_pickup(*pickup) ? LevelState::create_pickup(data->pickupReplaceWeapon)
                                                                  : pickup;
        // The pickup now belongs to the hand, so the flight has to end in the same step.
        contextIsDestroyed = true;
        return true;
    }
    const std::shared_ptr<CharacterData::Move> move = break_move(c);
    if (!move) return false;
    {
        // The braces end this scope before the weapon bounces and breaks.
        const ActingCharacterScope acting(c);
        if (c.state) c.state->start_move(move);
    }
    // Without life the weapon can only fall: it cannot be caught, and land() does not leave it in
    // the level.
    pickup->life = Fix();
    bounce(pickup->flipX ? Fix::from_int(1) : Fix::from_int(-1));
    pickup->play_weapon_break();
    return true;
}

// Called with the old pickup before it is swapped out, so the feedback and the function see the
// weapon as it was when it struck.
void ThrownPickup::play_transform_on_hit_to_weapon(PickupInstance& pickup)
{
    const std::shared_ptr<WeaponData> weapon = pickup.get_WeaponData();
    if (!weapon) return;
    feedback_links::get().playAtPosition(weapon->transformOnHitToWeaponFeedback, pickup.position.obsolete_float(),
                                         pickup.flipX ? -1.0f : 1.0f);
    if (!weapon->transformOnHitToWeaponFunction) return;
    FunctionContext_s context;
    context.sprite = &pickup;
    context.body = game::character.get();
    context.character = game::character.get();
    level_links::get().execute(*weapon->transformOnHitToWeaponFunction, context);
}

// One pass can strike several objects, because the freeze a strike sets is only tested here at the
// start. Dropped flights, which include those that have bounced, never strike.
void ThrownPickup::update_hits()
{
    const std::shared_ptr<PickupInstance> pickup = get_Pickup();
    const std::shared_ptr<WeaponData> weapon = pickup ? pickup->get_WeaponData() : nullptr;
    if (!weapon || dropped || hitFreezeTimer > Fix() || !weapon->thrownHit) return;
    // Such a weapon is harmless while it rises, and strike() sends it back up after each hit.
    if (weapon->onlyHitDownAndBounce && speed.y > Fix()) return;
    std::shared_ptr<CharacterData::Hit> hit = weapon->thrownHit;
    FixBoundingBox3d_s box = HitBox();
    for (ObjectWalk walk; hit && walk.MoveNext();) {
        PhysicalObjectBase& candidate = walk.Object();
        if (!friendlyFire && candidate.teamId == teamId) continue;
        // A controlled throw cannot hit while it rises or hovers; the launch moves the step past
        // this range.
        if (controlledStep >= 1 && controlledStep <= timeBeforeControlledThrow) continue;
        // Each object is struck once until a bounce clears the list. A real throw puts the thrower
        // in it from the start.
        if (hitObjectList.Contains(candidate.uid) || !candidate.can_be_hit_by(this, *hit, teamId)) continue;
        // A solid object can stop the weapon before the boxes overlap, so last frame's contact
        // counts as reaching it.
        if (!box.intersects(candidate.get_HurtBox()) && !last_frame_collided_with(candidate)) continue;
        // Held while it meets the weapon.
        const std::shared_ptr<PhysicalObjectBase> object = walk.Current();
        // Leaves the whole pass, including the break at the end, which meet_character() has
        // already played when it applies.
        if (Character* c = walk.CurrentCharacter(); c && meet_character(*c)) return;
        strike(*object, hit);
        // A transform on the strike changes the weapon, and the strike the flight.
        const std::shared_ptr<WeaponData> current = get_Pickup()->get_WeaponData();
        hit = current ? current->thrownHit : nullptr;
        // The strike may have moved the weapon in depth or swapped its sprite, so the old box no
        // longer fits.
        box = HitBox();
    }
    // Tested after the walk, so a weapon worn out by the first object can still strike others in
    // this pass and plays its break once.
    if (get_Pickup()->life <= Fix()) get_Pickup()->play_weapon_break();
}

// Order matters: the transform picks the weapon and hit used by everything after it, wear needs
// controlledStep before it is cleared, and the object receives the hit last, when the flight is
// already settled.
void ThrownPickup::strike(PhysicalObjectBase& object, const std::shared_ptr<CharacterData::Hit>& struckHit)
{
    std::shared_ptr<CharacterData::Hit> hit = struckHit;
    std::shared_ptr<PickupInstance> pickup = get_Pickup();
    std::shared_ptr<WeaponData> weapon = pickup->get_WeaponData();
    bool transformed = false;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (weapon->transformOnHitToWeapon.IsNotNull() && level) {
        const std::shared_ptr<PickupInstance> next = LevelState::create_pickup(weapon->transformOnHitToWeapon);
        const std::shared_ptr<WeaponData> nextWeapon = next->get_WeaponData();
        // A flight always carries a weapon: a transform into anything else is refused.
        if (!nextWeapon || !nextWeapon->thrownHit) {
            utils::data_error("ThrownPickup_transform_" + weapon->transformOnHitToWeapon.Path().str(),
                              "Transform into a pickup without a thrown weapon.");
        } else {
            play_transform_on_hit_to_weapon(*pickup);
            // The new pickup starts blank, so place, facing, team and player are carried over
            // before it takes the flight.
            next->position = pickup->position;
            next->flipX = pickup->flipX;
            next->teamId = teamId;
            next->playerId = playerId;
            // The swap itself: get_Pickup() and HitBox() give the new weapon from here on.
            sprite = next;
            pickup = next;
            weapon = nextWeapon;
            hit = nextWeapon->thrownHit;
            transformed = true;
        }
    }
    sprite->rotation = Fix();
    // Three outcomes: rebound upward with x and z kept, stop dead, or pass through with the speed
    // untouched. The rebound wins if a weapon is marked for both.
    if (weapon->onlyHitDownAndBounce) speed.y = -speed.y;
    else if (!weapon->passThrough) speed = FixVec3();
    // Decides both wear and freeze. A hit with a freeze of 25 holds the full 25 on a character,
    // but only 10 on an object that does not wear the weapon.
    const bool damaging = dynamic_cast<Character*>(&object) || dynamic_cast<RobotPartInstance*>(&object) ||
                          weapon->destroyOnCollisionWithBackground;
    hitFreezeTimer = Fix::from_int(hit->hitFreezeDuration);
    if (!damaging && hitFreezeTimer > harmlessFreezeCap) hitFreezeTimer = harmlessFreezeCap;
    sprite->play_animation_if_exists(throwHitName, false, true, true, Fix());
    if (!weapon->passThrough && !weapon->onlyHitDownAndBounce) sprite->position.z = object.Z() + depthSnap;
    hitObjectList.Add(object.uid);
    // A weapon that has just transformed arrives unworn. Otherwise damageOnWeapon 2 at a
    // multiplier of 0.5 takes life from 10 to 9; with no player behind the throw the multiplier is
    // one.
    if (damaging && !transformed) {
        const std::shared_ptr<Character> thrower = playerId >= 0 ? game::get_character_by_player_id(playerId) : nullptr;
        const Fix rate = thrower ? thrower->WeaponDurabilityMultiplier() : Fix::One;
        pickup->life = pickup->life - hit->damageOnWeapon * rate;
        // A controlled throw is good for one such hit, whatever life remains.
        if (controlledStep > 0 && pickup->life > Fix()) pickup->life = Fix();
    }
    controlledStep = 0;
    object.receive_hit(this, hit, sprite->position.obsolete_float());
}
