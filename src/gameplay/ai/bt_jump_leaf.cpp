// The jump leaf: sends the AI, by a jump or on foot, to one of the level's
// AI positions (reserving it against the other AIs for a while) or to one of
// the screen's corner spawn areas.
#include "core/exceptions.h"
#include "core/fix_math.h"
#include "gameplay/ai/ai_scratch.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/level_data.h"
#include "schema/level_object.h"

#include <algorithm>
#include <string>

namespace {

using Result = BtNodeInstance::ResultEnum;
using Kind = CharacterStateKind;
using Method = BtJumpTo::MethodEnum;

const FixVec2 walkTolerance{Fix(9830), Fix(9830)};  // 0.15

// The order matters to pick: with every method but random, equal distances keep the earlier entry,
// so a left corner wins a tie against a right one.
constexpr game::SpawnLocationEnum screenCorners[] = {
    game::SpawnLocationEnum::skyLeft,  game::SpawnLocationEnum::skyLeftDown,  game::SpawnLocationEnum::skyLeftUp,
    game::SpawnLocationEnum::skyRight, game::SpawnLocationEnum::skyRightDown, game::SpawnLocationEnum::skyRightUp};

// The start animation of a jump plays while the state is still StandWalk, so the state alone can't
// tell a jump about to leave the ground from one that was never accepted.
bool in_jump_start(Character& c)
{
    return c.state_is(Kind::StandWalk) && c.sprite->AnimationName().view_or_empty() == "JumpStart";
}

// The candidate the sorting method picks; ties keep the first.
int32_t pick(const List<FixVec2>& candidates, Method method, FixVec2 own)
{
    // The list must not be empty; internal_update returns failed on an empty one before it calls
    // pick.
    if (method == Method::random) return game::Random().Next(0, candidates.Count());
    const bool largest = method == Method::farthestX || method == Method::farthestY;
    // A method named in neither of these two tests is handled as the smallest distance along y.
    const bool alongX = method == Method::clothestX || method == Method::farthestX;
    int32_t chosen = 0;
    // Starting from the worst value lets the first candidate win at once. With own.x 0 and
    // candidates at x 3, -3 and 5, farthestX picks index 2 and clothestX index 0, because -3 only
    // ties with 3.
    Fix best = largest ? Fix::MinValue : Fix::MaxValue;
    for (int32_t i = 0; i < candidates.Count(); ++i) {
        const Fix d = alongX ? math::abs(candidates[i].x - own.x) : math::abs(candidates[i].y - own.y);
        if (largest ? d > best : d < best) {
            best = d;
            chosen = i;
        }
    }
    return chosen;
}

}  // namespace

void BtJumpToInstance::internal_reset(const BtJumpTo& /*data*/)
{
    step = -1;
    targetPosition = FixVec2::minValue;
    // Without an index the update stops renewing the reservation. The timer already written in the
    // level state is left as it is.
    targetIndex = -1;
}

// The depth is read from the target at the time of the call. On foot the destination therefore
// follows the target's depth on each update, while a jump uses the depth it had at take-off.
FixVec2 BtJumpToInstance::get_target_position(const BtJumpTo& data)
{
    const ::Character* target = TargetCharacter();
    if (data.alignDepthWithTarget && target) return FixVec2(targetPosition.x, target->LevelSpacePosition().y);
    return targetPosition;
}

// Each axis is tested separately and the limits themselves pass. With minDistance (2, 0) and
// maxDistance (6, 3), a point 4 away in x and 1 in y is accepted, one 1 away in x is not.
bool BtJumpToInstance::position_is_valid(FixVec2 position, const BtJumpTo& data)
{
    const FixVec2 own = Character().LevelSpacePosition();
    const Fix dx = math::abs(position.x - own.x);
    const Fix dy = math::abs(position.y - own.y);
    if (dx < data.minDistance.x || dx > data.maxDistance.x || dy < data.minDistance.y || dy > data.maxDistance.y)
        return false;
    if (const ::Character* target = TargetCharacter()) {
        const FixVec2 theirs = target->LevelSpacePosition();
        // Only a point inside the zone on both axes is refused, so a zone of zero size refuses
        // nothing.
        if (math::abs(theirs.x - position.x) < data.forbidenZoneAroundTarget.x &&
            math::abs(theirs.y - position.y) < data.forbidenZoneAroundTarget.y)
            return false;
    }
    return true;
}

