// The action leaves: attack, do a named move, wait, wait for an enemy or a
// phase, grab, and fetch a weapon.
#include "core/exceptions.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_math.h"
#include "core/fix_vec3.h"
#include "core/utils_log.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/character_move.h"
#include "schema/pickup_data.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using Result = BtNodeInstance::ResultEnum;
using Kind = CharacterStateKind;

// Raw fixed-point values, 65536 to the unit: 655 is about 0.01 and 6554 about 0.1, so fetching a
// weapon accepts a looser arrival than attacking or grabbing.
const FixVec2 arrivalTolerance{Fix(655), Fix(655)};
const FixVec2 pickupTolerance{Fix(6554), Fix(6554)};

// The leaves take leaving all three of these states as the end of the move they started.
bool in_move_state(const Character& c)
{
    return c.state_is(Kind::StandMove) || c.state_is(Kind::AirMove) || c.state_is(Kind::CrouchMove);
}

// A random part of a duration from data: negative or so large that the
// draw's bound would wrap counts as 0, reported once per data record and
// thread.
int32_t usable_random_part(int32_t fixedPart, int32_t randomPart, const void* record, const char* kind,
                           const String& name)
{
    // The sum is made in 64 bits so that the test itself cannot overflow, and the 1 is there
    // because callers pass an exclusive bound. With a fixed part of 10, a random part of INT32_MAX
    // - 11 is the largest accepted.
    if (randomPart >= 0 && static_cast<int64_t>(fixedPart) + randomPart + 1 <= INT32_MAX) return randomPart;
    thread_local std::vector<const void*> reported;
    if (std::find(reported.begin(), reported.end(), record) == reported.end()) {
        reported.push_back(record);
        utils::data_error(std::string(kind) + std::string(name.view_or_empty()), "random duration " + std::to_string(randomPart) + " is out of range; 0 is used");
    }
    return 0;
}

}  // namespace

// --- Attack ---

void BtAttackInstance::internal_reset(const BtAttack& /*data*/)
{
    step = 0;
    timer = 0;
    // -1 means that no move is chosen yet; the next update then picks one and draws its wait.
    selectedMoveId = -1;
    randomTimer = -1;
}

// Step 0 walks into range while the wait runs, and step 1 follows the move until it ends. The
// checks before the steps run on every update, so losing the target fails the leaf even in
// mid-move. canGrabTimer is raised by BtGrabInstance during its approach, which keeps an attack
// from starting at the same time.
BtNodeInstance::ResultEnum BtAttackInstance::internal_update(const BtAttack& /*data*/)
{
    ::Character& c = Character();
    AiCharacterController& controller = Controller();
    ::Character* target = TargetCharacter();
    const std::shared_ptr<CharacterData> definition = c.Data();
    if (!target || !definition || definition->moveArray.is_null() || definition->moveArray.Length() == 0 ||
        controller.canGrabTimer >= 1)
        return Result::failed;
    const Array<std::shared_ptr<CharacterData::Move>>& moves = definition->moveArray;
    if (step == 0) {
        // This and the other step 0 conditions are tested again on each update of the wait, so an
        // attack can still be called off until the move is launched.
        if (controller.noAttackTimer >= 1 || !target->basic_check_can_be_attacked_by_ai(c)) return Result::failed;
        if (!Is3pOr4pExceptions()) {
            // Counts teammates that are already attacking the same target. With a limit of 2, one
            // attacker lets this AI go on and two make it fail.
            int32_t attackers = 0;
            const std::shared_ptr<LevelState> level = game::get_LevelState();
            for (const std::shared_ptr<::Character>& other : level->characterList) {
                if (!other || other->teamId != c.teamId) continue;
                const auto* ai = dynamic_cast<const AiCharacterController*>(other->controller.get());
                if (ai && ai->isAttacking && ai->targetCharacterRef.uid == target->uid) ++attackers;
            }
            if (attackers >= DifficultySettings().maxEnemiesAttackingAtTheSameTime) return Result::failed;
        }
        if (!controller.lineOfSightToTarget) return Result::failed;
        // Move and wait are drawn once and kept until the reset; drawing again on each update
        // would keep changing the distance to walk to and the time to launch.
        if (selectedMoveId < 0) {
            const std::shared_ptr<CharacterData::Move> move = controller.find_possible_move();
            if (!move) return Result::failed;
            for (int32_t i = 0; i < moves.Length(); ++i)
                if (moves[i] == move) selectedMoveId = i;
            const int32_t wait = move->aiWaitBeforeAttackDuration;
            const int32_t extra = usable_random_part(wait, move->aiWaitBeforAttackRandomDuration, move.get(), "BtAttack.",
                                                     move->name);
            // The upper bound is exclusive, hence the 1: a wait of 20 with a random part of 10
            // gives 20 to 30.
            randomTimer = game::Random().Next(wait, wait + extra + 1);
        }
        // The character data is fetched anew on each update, so an index kept from an earlier one
        // is checked against the present array.
        if (selectedMoveId >= moves.Length() || !moves[selectedMoveId]) return Result::failed;
        ++timer;
        const CharacterData::Move& move = *moves[selectedMoveId];
        // The goal is recomputed on each update to follow a moving target: the x that gives the
        // move's preferred distance, on the target's own depth line.
        walk_to(FixVec2(get_x_position_for_separating_distance(move.aiDistanceToTarget), target->LevelSpacePosition().y),
                arrivalTolerance, move.aiWaitBeforeAttackSpeedFactor);
        // The timer was raised before this test, so a drawn wait of 0 or 1 launches the move on
        // the first update.
        if (timer >= randomTimer) {
            step = 1;
            timer = 0;
            // This flag is what the tally of attackers above reads in the other AIs. Here it is
            // raised just for targets of team 0.
            if (!move.aiNotConsideredAnAttack && target->teamId == 0) controller.isAttacking = true;
            controller.execute_move(move);
            controller.shuffle_moves_order();
        }
        return Result::running;
    }
    if (step == 1) {
        if (in_move_state(c)) {
            update_move(target);
            return Result::running;
        }
        // While this timer is positive, both this leaf and BtTokenDecoratorInstance refuse to
        // start. The product is fixed-point, and dividing its raw value by 65536 drops the
        // fraction: a duration of 45 with a coefficient of 0.5 gives 22.
        controller.noAttackTimer =
            Is3pOr4pExceptions()
                ? 0
                : (Fix::from_int(definition->aiNoAttackAfterAttackDuration) *
                   DifficultySettings().aiNoAttackAfterAttackDurationCoef).raw / 65536;
        return Result::succeeded;
    }
    return Result::running;
}

