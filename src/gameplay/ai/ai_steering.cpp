// The steering operations of the behaviour-tree nodes: they turn goals into
// the walking intents a game pad would give (facing, stick direction, walk
// factor) and tell when a walk is blocked by the background.
#include "core/fix_bounding_box2d.h"
#include "core/fix_math.h"
#include "gameplay/characters/bt_node_instance.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"

namespace {

constexpr Fix turnDistance{0x5555};     // 1/3: closer than this in x, the AI keeps its facing
constexpr Fix arrivalFloor{1311};       // 0.02: the smallest arrival tolerance
constexpr Fix facingWall{0xe666};       // 0.9: a wall this square against the walk blocks it
// 0.1 in x and 0.05 in depth: how near update_move must bring the character.
const FixVec2 moveTolerance{Fix(6554), Fix(3277)};
constexpr int32_t blockedFramesBeforeAnswer = 3;
constexpr int32_t avoidDepthFrames = 20;

FixVec2 ground_point(const Character& c) { return c.LevelSpacePosition(); }

}  // namespace

// The answer tells whether there is a target, not whether the facing changed. Within a third of a
// unit the facing is kept, so the AI does not flip back and forth when standing on its target.
bool BtNodeInstance::look_at_target()
{
    ::Character* target = TargetCharacter();
    if (!target) return false;
    const Fix dx = target->X() - Character().X();
    if (math::abs(dx) > turnDistance) Controller().direction = math::sign_not_zero(dx);
    return true;
}

// Only the heading is taken from direction; its length is lost and factor alone sets the pace. A
// zero direction leaves the earlier intents standing.
void BtNodeInstance::walk(FixVec2 direction, Fix factor)
{
    if (direction.IsZero()) return;
    AiCharacterController& controller = Controller();
    controller.analogStickDirection = direction.get_normalized();
    controller.WalkFactor = factor;
}

// Returns true on arrival, without touching the walking intents; otherwise it sets them for this
// frame and must be called again.
bool BtNodeInstance::walk_to(FixVec2 destination, FixVec2 tolerance, Fix speedFactor, Fix xFactor, Fix yFactor)
{
    ::Character& c = Character();
    const FixVec2 delta = destination - ground_point(c);
    if (math::abs(delta.x) <= math::max(tolerance.x, arrivalFloor) &&
        math::abs(delta.y) <= math::max(tolerance.y, arrivalFloor))
        return true;
    // Not zero here: at least one part of delta exceeds the 0.02 floor, so the division below is
    // sound.
    const Fix dist = delta.get_magnitude();
    const std::shared_ptr<CharacterData::Move>& move = c.CurrentMoveData();
    const FixVec2 speed = move ? move->controlSpeed : c.WalkSpeedWithBuffsPhaseStance();
    FixVec2 dir = delta / dist;
    const Fix step = math::abs(::Character::get_walk_speed_from_direction(dir, speed).get_magnitude_can_be_zero()) *
                     speedFactor;
    // Shortens the last step so as not to overshoot: with 0.5 to go and a step of 2, k is 0.25.
    const Fix k = step > dist ? dist / step : Fix::One;
    // Since walk normalises, these factors tilt the heading rather than slow the walk; two zeros
    // mean no new walk.
    dir = FixVec2(dir.x * xFactor, dir.y * yFactor);
    walk(dir, k * speedFactor);
    return false;
}

// The distance is a gap between hurt boxes, on the side where the AI already stands. With the
// target at 10, the AI at 4, a distance of 2 and half widths of 0.5, the answer is 10 - 3 = 7. At
// equal x the right side is taken.
Fix BtNodeInstance::get_x_position_for_separating_distance(Fix distance)
{
    ::Character& c = Character();
    ::Character* target = TargetCharacter();
    if (!target) return c.X();
    const Fix side = target->X() - c.X() <= Fix() ? Fix::One : Fix::from_int(-1);
    return target->X() + side * (distance + target->MainHurtBoxHalfWidth() + c.MainHurtBoxHalfWidth());
}

// Answers true on the fourth blocked call in a row and then counts anew; one unblocked call clears
// the count, so a brief touch of a wall is ignored.
bool BtNodeInstance::is_blocked_by_collision(FixVec2 destination)
{
    const ::Character& c = Character();
    const FixVec2 normal = c.lastFrameBackgroundCollisionNormal;
    const FixVec2 own = ground_point(c);
    if (normal.IsZero() || own == destination) {
        collidingFrames = 0;
        return false;
    }
    const FixVec2 back = (own - destination).get_normalized();
    // back points from the destination to the character, so a large dot product means a wall
    // facing the walk. Touching a wall without having moved since the last frame counts as well.
    const bool blocked = normal.dot(back) > facingWall || c.Position() == c.previousPosition;
    if (!blocked) {
        collidingFrames = 0;
        return false;
    }
    if (++collidingFrames > blockedFramesBeforeAnswer) {
        collidingFrames = 0;
        return true;
    }
    return false;
}

