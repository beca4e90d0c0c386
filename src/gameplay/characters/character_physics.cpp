// The movement operations the character states share: friction, gravity
// and integration, air control, jumps and their counter, recoveries, the
// walk, the move state's take-off, rising out of the ground and the head-on
// collision test. Each acts on the acting character; products are
// Fix products taken left to right.
#include "gameplay/characters/character_state.h"

#include "core/fix_math.h"
#include "core/utils_collections.h"
#include "core/utils_text.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_sound.h"
#include "core/exact_cast.h"
#include "gameplay/characters/kept_feedbacks.h"
#include "gameplay/function_context.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/thrown_pickup.h"
#include "gameplay/score_increase_reason.h"
#include "schema/decor_data.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"
#include "schema/weapon_data.h"

namespace {

// Made once: a text made from a literal allocates.
const String quickRecoverName("QuickRecover");
const String catchName("Catch");

const GameplayConfigData& config() { return game::Config(); }

// Gives 0 without an active level, so the callers can add the force without testing for one.
Fix level_constant_force()
{
    const LevelState* level = game::active_level();
    return level ? level->constantForce : Fix();
}

// A controller's single-precision direction as a Fix (x 65536, truncated).
Fix to_fix(float value) { return Fix(static_cast<int32_t>(value * 65536.0f)); }

}  // namespace

void CharacterState::apply_ground_friction_and_more()
{
    if (game::IsFreeze()) return;
    Character& c = get_Character();
    // On the ground the force moves the position itself, not the speed, so it neither builds up
    // from frame to frame nor is eaten by the friction below.
    c.sprite->position.x += level_constant_force() * config().constantForceGroundSpeed;
    const std::shared_ptr<CharacterData>& data = c.Data();
    Fix friction = config().characterGroundFriction * (data ? data->frictionCoef : Fix::from_int(1)) * c.frictionCoef;
    // Slippery ground halves the friction above a speed of about 0.05 (3277/65536) and divides it
    // by five below, so the end of a slide is drawn out the longest.
    if (c.IsOnSlipperyGround())
        friction = math::abs(c.speed.x) > Fix(3277) ? friction / Fix::from_int(2) : friction / Fix::from_int(5);
    // With free depth movement, the horizontal and depth speeds are damped together as one vector,
    // which keeps a diagonal slide on its line; otherwise only x slows down.
    if (config().freeZMovement) {
        FixVec2 levelSpeed = c.LevelSpaceSpeed();
        levelSpeed.linear_damping(FixVec2(), friction);
        c.set_LevelSpaceSpeed(levelSpeed);
    } else {
        c.speed.x = math::linear_damping(c.speed.x, Fix(), friction);
    }
}

// Changes the speed only; apply_xy_speed does the moving. In the air the level's force is an
// acceleration, so unlike on the ground it adds up over the frames.
void CharacterState::apply_gravity_and_more()
{
    if (game::IsFreeze()) return;
    Character& c = get_Character();
    c.speed.x += level_constant_force() * config().constantForceAirAcceleration;
    c.speed.y -= game::Gravity() * c.gravityCoef;
}

void CharacterState::apply_air_friction()
{
    if (game::IsFreeze()) return;
    const Fix deceleration = config().airKoDecelerationX;
    if (deceleration <= Fix()) return;
    Character& c = get_Character();
    // The step is a share of the current speed, so the slowdown fades with it: at a deceleration
    // of 0.1, a speed of 0.2 loses 0.02, then 0.18 loses 0.018.
    c.speed.x = math::linear_damping(c.speed.x, Fix(), math::abs(c.speed.x) * deceleration);
}

void CharacterState::apply_xy_speed()
{
    if (game::IsFreeze()) return;
    Character& c = get_Character();
    // The depth speed is left out on purpose of this step: z stays where it is, whatever speed.z
    // holds.
    c.translate(c.speed.x, c.speed.y, Fix());
}

