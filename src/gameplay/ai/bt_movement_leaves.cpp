// The movement leaves that place the AI around its target between attacks:
// small moves, walking to attack distance, keeping a distance band, leaving
// the target's line, coming back into view and stepping off an ally.
#include "core/fix_bounding_box2d.h"
#include "core/fix_math.h"
#include "gameplay/ai/ai_scratch.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/character_move.h"

namespace {

using Result = BtNodeInstance::ResultEnum;

// This is the integer half of 0x7FFFFFFF, so a sample spread evenly over the non-negative int32
// values lands above it about half the time.
constexpr int32_t coinAbove = 0x3FFFFFFF;
// The count is compared with a strict greater-than, so the bounce comes on the fourth frame of
// contact.
constexpr int32_t wallFramesBeforeBounce = 3;
constexpr int32_t cameraGiveUpFrames = 181;
constexpr Fix exceptionsMinAdditionalSpeed{0x8000};  // 0.5
constexpr Fix maxBoostedSpeed = Fix::from_int(1) + Fix(0x8000);  // 1.5
constexpr Fix axisBias = Fix::from_int(5);
// About 0.05 on each axis.
const FixVec2 cameraTolerance{Fix(3277), Fix(3277)};

bool coin() { return game::Random().InternalSample() > coinAbove; }

FixBoundingBox2d_s ground_box(const Character& c)
{
    return c.get_main_ground_hurt_box(c.LevelSpacePosition());
}

// The margin is added on both sides of each axis, so growing by (1, 0.5) makes the box 2 wider and
// 1 deeper.
FixBoundingBox2d_s grown(const FixBoundingBox2d_s& box, FixVec2 by) { return {box.min - by, box.max + by}; }

}  // namespace

// --- Small move ---

void BtSmallMoveInstance::internal_reset(const BtSmallMove& /*data*/) { timer = 0; }

// The direction is chosen while timer is 0 and then held, so later updates only walk, count and
// check for an early end or a bounce.
BtNodeInstance::ResultEnum BtSmallMoveInstance::internal_update(const BtSmallMove& data)
{
    look_at_target();
    ::Character* target = TargetCharacter();
    if (!target) return Result::failed;
    ::Character& c = Character();
    AiCharacterController& controller = Controller();
    // The larger value is kept so that a longer pause already running is not cut down to 2.
    if (!data.canAttack) controller.noAttackTimer = std::max(controller.noAttackTimer, 2);
    // An update taken over by either of these does not advance timer, so it does not count toward
    // the duration. On a fresh run it also puts off the choice of direction.
    if (avoid_target_from_depth() || avoid_being_outside_of_the_arena()) return Result::running;
    using Dir = BtSmallMove::MoveDirEnum;
    if (timer == 0) {
        const Fix towardX = math::sign(target->X() - c.X());
        switch (data.direction) {
        case Dir::random: choose_random_destination(data); break;
        case Dir::left: direction = FixVec2(Fix::from_int(-1), Fix()); break;
        case Dir::right: direction = FixVec2(Fix::One, Fix()); break;
        case Dir::down: direction = FixVec2(Fix(), Fix::from_int(-1)); break;
        case Dir::up: direction = FixVec2(Fix(), Fix::One); break;
        case Dir::towardTarget: direction = FixVec2(towardX, Fix()); break;
        case Dir::awayFromTarget: direction = FixVec2(-towardX, Fix()); break;
        case Dir::towardTargetLine:
            // Z and level-space y run in opposite directions: a target with the larger Z is
            // reached by going down in y.
            direction = target->Z() > c.Z() ? FixVec2(Fix(), Fix::from_int(-1)) : FixVec2(Fix(), Fix::One);
            break;
        case Dir::randomAwayFromTargetLine: {
            // is_direction_valid reads the direction member, so each candidate has to be stored
            // there before it is tested. The value left by the second test is replaced below.
            direction = FixVec2(Fix(), Fix::One);
            const bool upValid = is_direction_valid(data);
            direction = FixVec2(Fix(), Fix::from_int(-1));
            const bool downValid = is_direction_valid(data);
            if (!upValid && !downValid) return Result::failed;
            // The coin is thrown only when both ways are free. Otherwise upValid alone decides,
            // false meaning that only down is free.
            const bool up = upValid && downValid ? coin() : upValid;
            direction = FixVec2(Fix(), up ? Fix::One : Fix::from_int(-1));
            break;
        }
        }
    }
    walk(direction, data.speedFactor * SmallMoveSpeedMultiplier());
    // The walk comes before the count, so a duration of 30 succeeds on the 30th walking update,
    // and a duration of 0 still walks once.
    if (++timer >= data.duration) return Result::succeeded;
    if (data.direction == Dir::towardTargetLine &&
        math::abs(target->Z() - c.Z()) < game::Config().defaultHitBoxHalfDepth / Fix::from_int(2))
        return Result::succeeded;
    // Only the random move bounces; the other directions keep pushing against the wall until the
    // duration ends.
    if (data.direction == Dir::random && !c.lastFrameBackgroundCollisionNormal.IsZero()) {
        if (++collisionFrames > wallFramesBeforeBounce) {
            collisionFrames = 0;
            const FixVec2 n = c.lastFrameBackgroundCollisionNormal;
            // Mirrors the direction at the wall: the part along the normal is reversed and the
            // rest is kept. Direction (0.7, 0.7) against normal (-1, 0) has a dot product of -0.7
            // and becomes (-0.7, 0.7).
            direction = direction - n * (Fix::from_int(2) * direction.dot(n));
        }
    }
    return Result::running;
}

