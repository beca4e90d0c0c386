// The path leaves: circling the target to a point on its far side, and
// getting past a target that stands close on a nearby depth line along a
// curved route.
#include "core/fix_math.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"

#include <cstdint>

namespace {

using Result = BtNodeInstance::ResultEnum;

const FixVec2 walkTolerance{Fix(9830), Fix(9830)};  // 0.15
// The circling works in a field space where depth counts more than x.
const FixVec2 toScreen{Fix::from_int(2), Fix(0xC000)};  // (2.0, 0.75)
// The inverse of toScreen up to rounding. A circle of radius 1 in field space becomes an ellipse
// reaching 2 in x and 0.75 in depth.
const FixVec2 toField{Fix(0x8000), Fix(87381)};         // (0.5, 4/3)
constexpr Fix centreDamping{64225};                     // 0.98
constexpr Fix radiusClosing{52429};                     // 0.8
constexpr Fix spiralStepDegrees = Fix::from_int(20);
constexpr Fix roomCastScale{0xC000};                    // 0.75
constexpr int32_t noProgressFramesBeforeGivingUp = 60;
constexpr Fix twoThirds{43691};
constexpr Fix walkToleranceInFrames = Fix::from_int(1) + Fix(0x4000);  // 1.25
constexpr int32_t coinAbove = 0x3FFFFFFF;

// True when the ellipse cast from `from` toward `to` touches the background.
bool cast_is_blocked(FixVec2 from, FixVec2 radius, FixVec2 to)
{
    return game::ellipse_cast_precise_with_sliding(from, radius, to, List<ContactPoint_s>(), false, false, nullptr,
                                                   false, false, 0, false);
}

// Where the cast from `from` toward `to` stops.
FixVec2 cast_end(FixVec2 from, FixVec2 radius, FixVec2 to)
{
    // The cast moves its start argument to the stopping point. Here that is this function's own
    // copy, so the caller's position is untouched.
    game::ellipse_cast_precise_with_sliding(from, radius, to, List<ContactPoint_s>(), false, false, nullptr, false,
                                            false, 0, false);
    return from;
}

// The AI's progress from `start` toward `end`, as the projection of `own`
// on that route over its squared length, on raw 64-bit values: in Fix the
// squared length rounds to 0 for points a few raw units apart and overflows
// beyond 181 units. False for a route of no length.
bool progress_along(FixVec2 start, FixVec2 end, FixVec2 own, Fix& t)
{
    // A difference of two raw values can need 33 bits, so its square, scaled by 65536 below, would
    // not fit in 64 bits.
    const __int128 dx = static_cast<int64_t>(end.x.raw) - start.x.raw;
    const __int128 dy = static_cast<int64_t>(end.y.raw) - start.y.raw;
    const __int128 px = static_cast<int64_t>(own.x.raw) - start.x.raw;
    const __int128 py = static_cast<int64_t>(own.y.raw) - start.y.raw;
    const __int128 lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0) return false;
    // 65536 is one in Fix. On a route of 4 units along x, an AI 1 unit in gives 0.25, raw 16384.
    // The result is not limited to 0 to 1: it is negative behind the start.
    __int128 raw = (px * dx + py * dy) * 65536 / lengthSquared;
    // A very short route with the AI far off gives a huge ratio, which would wrap in the
    // conversion to 32 bits.
    if (raw > INT32_MAX) raw = INT32_MAX;
    if (raw < INT32_MIN) raw = INT32_MIN;
    t = Fix(static_cast<int32_t>(raw));
    return true;
}

}  // namespace

// --- Circling to the target's far side ---

void BtMoveToOtherSideOfTargetInstance::internal_reset(const BtMoveToOtherSideOfTarget& /*data*/)
{
    targetOffset = FixVec2(Fix::MinValue, Fix::MinValue);
    counterClockwise = false;
    dampedTarget = FixVec2();
    originalTarget = FixVec2();
    bestDistanceXToTarget = Fix::MaxValue;
    timer = 0;
    noProgressTimer = 0;
}