void CharacterState::apply_air_control()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data) return;
    Fix control = data->jumpAirControl;
    // A neutral jump drops to a control of about 0.01 once it rises slower than about 0.1
    // (6554/65536), and keeps it while falling. The kind is tested before the cast, which is valid
    // only for a Jump state.
    if (c.IsPlayer() && c.speed.y < Fix(6554) && c.state_is(CharacterStateKind::Jump) &&
        static_cast<const ::Jump&>(*c.state).isNeutralJump)
        control = Fix(655);
    const CharacterController& controller = *c.controller;
    // Needs a full walk factor: a stick tilted part of the way steers nothing in the air.
    if (control == Fix() || controller.WalkFactor < Fix::from_int(1)) return;
    if (const auto move = c.CurrentMoveData(); move && !move->airControlActivated) return;
    const Fix jump = data->jumpHorizontalSpeed;
    // Steers towards the jump speed but does not brake a faster body. With a jump speed of 0.2 and
    // a speed of 0.3 to the right, holding right changes nothing, while holding left pulls towards
    // -0.2.
    if (controller.direction == Fix::from_int(1) && c.speed.x < jump)
        c.speed.x = math::linear_damping(c.speed.x, jump, control);
    else if (controller.direction == Fix::from_int(-1) && c.speed.x > -jump)
        c.speed.x = math::linear_damping(c.speed.x, -jump, control);
}

void CharacterState::do_jump(Fix verticalSpeedMultiplier)
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    CharacterController& controller = *c.controller;
    // Taken before the branch, so a jump that turns into a small one costs a count as well.
    --c.jumpCount;
    // Without free depth movement, a jump that asks for depth becomes a small jump, unless the
    // character is already at the limit on that side. The vertical multiplier is not passed on to
    // it.
    if (!config().freeZMovement && controller.JumpDirectionZ != Fix() && !c.IsAtZLimit(controller.JumpDirectionZ)) {
        do_small_jump(to_fix(controller.JumpDirection), controller.JumpDirectionZ);
        return;
    }
    c.speed.z = Fix();
    Fix horizontal = data ? data->jumpHorizontalSpeed : Fix();
    if (config().superJump && !controller.Dash.IsZero()) horizontal = config().superJumpSpeed;
    // The kind is checked first because the cast is valid only for StandWalk; in other states the
    // run bonus and the stored level speed below do not apply.
    const auto* standWalk = kind() == CharacterStateKind::StandWalk ? static_cast<const ::StandWalk*>(this) : nullptr;
    if (standWalk && standWalk->runJump && data) horizontal += data->jumpRunHorizontalSpeedBonus;
    c.IsSmallJump = false;
    const Fix direction = to_fix(controller.JumpDirection);
    // With a jump speed of 0.2 and a run of 0.3 to the right, a jump to the right keeps 0.3, while
    // one to the left sets -0.2.
    const float speedSign = math::sign(c.speed.x).obsolete_float();
    // A faster run in the jump's direction keeps its speed.
    if (controller.JumpDirection != speedSign || horizontal > math::abs(c.speed.x)) c.speed.x = direction * horizontal;
    c.speed.y = (data ? data->jumpVerticalSpeed : Fix()) * config().hitVerticalForceMultiplier * verticalSpeedMultiplier;
    // The slowdown divides both speeds: an amount of 0.5 turns 0.3 into 0.2.
    if (c.toxicSlowdownTimer > 0) {
        const Fix k = Fix::from_int(1) + c.toxicSlowdownAmount;
        c.speed.x = c.speed.x / k;
        c.speed.y = c.speed.y / k;
    }
    controller.ValidateJump();
    // Comes after the slowdown, so a stored level speed is applied as it is. It is read from this
    // state, and therefore before ChangeState replaces it.
    if (standWalk && !standWalk->jumpLevelSpaceSpeed.IsZero()) c.set_LevelSpaceSpeed(standWalk->jumpLevelSpaceSpeed);
    ChangeState(CharacterStateKind::Jump);
}

// Does not touch the jump count, which do_jump has already lowered when it comes here; a direct
// caller must see to it. The toxic slowdown is not applied either.
void CharacterState::do_small_jump(Fix directionX, Fix /*directionZ*/)
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    c.IsSmallJump = true;
    c.speed.x = directionX * (data ? data->smallJumpHorizontalSpeed : Fix());
    c.speed.y = (data ? data->smallJumpVerticalSpeed : Fix()) * config().hitVerticalForceMultiplier;
    c.speed.z = Fix();
    c.controller->ValidateJump();
    ChangeState(CharacterStateKind::Jump);
}

