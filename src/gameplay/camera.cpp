// The camera's frame: its goal (a focus freeze, a goto target, the players
// or nowhere), the chain and look-ahead rules, the walls and camera zones it
// stays within and its two smoothing stages.
#include "gameplay/camera.h"

#include "core/fix_bounding_box2d.h"
#include "core/fix_line_segment2d.h"
#include "core/fix_math.h"
#include "core/camera_collision.h"
#include "gameplay/characters/character.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/decor_data.h"

namespace {

constexpr Fix reducedSmoothingFactor{3277};   // 0.05
constexpr Fix accelerationFactorStep{1311};   // 0.02
constexpr int32_t afterFreezeDuration = 20;

// The level-space point a camera tracking `character` looks at: its ground
// point raised by the height of its hurt box's centre.
FixVec2 tracked_point(Character& character, FixVec2 offset)
{
    const FixVec2 ground = character.LevelSpacePosition();
    return FixVec2(ground.x, ground.y + character.get_HurtBox().Center().y) + offset;
}

std::shared_ptr<Character> tracked_character(const Camera::Target& target)
{
    if (!String::IsNullOrEmpty(target.character.Path())) {
        for (const std::shared_ptr<Character>& candidate : game::Characters())
            if (candidate->dataRef.Path() == target.character.Path()) return candidate;
        return nullptr;
    }
    if (target.trackAnyEnemy)
        for (const std::shared_ptr<Character>& candidate : game::Characters())
            if (candidate->teamId != 0 && candidate->playerId < 0) return candidate;
    return nullptr;
}

// A player's point: the average of its own and its held characters' points.
FixVec2 player_point(const Character& player)
{
    FixVec2 sum = player.LevelSpacePosition();
    if (player.grabbedCharacterUidList.Count() == 0) return sum;  // mostly: holding nobody
    int32_t count = 1;
    for (const uint32_t uid : player.grabbedCharacterUidList)
        if (const std::shared_ptr<PhysicalObjectBase> held = game::get_physical_object_from_uid(uid)) {
            sum = sum + held->LevelSpacePosition();
            ++count;
        }
    return count == 1 ? sum : sum / Fix::from_int(count);
}

// The average of `count` points summed: by a count known here (up to four
// players) the Fix division, a 64-bit hardware division and among the
// dearest steps of the frame, becomes a multiplication with the same result.
FixVec2 average(FixVec2 sum, int32_t count)
{
    switch (count) {
    case 1: return sum;
    case 2: return sum / Fix::from_int(2);
    case 3: return sum / Fix::from_int(3);
    case 4: return sum / Fix::from_int(4);
    default: return sum / Fix::from_int(count);
    }
}

// The distance to the gameplay plane of a view `height` tall. The division
// by the tangent is another 64-bit hardware division, and the height seldom
// changes: the last answer is kept, per thread as quiet copies step on others.
Fix ortho_distance(Fix height)
{
    static const Fix tanHalfFieldOfView = math::tan_degrees(Fix(22, 5, 10));
    struct Last {
        bool known = false;
        Fix height, distance;
    };
    thread_local Last last;  // constant-initialised: read without a first-use check
    if (!last.known || height != last.height) last = {true, height, height / Fix::from_int(2) / tanHalfFieldOfView};
    return last.distance;
}

}  // namespace

void Camera::update()
{
    const GameplayConfigData& config = game::Config();
    if (!config.perspective3d) update_ortho(config, true, true);
}

void Camera::set_position(FixVec2 p)
{
    position.x = p.x;
    position.y = p.y;
    intermediatePosition = FixVec3(p.x, p.y, position.z);
    previousTargetPosXWithoutOffset = p.x;
}

void Camera::set_FloatPosition(Vec3 value)
{
    position = FixVec3(value);
    intermediatePosition = position;
}

BoundingBox2d_s Camera::LevelSpaceBounds() const
{
    const Vec2 half = FloatSize() * 0.5f;
    const Vec2 centre{static_cast<float>(position.x), static_cast<float>(position.y)};
    return BoundingBox2d_s(centre - half, centre + half);
}

void Camera::update_ortho(bool smooth, bool walls) { update_ortho(game::Config(), smooth, walls); }