// --- Do move ---

void BtDoMoveInstance::internal_reset(const BtDoMove& /*data*/) { step = 0; }

// With `loop`, the move is requested again on each update and the leaf does not succeed by itself.
// Otherwise step 0 requests the move once and step 1 waits for it to end.
BtNodeInstance::ResultEnum BtDoMoveInstance::internal_update(const BtDoMove& data)
{
    ::Character& c = Character();
    if (data.loop) return do_move(data);
    if (step == 0) {
        if (c.state_is(Kind::StandMove) || c.state_is(Kind::AirMove)) {
            const std::shared_ptr<CharacterData::Move>& current = c.CurrentMoveData();
            // A move in progress is cut short only once its sprite frame has reached the limit set
            // in its data; before that the leaf fails instead of waiting.
            if (!current || c.sprite->frame < current->canBeInterruptedByAnyMoveAfterFrame) return Result::failed;
        }
        return do_move(data);
    }
    // With jumpIsConsideredMove, a move that leads into a jump is not reported as finished until
    // the jump is over too.
    if (in_move_state(c) || (data.jumpIsConsideredMove && c.state_is(Kind::Jump))) {
        update_move(TargetCharacter());
        return Result::running;
    }
    return Result::succeeded;
}

BtNodeInstance::ResultEnum BtDoMoveInstance::do_move(const BtDoMove& data)
{
    ::Character& c = Character();
    AiCharacterController& controller = Controller();
    const std::shared_ptr<CharacterData> definition = c.Data();
    const std::shared_ptr<CharacterData::Move> move = definition ? definition->get_move(data.moveName) : nullptr;
    if (!move) return Result::failed;
    ::Character* target = TargetCharacter();
    // The detector test needs a target and fails without one, whereas the aggressivity test below
    // is skipped when there is none.
    if (data.checkDetector && (!target || !controller.detector_intersect_target(controller.get_detector(*move))))
        return Result::failed;
    if (data.checkBasicAiAgressivityRules && target && !target->basic_check_can_be_attacked_by_ai(c))
        return Result::failed;
    // Returns before `step` is set, so the next update goes through all the checks again until the
    // character is in StandWalk.
    if (data.waitForStandWalk && !c.state_is(Kind::StandWalk)) return Result::running;
    step = 1;
    if (!move->aiNotConsideredAnAttack) controller.isAttacking = true;
    controller.execute_move(*move);
    return Result::running;
}

// --- Wait ---

void BtWaitInstance::internal_reset(const BtWait& /*data*/) { timer = -1; }