void CharacterState::set_jump_count(int32_t count) { get_Character().jumpCount = count; }

// True means that the state has already changed to Jump, so the caller must not go on with the old
// one.
bool CharacterState::handleRecover()
{
    if (!config().tech) return false;
    Character& c = get_Character();
    // A timer of -1 is switched off. Otherwise it counts each call, even without life left, and
    // from 0 it forces a recovery on the 15th call without any press.
    if (c.autoAirRecoverTimer != -1) ++c.autoAirRecoverTimer;
    if (c.life <= Fix()) return false;
    const bool asked = c.controller->Recover && c.AirRecoverTimer > Character::TimeForAirRecover;
    if (!asked && c.autoAirRecoverTimer < 15) return false;
    do_recover(0, true);
    return true;
}

// Covers three recoveries: in the air with direction 0 the player steers it, in the air with a
// direction it is a fixed leap to that side, and on the ground it slides on and ends in StandWalk.
void CharacterState::do_recover(int32_t direction, bool air)
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    GlobalAssetsData& globals = *main_::get_Globals();
    // Runs before the speeds and timers are set, so that the values given below are the ones that
    // stand.
    c.reset_common_values();
    c.jumpCount = 0;
    const Fix smallJumpX = data ? data->smallJumpHorizontalSpeed : Fix();
    const Fix smallJumpY = data ? data->smallJumpVerticalSpeed : Fix();
    if (air && direction == 0) {
        // Adds to the horizontal speed, so the momentum of the fall is kept, while the vertical
        // speed is replaced.
        c.speed.x += c.controller->direction * smallJumpX;
        c.speed.y = smallJumpY * config().hitVerticalForceMultiplier;
        c.canNotMoveInJumpTimer = config().quickRecoverInvincibilityDuration;
        kept_feedbacks::play_once(globals.quickRecover, c);
    } else if (air) {
        // The raw values are about 0.13 sideways and 0.30 upwards. The character then faces
        // against the leap: direction 1 moves it right and turns it left.
        c.speed.x = Fix::from_int(direction) * Fix(8520);
        c.speed.y = Fix(19661);
        c.canNotMoveInJumpTimer = 999;
        c.change_direction(Fix::from_int(-direction));
        kept_feedbacks::play_once(globals.grabStruggleRecover, c);
    } else {
        c.speed.x = config().quickRecoverSpeedX * math::sign(c.speed.x);
        kept_feedbacks::play_once(globals.quickRecover, c);
    }
    c.speed.z = Fix();
    c.invincibleTimer = config().quickRecoverInvincibilityDuration;
    c.controller->validate_command();
    if (air) {
        ChangeState(CharacterStateKind::Jump, ChangeStateMessageEnum::jumpAirControlDeactivated);
    } else {
        // Puts the body exactly on the ground before StandWalk begins, since a ground recovery may
        // start with some height or vertical speed left.
        c.speed.y = Fix();
        c.sprite->position.y = Fix();
        if (c.sprite->has_animation(quickRecoverName))
            c.sprite->play_animation_scaled(Fix::from_int(-1), quickRecoverName, -1, AnimatedSprite::AnimationMode::OneShot,
                                            true, true, Fix());
        ChangeState(CharacterStateKind::StandWalk, ChangeStateMessageEnum::quickRecover);
    }
    // Set after the state change, so it holds whatever entering the new state did to the
    // character.
    c.hasJustRecovered = true;
}

// Compares the way really travelled since the last frame with the normals of that frame's
// collisions; the speed plays no part.
bool CharacterState::is_blocked_by_collision()
{
    const Character& c = get_Character();
    if (c.lastFrameCollisionList.is_null() || c.lastFrameCollisionList.Count() == 0) return false;
    FixVec2 step(c.X() - c.previousPosition.x, -(c.Z() - c.previousPosition.z));
    // A body that did not move has no direction, and a zero step could not be normalized.
    if (step.IsZero()) return false;
    step.normalize();
    for (int32_t i = 0; i < c.lastFrameCollisionList.Count(); ++i) {
        const FixVec2 normal = c.lastFrameCollisionList[i].normal;
        // The limit is about -0.9 (-58982/65536), so only a step within some 26 degrees of head-on
        // counts. Moving right into a normal of (-1, 0) gives -1 and is blocked; a slanted wall at
        // (-0.7, -0.7) gives -0.7 and lets the body slide.
        if (normal.x * step.x + normal.y * step.y < Fix(-58982)) return true;
    }
    return false;
}