// The first update picks an end point beyond the target. Each update then turns the AI's angle
// around the target by one step, draws its radius toward the wanted one and walks to that point,
// so the path is a spiral that goes round the target.
BtNodeInstance::ResultEnum BtMoveToOtherSideOfTargetInstance::internal_update(const BtMoveToOtherSideOfTarget& data)
{
    look_at_target();
    ::Character* target = TargetCharacter();
    if (!target) return Result::failed;
    ::Character& c = Character();
    const FixVec2 radius = c.CollisionEllipseRadius();
    const FixVec2 own = c.LevelSpacePosition();
    const FixVec2 tf = target->LevelSpacePosition() * toField;
    const FixVec2 mf = own * toField;
    // Never zero, so an AI at exactly the target's x still gets a far side.
    const Fix s = math::sign_not_zero(tf.x - mf.x);
    const FixVec2 centre = tf * toScreen;
    if (targetOffset.x == Fix::MinValue && targetOffset.y == Fix::MinValue) {
        // Probes one unit of depth on each side of the target. With both blocked there is no way
        // round; with one blocked the other is taken, and only two free sides are left to chance.
        const bool downBlocked = cast_is_blocked(centre, radius, centre + FixVec2(Fix(), Fix::from_int(-1)));
        const bool upBlocked = cast_is_blocked(centre, radius, centre + FixVec2(Fix(), Fix::One));
        if (downBlocked && upBlocked) return Result::failed;
        Fix side = upBlocked ? Fix::from_int(-1) : Fix::One;
        if (!downBlocked && !upBlocked)
            side = game::Random().InternalSample() > coinAbove ? Fix::One : Fix::from_int(-1);
        RandomGenerator& random = game::Random();
        const Fix r = random.get_fix(data.destinationMinRadius, data.destinationMaxRadius);
        // At least one degree, so the end point is never exactly on the target's depth line.
        const Fix alpha = math::max(random.get_fix(Fix(), data.spreadHalfAngle), Fix::One);
        // An offset in field space. With the target to the right, radius 3, 30 degrees and the
        // upper side, it is about (2.6, 1.5): beyond the target and above it.
        targetOffset = FixVec2(math::cos_degrees(alpha) * s * r, math::sin_degrees(alpha) * side * r);
        counterClockwise = s != side;
        dampedTarget = originalTarget = tf;
    }
    // Checked on each update, since the target may move up to a wall. The smaller radius leaves
    // some slack.
    if (cast_is_blocked(centre, radius * roomCastScale, centre + FixVec2(s * data.destinationMinRadius, Fix())))
        return Result::failed;
    // The centre keeps 98 percent of its lag per update, so a target that jumps by 1 moves it by
    // only 0.02 at first and the path doesn't jerk.
    dampedTarget = tf + (dampedTarget - tf) * centreDamping;
    const FixVec2 d = dampedTarget;
    const FixVec2 rel = mf - d;
    // The angle is measured from the depth axis toward x, hence the swapped arguments here and
    // sine for x below. An AI left of the target is at -90 degrees; adding 20 gives -70, which
    // leads over the upper side.
    const Fix theta = Fix::Atan2(rel.x, rel.y) + (counterClockwise ? -spiralStepDegrees : spiralStepDegrees);
    const Fix relLength = rel.get_magnitude_can_be_zero();
    // Closes 80 percent of the difference per update: from 5 toward 3 gives 3.4.
    const Fix rho = relLength + (targetOffset.get_magnitude_can_be_zero() - relLength) * radiusClosing;
    const FixVec2 p = (d + FixVec2(math::sin_degrees(theta), math::cos_degrees(theta)) * rho) * toScreen;
    // The cast starts at the target, so the point stays on the target's side of any wall between.
    const FixVec2 q = cast_end(target->LevelSpacePosition(), radius, p);
    const Fix x = (d.x + targetOffset.x) * toScreen.x;
    const Fix towardX = math::sign(x - own.x);
    // Goes on while the end point is still ahead in the direction of the offset, or while the next
    // point lies the same way as the end point. When neither holds, the AI has gone past and the
    // leaf succeeds.
    if (towardX == math::sign(q.x - own.x) || towardX == math::sign(targetOffset.x)) {
        walk_to(q, walkTolerance, data.speedFactor);
        // Arrival is judged in x alone, within half the width of the hurt box.
        if (math::abs(own.x - x) >= c.MainHurtBoxHalfWidth()) {
            if (is_blocked_by_collision(q)) return Result::failed;
            const Fix left = math::abs(x - own.x);
            // Compared with the best distance so far, not the last one, so swaying back and forth
            // doesn't count as progress. The 61st update in a row without a new best fails.
            if (left < bestDistanceXToTarget) {
                bestDistanceXToTarget = left;
                noProgressTimer = 0;
            } else if (++noProgressTimer > noProgressFramesBeforeGivingUp) {
                return Result::failed;
            }
            if (Fix::from_int(++timer) > data.maxDuration) return Result::failed;
            return Result::running;
        }
    }
    return Result::succeeded;
}