// Sorts eight directions into a preferred and a fallback list by the x distance to the target,
// then takes the first valid one in random order. With limits 2 and 5, a distance of 6 prefers the
// three forward directions, 1 prefers the three backward ones, and 3 puts all eight in the
// fallback list with equal chances.
void BtSmallMoveInstance::choose_random_destination(const BtSmallMove& data)
{
    ::Character& c = Character();
    ::Character* target = TargetCharacter();
    // Forward means along the character's facing, not along a new comparison of positions, so it
    // relies on the look_at_target call that opens the update.
    const Fix f = c.get_Direction();
    const Fix cs = Fix::cos45;
    const Fix sn = Fix::sin45;
    const Fix d = target ? math::abs(target->X() - c.X()) : Fix();
    List<FixVec2>& first = ai_scratch::priority_directions();
    List<FixVec2>& second = ai_scratch::directions();
    first.Clear();
    second.Clear();
    const auto forward = [&](List<FixVec2>& list) {
        list.Add(FixVec2(f, Fix()));
        list.Add(FixVec2(f * cs, sn));
        list.Add(FixVec2(f * cs, -sn));
    };
    const auto backward = [&](List<FixVec2>& list) {
        list.Add(FixVec2(-f, Fix()));
        list.Add(FixVec2(-f * cs, sn));
        list.Add(FixVec2(-f * cs, -sn));
    };
    if (d > data.maxDistanceFromTarget) {
        forward(first);
        backward(second);
    } else if (d < data.minDistanceFromTarget) {
        backward(first);
        forward(second);
    } else {
        second.Add(FixVec2(Fix::One, Fix()));
        second.Add(FixVec2(Fix::from_int(-1), Fix()));
        second.Add(FixVec2(cs, sn));
        second.Add(FixVec2(cs, -sn));
        second.Add(FixVec2(-cs, sn));
        second.Add(FixVec2(-cs, -sn));
    }
    // Pure depth moves change nothing in the x distance, so they are never preferred.
    second.Add(FixVec2(Fix(), Fix::One));
    second.Add(FixVec2(Fix(), Fix::from_int(-1)));
    // Inside the distance band the first list is empty and try_directions returns false at once,
    // which leads on to the second.
    if (try_directions(data, first) || try_directions(data, second)) return;
    // This last resort is not tested, so the character may walk into a wall; the bounce in
    // internal_update then turns it.
    direction = game::Random().get_fix_direction();
}

// Draws without putting back until a direction passes, and leaves that one in the direction
// member. On false the list is empty and the member holds the last refused direction.
bool BtSmallMoveInstance::try_directions(const BtSmallMove& data, List<FixVec2>& list)
{
    while (list.Count() > 0) {
        const int32_t i = game::Random().Next(0, list.Count());
        direction = list[i];
        // Removing the entry before the test keeps it from being drawn twice and guarantees that
        // the loop ends.
        list.RemoveAt(i);
        if (is_direction_valid(data)) return true;
    }
    return false;
}