void CharacterState::change_state_to_air_move(ChangeStateMessageEnum message)
{
    const Character& c = get_Character();
    int32_t grabMoveCount = 0;
    // The count is read before ChangeState, which replaces this state. It carries over only while
    // somebody is still grabbed, so a chain of grab moves keeps counting into the air; otherwise
    // the new move starts at 0.
    if (c.grabbedCharacterUidList.Count() > 0) {
        if (kind() == CharacterStateKind::StandMove) grabMoveCount = static_cast<const StandMove*>(this)->grabMoveCount;
        else if (kind() == CharacterStateKind::AirMove) grabMoveCount = static_cast<const AirMove*>(this)->grabMoveCount;
    }
    const std::shared_ptr<CharacterState> fresh = ChangeState(CharacterStateKind::AirMove, message);
    static_cast<AirMove&>(*fresh).grabMoveCount = grabMoveCount;
}

void CharacterState::walk_modify_character_position(FixVec2 speed)
{
    Character& c = get_Character();
    const CharacterController& controller = *c.controller;
    // Without free depth movement the speed passed in is not used: the walk takes the character's
    // own buffed x speed and never changes z.
    if (!config().freeZMovement) {
        c.translate(controller.direction * c.WalkSpeedWithBuffsPhaseStance().x * controller.WalkFactor, Fix(), Fix());
        return;
    }
    // The level's y axis runs against z, hence the minus sign on v.y when it is applied below.
    const FixVec2 v = Character::get_walk_speed_from_direction(controller.analogStickDirection, speed) * controller.WalkFactor;
    // On slippery ground the walk steers the speed and does not move the body here. At about 0.005
    // a call (328/65536), reaching 0.1 from rest takes 20 calls.
    if (c.IsOnSlipperyGround()) {
        c.speed.x = math::linear_damping(c.speed.x, v.x, Fix(328));
        c.speed.z = math::linear_damping(c.speed.z, -v.y, Fix(328));
        return;
    }
    c.translate(v.x, Fix(), -v.y);
}

void CharacterState::play_jump_feedback()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    // A blank path means no override, so the common jump feedback plays; so it does for a
    // character without data.
    if (data && !utils::is_null_or_whitespace(data->jumpFeedbackOverride.Path().view_or_empty()))
        kept_feedbacks::play_once(data->jumpFeedbackOverride, c);
    else
        kept_feedbacks::play_once(main_::get_Globals()->jump, c);
}