bool BtNodeInstance::avoid_target_from_depth()
{
    ::Character& c = Character();
    const std::shared_ptr<CharacterData>& data = c.Data();
    ::Character* target = TargetCharacter();
    if (!data || !data->aiAvoidTargetFromDepth || !target) return false;
    const CharacterData::AiAvoidTargetFromDepth& avoid = *data->aiAvoidTargetFromDepth;
    const FixVec2 m = ground_point(c);
    const FixVec2 t = ground_point(*target);
    const Fix f = target->get_Direction();
    // The zone is laid out from the AI along the target's facing and mirrored in depth, so a
    // target in front or behind in depth is noticed alike.
    const FixVec2 nearCorner(m.x + f * avoid.detectionMin.x, m.y + avoid.detectionMin.y);
    const FixVec2 farCorner(m.x + f * avoid.detectionMax.x, m.y + avoid.detectionMax.y);
    const FixVec2 nearMirror(nearCorner.x, m.y - avoid.detectionMin.y);
    const FixVec2 farMirror(farCorner.x, m.y - avoid.detectionMax.y);
    if (FixBoundingBox2d_s::new_from_points(nearCorner, farCorner).is_point_inside(t) ||
        FixBoundingBox2d_s::new_from_points(nearMirror, farMirror).is_point_inside(t))
        c.moveAwayFromDepthTimer = avoidDepthFrames;
    // The timer keeps the AI moving away for a while after the target has left the zone.
    if (c.moveAwayFromDepthTimer <= 0) return false;

    const FixVec2 d = m - t;
    FixVec2 n = d.get_normalized_can_be_zero();
    const Fix away = math::sign_not_zero(m.x - t.x);
    n.x = n.x + away * Fix::from_int(3);
    const Fix reach = math::abs(avoid.detectionMax.x) + math::abs(avoid.detectionMax.y);
    const Fix t01 = Fix::One - math::clamp_and_get_cursor(math::abs(d.x) + math::abs(d.y), Fix(), reach);
    // Blends two headings by t01: at 0 it is n, pushed by 3 along x, and at 1 it is one unit away
    // in x with the depth difference. The speed factor runs likewise from 1 to
    // moveAwaySpeedFactor.
    const FixVec2 v = n + (FixVec2(away, t.y - m.y) - n) * t01;
    walk(v, Fix::One + (avoid.moveAwaySpeedFactor - Fix::One) * t01);
    if (avoid.blockedByCollisionAi && is_blocked_by_collision(t + v)) {
        // update reads this flag after the main tree has run and switches to the avoidGrab root.
        // Clearing the timer ends the retreat.
        Controller()._setAvoidGrab = true;
        c.moveAwayFromDepthTimer = 0;
    }
    return true;
}

// Overrides the walk when the collision ellipse crosses a side wall. Only x is replaced before
// normalising, so movement in depth carries on in part.
bool BtNodeInstance::avoid_being_outside_of_the_arena()
{
    const ::Character& c = Character();
    const Fix r = c.CollisionEllipseRadius().x;
    const std::shared_ptr<LevelState> level = game::get_LevelState();
    Fix push;
    if (level && c.X() - r < level->leftWallX) push = Fix::One;
    else if (c.X() + r > game::RightWallX()) push = Fix::from_int(-1);
    else return false;
    AiCharacterController& controller = Controller();
    controller.WalkFactor = Fix::One;
    controller.analogStickDirection.x = push;
    controller.analogStickDirection.normalize();
    return true;
}

void BtNodeInstance::update_move(::Character* target)
{
    ::Character& c = Character();
    const std::shared_ptr<CharacterData::Move>& move = c.CurrentMoveData();
    if (!move) return;
    // update clears isAttacking each frame it runs the trees, so this sets it again for as long as
    // the move lasts.
    if (!move->aiNotConsideredAnAttack) Controller().isAttacking = true;
    look_at_target();
    // A move without a control speed cannot be steered. Otherwise walk_to uses that speed to bring
    // the character to its offset from the target.
    if (target && !move->controlSpeed.IsZero())
        walk_to(FixVec2(target->X() + move->controlOffsetX * c.get_Direction(), ground_point(*target).y),
                moveTolerance, Fix::One, Fix::One, Fix::One);
}