// Tests the whole planned move, not just the next frame, first against the target's body and then
// against the background.
bool BtSmallMoveInstance::is_direction_valid(const BtSmallMove& data)
{
    ::Character& c = Character();
    // Speed per frame times the duration in frames: 0.1 per frame for 30 frames at factor 0.5 is a
    // move of 1.5.
    const FixVec2 disp = ::Character::get_walk_speed_from_direction(direction, c.WalkSpeedWithBuffsPhaseStance()) *
                         (Fix::from_int(data.duration) * data.speedFactor);
    // A move of no length has no direction to normalize and would get the character nowhere.
    if (disp.IsZero()) return false;
    const FixVec2 own = c.LevelSpacePosition();
    const FixVec2 n = disp.get_normalized();
    if (::Character* target = TargetCharacter()) {
        const FixVec2 theirs = target->LevelSpacePosition();
        // The signed distance along the path at which the character passes nearest to the target;
        // negative when the target lies behind.
        const Fix p = (theirs - own).dot(n);
        const FixVec2 r = c.CollisionEllipseRadius() + target->CollisionEllipseRadius();
        const Fix a = r.x * math::abs(n.x);
        const Fix b = r.y * math::abs(n.y);
        // a + b is the reach of the combined radii along the path. Moving 2 along x with combined
        // radii (1, 0.5), p must lie between -1 and 3 for the target to matter. A target 2.5 ahead
        // and 0.3 aside is then within both radii at the closest point, so the direction is
        // refused.
        if (-(a + b) < p && p < a + b + disp.get_magnitude()) {
            const FixVec2 closest = own + n * p;
            if (math::abs(closest.x - theirs.x) < r.x && math::abs(closest.y - theirs.y) < r.y) return false;
        }
    }
    FixVec2 end = own;
    // The cast returns true on contact, hence the negation. It takes its start by reference, which
    // is why own is copied into end.
    return !game::ellipse_cast_precise_with_sliding(end, c.CollisionEllipseRadius(), own + disp, List<ContactPoint_s>(),
                                                    false, false, nullptr, false, false, 0, false);
}

// --- Move toward the target ---

void BtMoveTowardTargetInstance::internal_reset(const BtMoveTowardTarget& data) { timer = data.maxDuration; }

// The destination is worked out again on each update from the target's position and the currently
// selected move, so both may change during the walk.
BtNodeInstance::ResultEnum BtMoveTowardTargetInstance::internal_update(const BtMoveTowardTarget& data)
{
    look_at_target();
    ::Character* target = TargetCharacter();
    if (!target || !Controller().lineOfSightToTarget) return Result::failed;
    // A maxDuration of 60 ends the leaf on the 60th update. Zero or less is already below zero
    // after the first decrement, so it sets no practical limit.
    if (--timer == 0) return data.successAtTimerEnd ? Result::succeeded : Result::failed;
    if (target->untargettableTimer >= 1) return Result::failed;
    Fix dist;
    Fix speed = data.speedFactor;
    // With no usable move the distance stays zero and the speed is the leaf's own factor.
    if (const CharacterData::Move* move = get_selected_move()) {
        dist = move->aiDistanceToTarget;
        speed = data.speedFactor * move->aiMoveTowardTargetSpeedFactor;
    }
    // Zero is a real override, asking for contact; only a negative value leaves the move's
    // distance in force. The move's speed factor applies either way.
    if (data.overrideDistanceToTarget >= Fix()) dist = data.overrideDistanceToTarget;
    const FixVec2 destination(get_x_position_for_separating_distance(dist), target->LevelSpacePosition().y);
    if (is_blocked_by_collision(destination)) return Result::failed;
    Fix additional = DifficultySettings().moveTowardTargetAdditionalSpeed;
    if (Is3pOr4pExceptions()) additional = math::max(additional, exceptionsMinAdditionalSpeed);
    // The cap limits the boost, not the base speed. With 0.8 added, a speed of 1 rises to 1.5
    // instead of 1.8, while a speed of 1.7 stays 1.7 because of the outer max.
    speed = math::max(speed, math::min(speed + additional, maxBoostedSpeed));
    const ::Character& c = Character();
    // True when the AI is closer than it wants to be and has to back off. With the target at x 10
    // and the destination at 8, an AI at 9 is nearer and one at 5 is not. The result decides which
    // of walk_to's last two arguments gets the factor of 5.
    const bool nearerInX = math::abs(c.X() - target->X()) < math::abs(destination.x - target->X());
    const bool arrived = walk_to(destination, data.tolerance, speed, nearerInX ? axisBias : Fix::One,
                                 nearerInX ? Fix::One : axisBias);
    // With continueWhenOnTarget the leaf keeps following after arrival, until the timer or one of
    // the failures above ends it.
    return arrived && !data.continueWhenOnTarget ? Result::succeeded : Result::running;
}