// Rising out of the ground and scripted falls; falling through holes comes
// with the hole rules, so an ordinary body lands where it comes down.
namespace {

using Underground = Character::UndergroundModeEnum;

// The landing at the bottom of a hole: the decor's feedback and sound, when it shows them.
void play_hit_ground_after_fall_in_hole(Character& c)
{
    const std::shared_ptr<DecorData> decor = game::Decor();
    if (!decor || !decor->hitGroundAfterFallInHoleFeedbackActive) return;
    kept_feedbacks::play_once(main_::get_Globals()->hitGroundAfterFallInHole, c);
    character_sound::post(decor->hitGroundAfterFallInHoleSound.view_or_empty(), c);
}

// A body at or below the ground over an active hole starts falling: a
// player's with its fall sound (or the zone's function to come), anyone
// else's losing its whole life, credited to the player who hit it last.
bool enter_hole(Character& c)
{
    // A body already falling is refused, so the sounds, the score and the loss of life below
    // happen once per fall.
    if (c.Y() > Fix() || c.undergroundMode == Underground::falling) return false;
    const DecorObject::Zone* hole = game::get_is_point_inside_active_zone(c.LevelSpacePosition(), DecorZoneEnum::hole);
    if (!hole) return false;
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (c.IsPlayer()) {
        // Only remembers the zone here; run_hole_function runs it later, once the body is deep
        // enough.
        if (hole->playersHoleNoHurtFunction) c.holeWithFunctionId = hole->_globalIndex;
        else if (data && !utils::is_null_or_whitespace(data->fallInHoleSoundEvent.view_or_empty()))
            character_sound::post(data->fallInHoleSoundEvent.view_or_empty(), c);
        else c.play_die_feedback();
    } else if (c.life > Fix()) {
        const int32_t hitter = c.playerIdThatHitMeLast;
        if (hitter != -1) {
            if (game::has_view()) game_program_links::get().setAchievementForPlayer("hole_kill", hitter);
            if (data && data->canEarnScore) {
                // Read before life_substract empties it, as the score and the combo are worth the
                // life that was left: 37 life gives 37 points.
                const int32_t left = c.life.to_int();
                game::state->add_score(hitter, left, ScoreIncreaseReasonEnum::hitEnemy);
                game::state->combo_increase(hitter, Fix::from_int(left));
            }
        }
        c.life_substract(c.life, UiEventTypeEnum::falling, nullptr);
    }
    c.undergroundMode = Underground::falling;
    return true;
}

// The function of the hole the player fell into runs once the body is deep enough.
bool run_hole_function(Character& c)
{
    const std::shared_ptr<DecorData> decor = game::Decor();
    const int32_t id = c.holeWithFunctionId;
    // Checks only the upper bound, so the caller must pass an id of 0 or more. A zone that is gone
    // or has lost its function gives false, which makes the fall an ordinary one.
    const DecorObject::Zone* zone = decor && id < utils::get_count(decor->_zoneArray) ? decor->_zoneArray[id].get() : nullptr;
    if (!zone || !zone->playersHoleNoHurtFunction) return false;
    FunctionContext_s context(game::CurrentSceneGroup());
    zone->playersHoleNoHurtFunction->execute(context);
    // Marks the function as run, so it does not run again for this fall; fall_below_the_hole then
    // holds the body.
    c.holeWithFunctionId = -100;
    return true;
}

// Below the hole's depth: gone for good, back at the last safe point, or hurt once and waiting for it.
void fall_below_the_hole(Character& c)
{
    // Anyone but a player is removed here, through the flag that tells the object's updater to
    // drop it.
    if (!c.IsPlayer()) {
        play_hit_ground_after_fall_in_hole(c);
        PhysicalObjectBase::contextIsDestroyed = true;
        return;
    }
    // While the timer runs, the method returns before the damage, so a fall hurts once. Set to 60,
    // it waits for 59 calls and respawns on the 60th.
    if (c.respawnAfterFallInHoleTimer > 0) {
        if (--c.respawnAfterFallInHoleTimer > 0) return;
        const auto& players = game::state->internalPlayerStateArray;
        const FixVec2 last = c.playerId < utils::get_count(players) ? players[c.playerId].lastPosition : FixVec2();
        // The last safe point is kept in level space, so its y becomes a negative z.
        c.init_position(FixVec3(last.x, Fix(), -last.y));
        c.speed = FixVec3();
        c.undergroundMode = Underground::none;
        c.do_respawn();
        return;
    }
    if (c.holeWithFunctionId >= 0 && run_hole_function(c)) return;
    // Once the function has run, a body that sinks below -15 is put back to -10 without vertical
    // speed, and it takes no damage.
    if (c.holeWithFunctionId == -100) {
        c.sprite->position.y = Fix::from_int(-10);
        c.speed.y = Fix();
        return;
    }
    c.holeWithFunctionId = -1;  // a function the decor no longer has: an ordinary fall
    play_hit_ground_after_fall_in_hole(c);
    // The body is in the falling mode at this point, so the test must leave that mode out or the
    // fall could count as invincibility.
    if (!c.IsScriptedInvincibleIgnoringUndergroundMode())
        c.life_substract(config().playersFallDamage * c.get_player_damage_taken_multiplier(false), UiEventTypeEnum::falling,
                         nullptr);
    game::state->combo_break();
    // With no life left the player is removed and no respawn is timed; otherwise the wait begins.
    if (c.life <= Fix()) PhysicalObjectBase::contextIsDestroyed = true;
    else c.respawnAfterFallInHoleTimer = 60;
}

}  // namespace