// --- Passing the target on a curve ---

void BtAvoidTargetDiagonallyInstance::internal_reset(const BtAvoidTargetDiagonally& /*data*/)
{
    targetPos = FixVec2::maxValue;
    midTarget = FixVec2();
    startPos = FixVec2();
}

// The first update only checks the situation and chooses the route; walking starts on the next
// one. The target's later moves don't change the route, but losing the target fails the leaf.
BtNodeInstance::ResultEnum BtAvoidTargetDiagonallyInstance::internal_update(const BtAvoidTargetDiagonally& data)
{
    ::Character* target = TargetCharacter();
    if (!target) return Result::failed;
    ::Character& c = Character();
    const FixVec2 own = c.LevelSpacePosition();
    if (targetPos != FixVec2::maxValue) {
        FixVec2 aim = targetPos;
        Fix t;
        // On the far route the aim slides from midTarget to targetPos with the square of the
        // progress: halfway along it has covered only a quarter, which bends the path. The near
        // route has no midTarget and is walked straight.
        if (midTarget != FixVec2::maxValue && targetPos != startPos && progress_along(startPos, targetPos, own, t))
            aim = midTarget + (targetPos - midTarget) * (t * t);
        // The tolerance is a little more than one frame of walking, so that a normal step doesn't
        // jump over the goal.
        if (walk_to(aim, c.WalkSpeedWithBuffsPhaseStance() * walkToleranceInFrames, data.speedFactor))
            return Result::succeeded;
        return is_blocked_by_collision(aim) ? Result::failed : Result::running;
    }
    const FixVec2 reference = target->LevelSpacePosition() + FixVec2(target->get_Direction() * data.targetFacingOffset, Fix());
    const Fix depthGap = math::abs(target->Z() - c.Z());
    const Fix gapX = math::abs(reference.x - own.x);
    // Refuses a target almost on the same depth line, where there is no room to curve past, and
    // one too far away in x or depth.
    if (depthGap < target->HurtBoxHalfDepth() * roomCastScale || gapX > data.minDistance.x ||
        depthGap > data.minDistance.y)
        return Result::failed;
    const Fix u = math::sign_not_zero(reference.x - own.x);
    // The near point is on the AI's side of the reference, the far point the same distance beyond
    // it.
    const FixVec2 nearPoint = reference - FixVec2(data.safeDistanceX * u, Fix());
    const FixVec2 farPoint = reference + FixVec2(data.safeDistanceX * u, Fix());
    const FixVec2 halfWay(data.safeDistanceX * u / Fix::from_int(2), Fix());
    const FixVec2 radius = c.CollisionEllipseRadius();
    const bool nearBlocked = cast_is_blocked(reference, radius, reference - halfWay);
    const bool farBlocked = cast_is_blocked(reference, radius, reference + halfWay);
    // getAround is the share of minDistance.x within which the AI passes: with 4 and 0.5, a gap
    // below 2 goes to the far side. If exactly one side is blocked, the free one is taken instead.
    bool goFar = gapX < data.minDistance.x * data.getAround;
    if (nearBlocked != farBlocked) goFar = nearBlocked;
    if (!goFar) {
        targetPos = nearPoint;
        midTarget = FixVec2::maxValue;
        return Result::running;
    }
    targetPos = farPoint;
    startPos = own;
    const FixVec2 h = (farPoint - own) / Fix::from_int(2);
    // Shifts the far point at right angles to the route, by 1.5 times its half length and back
    // toward the AI's side in depth. From (0, 0) to (4, 2), h is (2, 1) and the first aim about
    // (5.5, -1), so the AI swings wide before closing in.
    midTarget = farPoint + FixVec2(u * math::abs(h.y) / twoThirds,
                                   -math::sign_not_zero(h.y) * math::abs(h.x) / twoThirds);
    return Result::running;
}