BtNodeInstance::ResultEnum BtWaitInstance::internal_update(const BtWait& data)
{
    ::Character& c = Character();
    // -1 stands for a duration not drawn yet, so the draw happens on the first update after a
    // reset. The difficulty multiplier is applied to the whole sum and rounded up: 25 with a
    // multiplier of 1.5 gives 38.
    if (timer == -1) {
        const int32_t extra = usable_random_part(data.duration, data.durationAddedRandom, &data, "BtWait.", data.name);
        timer = data.duration + game::Random().Next(0, extra + 1);
        timer = math::ceiling_to_int(Fix::from_int(timer) * DifficultySettings().waitDurationMultiplier);
    }
    --timer;
    look_at_target();
    // When either of these returns true, the update ends here and the separation from other
    // characters below is skipped.
    if (avoid_target_from_depth() || avoid_being_outside_of_the_arena()) return Result::running;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    const FixVec2 own = c.LevelSpacePosition();
    // The boxes lie on the ground plane, hurt box half width by half depth. The AI steps away from
    // the first character in the list whose box overlaps its own.
    const FixBoundingBox2d_s ownBox = FixBoundingBox2d_s::new_expand_around(own, c.MainHurtBoxHalfWidth(), c.HurtBoxHalfDepth());
    for (const std::shared_ptr<::Character>& other : level->characterList) {
        if (!other || other.get() == &c) continue;
        const FixVec2 theirs = other->LevelSpacePosition();
        const FixBoundingBox2d_s otherBox =
            FixBoundingBox2d_s::new_expand_around(theirs, other->MainHurtBoxHalfWidth(), other->HurtBoxHalfDepth());
        if (!ownBox.intersects(otherBox)) continue;
        // A character with a playerId that moved since the previous position is ignored, unless it
        // is in AirHit or OnGround; the AI gives way to one that stands still or is knocked down.
        if (other->playerId != -1 && !other->state_is(Kind::AirHit) && !other->state_is(Kind::OnGround) &&
            other->Position() != other->previousPosition)
            continue;
        // Two equal positions would give a zero direction and no way out of the overlap, so a
        // fixed direction along the depth axis is used then.
        walk(own == theirs ? FixVec2(Fix(), Fix::One) : own - theirs, Fix::One);
        break;
    }
    if (c.toxicSlowdownAmount != Fix()) return Result::failed;
    return timer == 0 ? Result::succeeded : Result::running;
}

// --- Wait for ---

void BtWaitForInstance::internal_reset(const BtWaitFor& /*data*/) {}

// Stays running until the exit condition holds and does not return failed, so a parent that needs
// a time limit has to bring its own.
BtNodeInstance::ResultEnum BtWaitForInstance::internal_update(const BtWaitFor& data)
{
    ::Character& c = Character();
    AiCharacterController& controller = Controller();
    const std::shared_ptr<CharacterData> definition = c.Data();
    // The move is requested on each update, before the condition is tested, so also on the one
    // that succeeds. A name without a move leaves a plain wait.
    if (const std::shared_ptr<CharacterData::Move> move = definition ? definition->get_move(data.moveName) : nullptr)
        controller.execute_move(*move);
    if (data.exitCondition == BtWaitFor::ConditionEnum::enemyInRange) {
        // The range is a rectangle with its limits included: X and Z are tested separately, and
        // with a distanceX of 3 an enemy exactly 3 away counts.
        for (const std::shared_ptr<::Character>& other : game::get_LevelState()->characterList)
            if (other && other->teamId != c.teamId && math::abs(other->X() - c.X()) <= data.distanceX &&
                math::abs(other->Z() - c.Z()) <= data.distanceZ)
                return Result::succeeded;
    } else if (data.exitCondition == BtWaitFor::ConditionEnum::phaseEquals && controller.phase == data.phase) {
        return Result::succeeded;
    }
    return Result::running;
}

// --- Grab ---

void BtGrabInstance::internal_reset(const BtGrab& /*data*/)
{
    step = 0;
    timer = 0;
}