// True tells the caller that the ground does not hold the body this frame, so it must not land;
// false leaves the ordinary landing to it.
bool CharacterState::handle_underground_spawning_y()
{
    Character& c = get_Character();
    switch (c.undergroundMode) {
    case Underground::spawning:
        // A rising body that starts to come down is set on the ground at once, which ends the
        // spawning on this same call instead of letting it sink back.
        if (c.speed.y < Fix()) c.sprite->position.y = Fix();
        if (c.Y() < Fix()) return true;
        c.undergroundMode = Underground::none;
        return false;
    case Underground::scriptedFalling: return true;
    default: break;
    }
    if (enter_hole(c)) return true;
    if (c.undergroundMode != Underground::falling) return false;
    c.speed.x = math::linear_damping(c.speed.x, Fix(), Fix(1311));
    // Above a depth of 15 the body just falls, losing about 0.02 of sideways speed a call; below
    // that it loses about 0.1 more and the hole's outcome is settled.
    if (c.Y() >= Fix::from_int(-15)) return true;
    c.speed.x = math::linear_damping(c.speed.x, Fix(), Fix(6554));
    fall_below_the_hole(c);
    return true;
}

// Weapons in flight are caught with the weapons' own rules; until they land
// nothing is caught.
namespace {

// The player's pickup press counts this many frames.
constexpr int32_t pickupPressWindow = 10;

// A thrown weapon that may be taken now: catchable with life left, lying
// dropped or driven by its own acceleration.
bool can_be_taken(const ThrownPickup& thrown, const PickupInstance& pickup)
{
    const std::shared_ptr<WeaponData> weapon = pickup.get_WeaponData();
    if (!weapon || !weapon->canBeCaughtInAir || pickup.life <= Fix()) return false;
    // A weapon still flying from a throw is refused unless its data gives it an acceleration of
    // its own; a dropped one passes.
    return thrown.dropped || weapon->constantAcceleration != FixVec2();
}

// The window forgives an early press: one made 9 frames ago still counts, one made 10 frames ago
// does not. The controller must not be null, which try_pickup_dropped_weapon checks before
// calling.
bool wants_a_weapon(const Character& c)
{
    const auto* player = exact_cast<const PlayerCharacterController>(c.controller.get());
    return c.controller->pickup || (player && player->timeSinceLastPressedPickup < pickupPressWindow) ||
           (game::get_ctrl_option_legacy(c.playerId) && c.controller->AttackButton == MoveConditionEnum::pressX);
}

}  // namespace

bool CharacterState::try_pickup_dropped_weapon()
{
    Character& c = get_Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    if (!data || !data->canPickupWeapons || !c.controller || !wants_a_weapon(c) || c.heldPickup) return false;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    if (!level) return false;
    List<std::shared_ptr<PhysicalObjectBase>>& objects = level->physicalObjectList;
    // The first match in list order is taken, not the nearest.
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const auto* thrown = exact_cast<ThrownPickup>(objects[i].get());
        const std::shared_ptr<PickupInstance> pickup = thrown ? thrown->get_Pickup() : nullptr;
        if (!pickup || !can_be_taken(*thrown, *pickup) || !thrown->HitBox().intersects(c.hurtBox)) continue;
        c.controller->validate_command();
        // The character's data may swap the caught weapon for one of its own; otherwise the hand
        // shares the very pickup that was flying, with the life it has left.
        c.heldPickup = c.should_replace_weapon_on_pickup(*pickup) ? LevelState::create_pickup(data->pickupReplaceWeapon) : pickup;
        // Removing inside the loop is possible because the method returns straight after. The
        // hand's pointer keeps the weapon alive, but the thrown object may be gone, so it must not
        // be used from here on.
        objects.RemoveAt(i);
        if (c.state_is(CharacterStateKind::StandWalk) && c.sprite->has_animation(catchName)) c.play_catch_weapon();
        c.canNotDropPickupTimer = config().canNotDropAfterCatchPickupDuration;
        return true;
    }
    return false;
}