BtNodeInstance::ResultEnum BtJumpToInstance::internal_update(const BtJumpTo& data)
{
    ::Character& c = Character();
    LevelState& level = *game::get_LevelState();
    Array<AiPositionInstance_s>& reservations = level.aiPositionInstanceArray;
    // The timer is set back to its full duration on each update, the last one included. The index
    // is chosen further down, so the first write comes on the update after the choice.
    if (targetIndex >= 0 && !reservations.is_null() && targetIndex < reservations.Length())
        reservations[targetIndex].invalidTimer = data.invalidateTargetForOtherAiDuration;
    look_at_target();
    // Step -1 waits for StandWalk without a time limit, then goes straight on to the choice in the
    // same update.
    if (step == -1) {
        if (!c.state_is(Kind::StandWalk)) return Result::running;
        step = 0;
    }
    if (step == 0) {
        if (!c.state_is(Kind::StandWalk)) return Result::failed;
        List<FixVec2>& candidates = ai_scratch::jump_positions();
        List<int32_t>& indexes = ai_scratch::jump_indexes();
        // The scratch lists are shared and may hold entries from an earlier use. The two are
        // filled in step, so that an entry of indexes belongs to the candidate in the same place.
        candidates.Clear();
        indexes.Clear();
        const FixVec2 own = c.LevelSpacePosition();
        if (!data.useScreensCornersInsteadOfAiPositions) {
            const std::shared_ptr<LevelData> levelData = level.levelDataRef.get();
            if (!levelData || levelData->_aiPositionArray.Length() == 0) return Result::failed;
            const auto& positions = levelData->_aiPositionArray;
            // The shorter length keeps i valid in both arrays. Null reservations give no
            // candidates, so the leaf fails below.
            const int32_t count = reservations.is_null() ? 0 : std::min(positions.Length(), reservations.Length());
            for (int32_t i = 0; i < count; ++i) {
                const std::shared_ptr<LevelObject::AiPosition>& position = positions[i];
                // The timer does not tell who made the reservation, so a position this AI reserved
                // in an earlier run is skipped too.
                if (!position || reservations[i].invalidTimer >= 1) continue;
                // A null or empty list allows all positions. The comparison is with the position's
                // own id, not with its place i in the array.
                if (!data.validIndexArray.is_null() && data.validIndexArray.Length() > 0 &&
                    std::find(data.validIndexArray.begin(), data.validIndexArray.end(), position->id) ==
                        data.validIndexArray.end())
                    continue;
                if (!position_is_valid(position->position, data)) continue;
                candidates.Add(position->position);
                indexes.Add(i);
            }
            if (candidates.Count() == 0) return Result::failed;
            const int32_t chosen = pick(candidates, data.sortingMethod, own);
            // pick answers with a place in the candidates. If only positions 1 and 3 passed,
            // indexes is {1, 3} and a pick of 1 reserves position 3.
            targetIndex = indexes[chosen];
            targetPosition = candidates[chosen];
            if (data.minXDistanceFromScreenSide > Fix()) {
                const FixBoundingBox2d_s view = game::CamerasBounds();
                // Only the nearer screen side pushes the point inward. For a view from 0 to 20 and
                // a distance of 3, x 1 becomes 3, x 19 becomes 17 and x 8 stays.
                const Fix centre = (view.min.x + view.max.x) / Fix::from_int(2);
                targetPosition.x = targetPosition.x < centre
                                       ? math::max(targetPosition.x, view.min.x + data.minXDistanceFromScreenSide)
                                       : math::min(targetPosition.x, view.max.x - data.minXDistanceFromScreenSide);
            }
        } else {
            game::SpawnSearch search;  // the corners of one standing world
            for (const game::SpawnLocationEnum corner : screenCorners) {
                FixVec3 a;
                FixVec3 b;
                if (!search.try_get(corner, c.CollisionEllipseRadius(), a, b)) continue;
                // Level-space y is the negated z: corners at z 2 and 4 give y -3.
                const FixVec2 middle((a.x + b.x) / Fix::from_int(2), -(a.z + b.z) / Fix::from_int(2));
                if (position_is_valid(middle, data)) candidates.Add(middle);
            }
            if (candidates.Count() == 0) return Result::failed;
            // A corner has no entry in the reservations, so targetIndex stays -1 here.
            targetPosition = candidates[pick(candidates, data.sortingMethod, own)];
        }
        step = 1;
        // A walkSpeedFactor of zero or less selects the jump. The same test in step 1 must agree
        // with this one.
        if (data.walkSpeedFactor <= Fix()) {
            AiCharacterController& controller = Controller();
            const std::shared_ptr<CharacterData> definition = c.Data();
            const Fix jumpSpeed = definition ? definition->jumpVerticalSpeed : Fix();
            controller.Jump = true;
            controller.jumpLevelSpaceSpeed = c.get_speed_to_jump_to_target(
                get_target_position(data), jumpSpeed * game::Config().hitVerticalForceMultiplier,
                data.maxHorizontalSpeed);
            controller.jumpInvincible = data.invincible;
            controller.jumpFeedbackRef = data.feedbackRef;
        } else {
            walk_to(get_target_position(data), walkTolerance, data.walkSpeedFactor);
        }
        return Result::running;
    }
    if (step == 1) {
        // On foot the leaf stays in step 1 until walk_to reports arrival; steps for the jump
        // states are not used.
        if (data.walkSpeedFactor > Fix())
            return walk_to(get_target_position(data), walkTolerance, data.walkSpeedFactor) ? Result::succeeded
                                                                                          : Result::running;
        // This must come before the Jump test: during the start animation the state is still
        // StandWalk, and the next line would fail the leaf before take-off.
        if (in_jump_start(c)) return Result::running;
        if (!c.state_is(Kind::Jump)) return Result::failed;
        step = 2;
        return Result::running;
    }
    if (step == 2) {
        if (c.state_is(Kind::Jump)) return Result::running;
        // Landing in StandWalk is the only success; a jump that ends in another state has been cut
        // short.
        return c.state_is(Kind::StandWalk) ? Result::succeeded : Result::failed;
    }
    throw Exception("BtJumpTo: unknown step " + std::to_string(step));
}