// This leaf does not start the grab move itself. It walks into the target with canGrabTimer raised
// and watches for a current move whose start condition is one of the grab ones, then follows that
// move to its end.
BtNodeInstance::ResultEnum BtGrabInstance::internal_update(const BtGrab& data)
{
    ::Character& c = Character();
    ::Character* target = TargetCharacter();
    if (!target) return Result::failed;
    if (step != 0) return in_move_state(c) ? Result::running : Result::succeeded;
    // Tested before the checks below, so a grab that has begun is not failed by the target's state
    // or by the time limit.
    if (const std::shared_ptr<CharacterData::Move>& current = c.CurrentMoveData();
        current && (current->startCondition == MoveConditionEnum::grabFront ||
                    current->startCondition == MoveConditionEnum::grabBack ||
                    current->startCondition == MoveConditionEnum::grabFrontOrBack)) {
        step = 1;
        return Result::running;
    }
    if (target->state_is(Kind::AirHit) || target->state_is(Kind::OnGround)) return Result::failed;
    // A target that cannot be taken and that the AI already stands on:
    // walking into it further cannot start a grab.
    if (!target->can_be_grabbed(false) &&
        c.get_main_ground_hurt_box(c.LevelSpacePosition())
            .intersects(target->get_main_ground_hurt_box(target->LevelSpacePosition())))
        return Result::failed;
    // A duration of 60 leaves 60 updates of approach; the 61st fails.
    if (++timer > data.duration) return Result::failed;
    // Raised again on each update of the approach, not once at its start. BtAttackInstance fails
    // as long as the value is at least 1.
    Controller().canGrabTimer = 2;
    look_at_target();
    walk_to(target->LevelSpacePosition(), arrivalTolerance, data.speedFactor * SmallMoveSpeedMultiplier());
    return Result::running;
}

// --- Go pick up a weapon ---

void BtGoPickupWeaponInstance::internal_reset(const BtGoPickupWeapon& data)
{
    // One allowance for the whole attempt: it is not renewed when another weapon becomes the
    // nearest.
    timer = data.timeForGivingUp;
    step = 0;
}

// Step 0 looks for a weapon and walks to it, step 1 expects the pickup animation to have begun,
// and step 2 lasts until it ends. The search is repeated on each update of step 0, so the goal can
// change on the way.
BtNodeInstance::ResultEnum BtGoPickupWeaponInstance::internal_update(const BtGoPickupWeapon& /*data*/)
{
    ::Character& c = Character();
    const std::shared_ptr<CharacterData> definition = c.Data();
    if (!definition || definition->aiPickupWeaponArray.is_null() || definition->aiPickupWeaponArray.Length() == 0 ||
        c.heldPickup)
        return Result::failed;
    if (step == 0) {
        const std::shared_ptr<LevelState> level = game::get_LevelState();
        const FixVec2 own = c.LevelSpacePosition();
        PickupInstance* best = nullptr;
        Fix bestDistance = Fix::MaxValue;
        for (const std::shared_ptr<PickupInstance>& pickup : level->pickupList) {
            if (!pickup) continue;
            bool allowed = false;
            for (const AssetRef_s<PickupData>& weapon : definition->aiPickupWeaponArray)
                if (weapon.Path() == pickup->pickupDataRef.Path()) allowed = true;
            if (!allowed || pickup->position.x < level->leftWallX || pickup->position.x > game::RightWallX()) continue;
            const std::shared_ptr<PickupData> data = pickup->pickupDataRef.get();
            // Ground coordinates take the negated z as their y: a pickup at z = -2 lies at y = 2.
            // The same conversion gives the walking goal below.
            const FixVec2 ground(pickup->position.x, -pickup->position.z);
            const FixVec2 size = data ? data->groundSize : FixVec2();
            if (FixBoundingBox2d_s::new_expand_around(ground, size).is_point_inside(own)) {
                // Standing on an allowed weapon settles the search at once, whatever nearer one
                // the list may hold further on. The flag asks the controller for the pickup, and
                // the next update checks that it took effect.
                Controller().pickup = true;
                step = 1;
                return Result::running;
            }
            const Fix distance = c.Position().get_distance(pickup->position);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = pickup.get();
            }
        }
        if (best) {
            const FixVec2 goal(best->position.x, -best->position.z);
            // The allowance goes down only on updates that found a weapon to walk to:
            // timeForGivingUp = 2 permits two updates of walking and the third fails. A path
            // blocked by collision fails straight away.
            if (--timer >= 0 && !is_blocked_by_collision(goal)) {
                walk_to(goal, pickupTolerance);
                return Result::running;
            }
        }
        return Result::failed;
    }
    const bool picking = c.sprite->AnimationName().view_or_empty() == "Pickup";
    if (step == 1) {
        // The animation has exactly one update to begin; if it has not, the request is taken as
        // refused.
        if (!picking) return Result::failed;
        step = 2;
        return Result::running;
    }
    if (step == 2) return picking ? Result::running : Result::succeeded;
    // The code above sets 0, 1 and 2 only, so another value means a broken state and not a case to
    // wait out.
    throw Exception("BtGoPickupWeapon: unknown step " + std::to_string(step));
}
