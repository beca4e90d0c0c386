// Robot animation: parts eased and arched between their position keys, hit
// windows opened and closed by hit keys, shake keys on their exact frame,
// the frame held or wrapped at the end, and a broken robot.
#include "core/fix_math.h"
#include "robot_stage.h"

#include <gtest/gtest.h>

namespace {

// Drives a robot's animation directly through update_animation, without running the level, and
// reads the results off its parts, its joint effects and its frame counter. A test installs its
// animations before spawning the robot, then picks one by name or index or lets the first one run.
// The frame counter is the state the rest hangs on: part positions, the current hit key and the
// shakes fired all follow from it. One test therefore sets the counter by hand and asks for the
// hit key without stepping at all.
class RobotAnimations : public RobotStage {};

TEST_F(RobotAnimations, PositionKeysEaseAndArchTheirPartBetweenTheirFrames)
{
    const FixVec3 far(Fix::from_int(4), Fix(), Fix());
    // The curve type and the arch height sit on the earlier key and shape the stretch up to the
    // next one. Here the arm moves 4 units along x between frames 10 and 20 and rises up to 1 unit
    // on the way.
    set_animations({robot_animation("Move", 30, {track("arm", {pos_key(10, FixVec3(), CurveKeyTypeEnum::linear, Fix::One),
                                                                pos_key(20, far)})}),
                    robot_animation("Hold", 30, {track("arm", {pos_key(10, FixVec3(), CurveKeyTypeEnum::once, Fix::One),
                                                                pos_key(20, far)})})});
    auto robot = spawn();
    auto arm = part(*robot, "arm");
    robot->play_animation(String("Move"), false);
    for (int32_t frame = 1; frame <= 25; ++frame) {
        robot->update_animation(1, false);
        ASSERT_EQ(robot->frame, frame);
        const FixVec3 offset = arm->Position() - origin;
        // Before the first key the part already has that key's value, and from the last key on it
        // keeps the last value, so only frames 11 to 19 are interpolated.
        if (frame <= 10) { EXPECT_EQ(offset, FixVec3()) << frame; }
        if (frame >= 20) { EXPECT_EQ(offset, far) << frame; }
        if (frame == 13) {
            // t = ((3 x 0x20000 / 10) + 1) / 2 in raw steps.
            const Fix t(19661);
            EXPECT_EQ(offset.x, Fix::from_int(4) * t);
            // 205887 / 65536 is about 3.1416, so the arch is half a sine wave: zero at both keys
            // and highest midway.
            EXPECT_EQ(offset.y, math::sin_radians(t * Fix(205887)));
        }
        if (frame == 15) {
            EXPECT_EQ(offset.x, Fix::from_int(2));
            // At the midpoint the sine should be 1, but the fixed-point result may be a few raw
            // steps off; 16 of them are about 0.00024 of a unit.
            EXPECT_LE(math::abs(offset.y - Fix::One), Fix(16));
        }
    }
    // A key that plays once holds its place like a hold.
    robot->play_animation(String("Hold"), false);
    // Frame 15 is halfway between the keys, where the linear animation above had the arm at x 2.
    for (int32_t frame = 1; frame <= 15; ++frame) robot->update_animation(1, false);
    EXPECT_EQ(arm->Position(), origin);
    EXPECT_EQ(pos_key(0, FixVec3(), CurveKeyTypeEnum::once)->CurveKeyType(), CurveKeyTypeEnum::hold);
}

TEST_F(RobotAnimations, HitKeysOpenTheWindowFromTheirFrameToTheClosingKey)
{
    set_animations({robot_animation("Swipe", 20, {track("arm", {hit_key(5, 2), hit_key(12, -1)})})});
    // Hit ids index this array, so it needs three entries for id 2 to name a hit.
    data->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{std::make_shared<CharacterData::Hit>(),
                                                                 std::make_shared<CharacterData::Hit>(),
                                                                 std::make_shared<CharacterData::Hit>()};
    auto robot = spawn();
    auto arm = part(*robot, "arm");
    for (int32_t frame = 0; frame < 20; ++frame) {
        // Setting the frame is enough, because HitKey() works from the robot's current frame and
        // needs no earlier steps.
        robot->frame = frame;
        const auto key = arm->HitKey();
        // A missing key and a key with a negative id both count as closed. The window covers
        // frames 5 to 11, and frame 12 itself is already shut.
        EXPECT_EQ(key && key->hitId >= 0, frame >= 5 && frame <= 11) << frame;
    }
    // The margins grow the box by their sizes, whatever their signs.
    auto wide = hit_key(0, 0);
    wide->addLeft = -Fix::One;
    wide->addRight = Fix::from_int(2);
    wide->addDepthBack = Fix(0x8000);
    wide->addDepthFront = -Fix(0x4000);
    const FixBoundingBox3d_s hurt = arm->get_HurtBox();
    const FixBoundingBox3d_s grown = wide->get_hit_box(hurt);
    // The left and back margins push the minimum out by 1 and 0.5; the right and front ones push
    // the maximum out by 2 and 0.25.
    EXPECT_EQ(grown.min, hurt.min - FixVec3(Fix::One, Fix(), Fix(0x8000)));
    EXPECT_EQ(grown.max, hurt.max + FixVec3(Fix::from_int(2), Fix(), Fix(0x4000)));
    EXPECT_EQ(hit_key(0, 2)->CurveKeyType(), CurveKeyTypeEnum::hold);
    EXPECT_EQ(hit_key(0, -1)->CurveKeyType(), CurveKeyTypeEnum::once);
    EXPECT_EQ(part(*robot, "body")->HitKey(), nullptr);
}

TEST_F(RobotAnimations, ShakeKeysFireOnTheirFrameAndAHeldLastFrameFiresAgain)
{
    set_animations({robot_animation("Twice", 10, {track("body", {shake_key(3), shake_key(3)})}),
                    robot_animation("Short", 1, {track("body", {shake_key(0)})})});
    auto robot = spawn();
    // A newly spawned robot already steps the first animation in its data, so no play_animation
    // call is needed.
    for (int32_t frame = 1; frame <= 3; ++frame) robot->update_animation(1, false);
    ASSERT_EQ(robot->jointFxList.Count(), 2);
    for (const auto& fx : robot->jointFxList) {
        EXPECT_NE(dynamic_cast<RobotInstance::JointFx::Shake*>(fx.get()), nullptr);
        EXPECT_EQ(fx->timer, data->shakeDuration);
    }
    // Frame 4 has no keys, so the count must stay at the two shakes that share frame 3.
    robot->update_animation(1, false);
    EXPECT_EQ(robot->jointFxList.Count(), 2);

    // One frame long: the frame stays 0 and its keys fire on every step.
    robot->jointFxList.Clear();
    robot->play_animation(String("Short"), false);
    for (int32_t step = 1; step <= 3; ++step) {
        robot->update_animation(1, false);
        EXPECT_EQ(robot->frame, 0);
        EXPECT_EQ(robot->jointFxList.Count(), step);
    }
    // A shake on a part that starts no chain is dropped.
    robot->add_joint_fx(String("arm"), std::make_shared<RobotInstance::JointFx::Shake>());
    EXPECT_EQ(robot->jointFxList.Count(), 3);
}

TEST_F(RobotAnimations, TheFrameWrapsOnlyWhenLooping)
{
    set_animations({robot_animation("Loop", 3)});
    auto robot = spawn();
    robot->play_animation(0, true);
    std::vector<int32_t> frames;
    for (int32_t step = 0; step < 4; ++step) {
        robot->update_animation(1, false);
        frames.push_back(robot->frame);
    }
    // Three frames are numbered 0 to 2, so the third step wraps to 0. Without looping, the same
    // four steps stop at 2.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 0, 1}));
    robot->play_animation(0, false);
    for (int32_t step = 0; step < 4; ++step) robot->update_animation(1, false);
    EXPECT_EQ(robot->frame, 2);
    EXPECT_TRUE(robot->IsAnimFinished());
}

TEST_F(RobotAnimations, ABrokenRobotUpdatesItsJointsOnly)
{
    set_animations({robot_animation("Move", 30, {track("arm", {pos_key(0, FixVec3()), pos_key(10, FixVec3(Fix::from_int(5), Fix(), Fix()))}),
                                                 track("body", {shake_key(2)})})});
    auto robot = spawn();
    robot->isBroken = true;
    const Fix jointFrame = robot->jointArray[0]->sprite->frame;
    // Two steps would reach the shake key on frame 2 if the animation still ran, so an empty
    // effect list is a real result here. The joint sprite alone has to move on.
    for (int32_t step = 0; step < 2; ++step) robot->update_animation(1, false);
    EXPECT_EQ(robot->frame, 0);
    EXPECT_EQ(part(*robot, "arm")->Position(), origin);
    EXPECT_EQ(robot->jointFxList.Count(), 0);
    EXPECT_NE(robot->jointArray[0]->sprite->frame, jointFrame);
}

}  // namespace