// --- Keep a distance from the target ---

void BtKeepDistanceFromTargetInstance::internal_reset(const BtKeepDistanceFromTarget& /*data*/)
{
    // MinValue in x marks a destination not chosen yet; the update tests only that component.
    chosenPos = FixVec2(Fix::MinValue, Fix::MinValue);
    chosenSpeedCoef = Fix::One;
}

BtNodeInstance::ResultEnum BtKeepDistanceFromTargetInstance::internal_update(const BtKeepDistanceFromTarget& data)
{
    look_at_target();
    ::Character* target = TargetCharacter();
    if (!target) return Result::failed;
    ::Character& c = Character();
    if (chosenPos.x == Fix::MinValue) {
        const Fix gap = c.get_separating_distance(*target);
        // Succeeds without a step when the gap is already strictly inside the band. For a band
        // from 2 to 4, a gap of 3 ends here and a gap of 5 draws a new distance between 2 and 4.
        if (data.minDistance < gap && gap < data.maxDistance) return Result::succeeded;
        RandomGenerator& random = game::Random();
        chosenPos.x = get_x_position_for_separating_distance(random.get_fix(data.minDistance, data.maxDistance));
        // The depth is varied around the AI's own line, not the target's. The point is then fixed
        // and does not follow a target that moves.
        chosenPos.y = random.get_fix_around(c.LevelSpacePosition().y, data.randomY);
        chosenSpeedCoef = random.get_fix(data.minSpeedCoef, data.maxSpeedCoef);
    }
    if (walk_to(chosenPos, data.tolerance, chosenSpeedCoef)) return Result::succeeded;
    return c.lastFrameBackgroundCollisionNormal.IsZero() ? Result::running : Result::failed;
}

// --- Leave the target's line ---

void BtMoveAwayFromTargetLineInstance::internal_reset(const BtMoveAwayFromTargetLine& /*data*/)
{
    // Zero marks a direction not chosen yet.
    chosenDirection = Fix();
}

BtNodeInstance::ResultEnum BtMoveAwayFromTargetLineInstance::internal_update(const BtMoveAwayFromTargetLine& data)
{
    look_at_target();
    ::Character* target = TargetCharacter();
    if (!target) return Result::failed;
    ::Character& c = Character();
    if (math::abs(target->Z() - c.Z()) - c.HurtBoxHalfDepth() - target->HurtBoxHalfDepth() > data.targetDistance)
        return Result::succeeded;
    // The side is thrown once per run and ignores where the target stands, so the way out may
    // first cross the target's line.
    if (chosenDirection == Fix()) chosenDirection = coin() ? Fix::One : Fix::from_int(-1);
    walk(FixVec2(Fix(), chosenDirection), Fix::One);
    return c.lastFrameBackgroundCollisionNormal.IsZero() ? Result::running : Result::failed;
}

// --- Come back into view ---

void BtMoveInsideCameraInstance::internal_reset(const BtMoveInsideCamera& /*data*/)
{
    timer = 0;
    destination = FixVec2::maxValue;
}