void Camera::update_ortho(const GameplayConfigData& config, bool smooth, bool walls)
{
    if (!doUpdate) return;
    GameState& game = *game::state;
    const FixVec2 current = LevelSpacePosition();
    FixVec2 goal = current;
    LevelState* level = game::active_level();
    static const std::shared_ptr<DecorData> noDecor;
    const std::shared_ptr<DecorData>& decor = level ? level->_assets.decor(level->levelDataRef) : noDecor;
    sizeY = decor ? decor->cameraDefaultSizeY : defaultSizeY;

    if (gotoNoneSmoothingTimer > 0) accelerationFactor = reducedSmoothingFactor;
    else accelerationFactor = math::linear_damping(accelerationFactor, config.cameraAccelerationFactor, accelerationFactorStep);
    const Fix firstStageFactor = config.cameraDecelerationFactor;
    Fix maxSpeed = config.cameraMaxSpeed;

    bool followsPlayers = false;
    if (game.onlyCharacterToUpdateUid != 0) {
        if (const std::shared_ptr<PhysicalObjectBase> focus = game::get_physical_object_from_uid(game.onlyCharacterToUpdateUid))
            goal = focus->LevelSpacePosition() + FixVec2(freezeOffset.x * focus->get_Direction(), freezeOffset.y);
        sizeY = sizeY * freezeZoomCoef;
        afterFreezeTimer = afterFreezeDuration;
    } else if (gotoTarget) {
        const bool tracks = !String::IsNullOrEmpty(gotoTarget->character.Path()) || gotoTarget->trackAnyEnemy;
        if (!tracks) goal = gotoTarget->position;
        else if (const std::shared_ptr<Character> tracked = tracked_character(*gotoTarget))
            goal = tracked_point(*tracked, gotoTarget->characterTrackingOffset);
        sizeY = gotoTarget->sizeY;
        accelerationFactor = gotoTarget->dampingFactor;
        maxSpeed = gotoTarget->maxSpeed;
    } else {
        followsPlayers = true;
        FixVec2 sum;
        int32_t count = 0;
        if (level)
            for (const Character* player : level->player_characters()) {
                sum = sum + player_point(*player);
                ++count;
            }
        if (count > 0) {
            goal = average(sum, count);
            goal.y = goal.y + game.cameraOffsetY;
            const Fix direction = math::sign(goal.x - previousTargetPosXWithoutOffset);
            if (direction != Fix()) {
                const Fix swing = direction < Fix() ? Fix::One : Fix::Zero;
                offsetFactor = math::damping_with_max_speed(offsetFactor, swing, config.cameraOffsetChangeDamping,
                                                            config.cameraOffsetChangeSpeed);
            }
            previousTargetPosXWithoutOffset = goal.x;
            goal.x = goal.x + game.cameraOffsetMinX + (game.cameraOffsetMaxX - game.cameraOffsetMinX) * offsetFactor;
        }
    }

    if (followsPlayers) {
        // The chain: inside its length on an axis the camera stays put; beyond
        // it the camera is dragged along and may go faster.
        const FixVec2 slack = current - goal;
        Fix cursorSum;
        const auto chain = [&cursorSum](Fix& goalAxis, Fix slackAxis, Fix currentAxis, Fix length, Fix zone) {
            const Fix distance = math::abs(slackAxis);
            if (distance > length) {
                goalAxis = goalAxis + math::sign(slackAxis) * length;
                cursorSum = cursorSum + math::clamp_and_get_cursor(distance, length, zone);
            } else {
                goalAxis = currentAxis;
            }
        };
        chain(goal.x, slack.x, current.x, config.cameraChainLength.x, config.cameraMaxSpeedAccelerationZone.x);
        chain(goal.y, slack.y, current.y, config.cameraChainLength.y, config.cameraMaxSpeedAccelerationZone.y);
        maxSpeed = maxSpeed + config.cameraMaxSpeedAccelerationFactor * cursorSum;
    }

    FixVec2 move = goal - current;
    const Fix width = get_size_x(sizeY);
    const FixVec2 size(width, sizeY);
    const FixBoundingBox2d_s view = FixBoundingBox2d_s::new_expand_around(current, size);
    const FixBoundingBox2d_s moved = FixBoundingBox2d_s::new_expand_around(current + move, size);
    const FixBoundingBox2d_s queryBox(view.min.get_min(moved.min), view.max.get_max(moved.max));
    if (gotoNoneSmoothingTimer > 0) --gotoNoneSmoothingTimer;

    ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
    if (walls) {
        const Fix right = level ? game::RightWallX(*level) : Fix::MaxValue;
        const Fix left = level ? level->leftWallX : Fix::MinValue;  // game::LeftWallX
        segments.add(FixLineSegment2d_s(FixVec2(right, Fix::MinValue), FixVec2(right, Fix::MaxValue),
                                        FixVec2(Fix::from_int(-1), Fix()), 0, -1, false));
        segments.add(FixLineSegment2d_s(FixVec2(left, Fix::MinValue), FixVec2(left, Fix::MaxValue),
                                        FixVec2(Fix::One, Fix()), 0, -1, false));
    }
    if (decor)
        level->_assets.camera_zone_edges(decor).add_touching(segments, queryBox,
                                                             decor_condition_extensions::zone_instances(level));

    if (scrollingDirection == ScrollingDirectionEnum::vertical_no_downward && move.y < Fix()) move.y = Fix();
    if (scrollingDirection == ScrollingDirectionEnum::vertical_no_upward && move.y > Fix()) move.y = Fix();
    const Fix halfHeight = sizeY / Fix::from_int(2);
    if (move.y > Fix() && goal.y > maxHeight - halfHeight) move.y = move.y - (goal.y - (maxHeight - halfHeight));
    if (move.y < Fix() && goal.y < minHeight + halfHeight) move.y = move.y + ((minHeight + halfHeight) - goal.y);

    math::simulate_camera_collision_side_scroller(segments, current, width, sizeY, move,
                                                  scrollingDirection != ScrollingDirectionEnum::horizontal);

    const FixVec3 target(current.x + move.x, current.y + move.y, ortho_distance(sizeY) + distanceOffset);
    if (afterFreezeTimer > 0) {
        maxSpeed = freezeSpeed;
        --afterFreezeTimer;
    }
    intermediatePosition.lerp(target, firstStageFactor, maxSpeed);
    position.lerp(intermediatePosition, accelerationFactor, maxSpeed);
    if (!smooth) {
        position = target;
        intermediatePosition = target;
    }
}