BtNodeInstance::ResultEnum BtMoveInsideCameraInstance::internal_update(const BtMoveInsideCamera& data)
{
    look_at_target();
    ::Character& c = Character();
    const FixBoundingBox2d_s view = game::CamerasBounds();
    // The destination is taken from the view of the first update and kept, even if the camera
    // moves on meanwhile.
    if (destination == FixVec2::maxValue) {
        const FixVec2 own = c.LevelSpacePosition();
        // Only the first matching side is corrected, x before depth. A character out on the left
        // and above walks only in x; with the left edge at 0 and distanceX 1 it heads for x 1.
        if (own.x < view.min.x) destination = FixVec2(view.min.x + data.distanceX, own.y);
        else if (own.x > view.max.x) destination = FixVec2(view.max.x - data.distanceX, own.y);
        else if (own.y > view.max.y) destination = FixVec2(own.x, view.max.y - data.distanceZTop);
        else if (own.y < view.min.y) destination = FixVec2(own.x, view.min.y + data.distanceZBottom);
        else return Result::failed;
    }
    if (is_blocked_by_collision(destination)) return Result::failed;
    if (walk_to(destination, cameraTolerance)) return Result::succeeded;
    // Counts the updates that end without arrival, so a camera that keeps moving or a path that
    // never closes can't hold the leaf forever.
    if (++timer >= cameraGiveUpFrames) return Result::failed;
    if (!data.canAttack) Controller().noAttackTimer = std::max(Controller().noAttackTimer, 2);
    return Result::running;
}

// --- Step off an ally ---

void BtAvoidAlliesInstance::internal_reset(const BtAvoidAllies& /*data*/) { targetUid = 0; }

// Runs in two phases: with no ally held it searches for one and remembers the uid, and from the
// next update on it walks away until the boxes part.
BtNodeInstance::ResultEnum BtAvoidAlliesInstance::internal_update(const BtAvoidAllies& data)
{
    look_at_target();
    ::Character& c = Character();
    // The ally is looked up by uid on each update. If it is gone, the cast gives null and a new
    // search starts in the same update.
    const std::shared_ptr<::Character> ally = std::dynamic_pointer_cast<::Character>(game::get_physical_object_from_uid(targetUid));
    if (!ally) {
        targetUid = 0;
        const FixBoundingBox2d_s own = grown(ground_box(c), data.additionalDetectionDistance);
        for (const std::shared_ptr<::Character>& other : game::get_LevelState()->characterList) {
            if (!other || other.get() == &c || other->teamId != c.teamId) continue;
            // Takes the first overlap in list order, which need not be the nearest ally.
            if (own.intersects(ground_box(*other))) {
                targetUid = other->uid;
                return Result::running;
            }
        }
        return Result::failed;
    }
    // The search and the exit grow the box by different distances. An ally caught by the first but
    // outside the second ends the leaf as succeeded without a step.
    if (!grown(ground_box(c), data.targetDistance).intersects(ground_box(*ally))) {
        targetUid = 0;
        return Result::succeeded;
    }
    walk(c.LevelSpacePosition() - ally->LevelSpacePosition(), Fix::One);
    return Result::running;
}

// --- Checks on the other characters ---

void BtCheckAlliesOnTheOtherSideOfTargetInstance::internal_reset(const BtCheckAlliesOnTheOtherSideOfTarget& /*data*/) {}

BtNodeInstance::ResultEnum
BtCheckAlliesOnTheOtherSideOfTargetInstance::internal_update(const BtCheckAlliesOnTheOtherSideOfTarget& data)
{
    ::Character* target = TargetCharacter();
    if (!target) return Result::failed;
    ::Character& c = Character();
    const Fix side = math::sign(target->X() - c.X());
    int32_t sum = 0;
    for (const std::shared_ptr<::Character>& other : game::get_LevelState()->characterList) {
        if (!other || other.get() == &c || other->teamId != c.teamId || other->life <= Fix()) continue;
        // Living allies on the AI's own side of the target count +1, the others -1. With the
        // target at 10, the AI at 5 and allies at 3, 8 and 12, the sum is 1.
        sum += math::sign(target->X() - other->X()) == side ? 1 : -1;
    }
    return utils::compare(sum, data.reference, data.comparison, false) ? Result::succeeded : Result::failed;
}

void BtCheckForOtherCharactersDistanceInstance::internal_reset(const BtCheckForOtherCharactersDistance& /*data*/) {}

BtNodeInstance::ResultEnum
BtCheckForOtherCharactersDistanceInstance::internal_update(const BtCheckForOtherCharactersDistance& data)
{
    const ::Character& c = Character();
    for (const std::shared_ptr<::Character>& other : game::get_LevelState()->characterList)
        if (other && other->teamId != c.teamId && math::abs(other->X() - c.X()) <= data.distanceX)
            return Result::succeeded;
    // There is no failure: the leaf waits until an opponent comes within distanceX. Depth is not
    // looked at, and the limit itself counts as near.
    return Result::running;
}
