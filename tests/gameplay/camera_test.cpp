// The camera: its stored form and constructor values, and its frame: the
// chain, the look-ahead, the height limits, the freeze speed, the goto
// targets, the smoothing stages and the camera zones it stays within.
#include "gameplay/camera.h"
#include "gameplay/characters/character.h"
#include "support/proto_bytes.h"
#include "support/running_level.h"
#include "world_stage.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

// Drives a Camera through update_ortho in a running level and compares the fixed-point results,
// mostly exactly. A test places characters or a goto target, calls update_ortho once per frame and
// reads position, intermediatePosition, sizeY and the timers. With false as the first argument the
// camera lands on its goal in that frame; with true it moves by the smoothing stages, so tests of
// speed and timers pass true. The level, its state and the gameplay settings are shared with the
// camera and must be set before the frame that should see them.
class CameraTest : public RunningLevel {
protected:
    // The base set-up runs first because it provides the level whose camera list takes the new
    // camera.
    void SetUp() override
    {
        RunningLevel::SetUp();
        camera = std::make_shared<Camera>();
        level->cameraList.Add(camera);
    }

    // Takes a level-space point and converts it to world space. Player 0 on team 0 is the
    // character the camera then follows.
    std::shared_ptr<Character> add_player(FixVec2 point)
    {
        auto player = add_object<Character>(game::level_position_to_world_position(point, Fix()));
        player->playerId = 0;
        player->teamId = 0;
        return player;
    }

    std::shared_ptr<Camera> camera;
};

TEST_F(CameraTest, ANewCameraHoldsItsDefaultsAndItsStoredTail)
{
    const auto read = proto_read<std::shared_ptr<Camera>>("");
    // The one-argument Fix takes a raw 16.16 value, so 854376 is about 13.04.
    EXPECT_EQ(read->position, FixVec3(Fix(0), Fix(0), Fix(854376)));
    EXPECT_EQ(read->intermediatePosition, FixVec3(Fix(0), 2, 5));
    // Three arguments give whole part, numerator and denominator: 10 + 8/10 = 10.8.
    EXPECT_EQ(read->sizeY, Fix(10, 8, 10));
    EXPECT_EQ(read->gotoTarget, nullptr);
    EXPECT_EQ(read->freezeSpeed, Fix::from_int(99));
    EXPECT_EQ(read->maxHeight, Fix::MaxValue);
    EXPECT_EQ(read->minHeight, Fix::MinValue);
    // Compared bit for bit, because the stored form below must reproduce the same float bits.
    EXPECT_EQ(std::bit_cast<uint32_t>(read->verticalFov), 0x3F490FDBu);
    EXPECT_TRUE(read->doUpdate);
    // The width follows from the height at 16:9: 10.8 * 16 / 9 = 19.2.
    EXPECT_EQ(read->Size(), FixVec2(Fix(10, 8, 10) * Fix::from_int(16) / Fix::from_int(9), Fix(10, 8, 10)));

    // Rotation, distance offset, field of view and the update flag close a fresh camera.
    const std::string bytes = proto_write(std::make_shared<Camera>());
    const std::string tail = proto_bytes({0xC2, 0x3E, 0x0A, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00,
                                          0x00, 0xCA, 0x3E, 0x02, 0x08, 0x00, 0xD5, 0x3E, 0xDB, 0x0F, 0x49, 0x3F,
                                          0xD8, 0x3E, 0x01});
    // Has to stop the test on failure: with fewer bytes the unsigned subtraction below would wrap
    // and substr would throw.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    // A target is written only when present and read merged into the present one.
    auto withTarget = std::make_shared<Camera>();
    const std::string withoutTarget = proto_write(withTarget);
    withTarget->gotoTarget = std::make_shared<Camera::Target>();
    // The 2 extra bytes are the field key and the length in front of the nested message. One
    // length byte is enough while the target's message is shorter than 128 bytes.
    EXPECT_EQ(proto_write(withTarget).size(), withoutTarget.size() + 2 + proto_write(withTarget->gotoTarget).size());
    // Keeping the old pointer tells a target filled in place from a newly allocated one.
    const auto present = withTarget->gotoTarget;
    proto_read(proto_bytes({0x22, 0x02, 0x30, 0x01}), withTarget);
    EXPECT_EQ(withTarget->gotoTarget, present);
    EXPECT_TRUE(present->trackAnyEnemy);
}

TEST_F(CameraTest, WithoutSmoothingTheCameraLandsOnItsGoalAndThenStaysWhileThePlayerStandsInTheChain)
{
    add_player(FixVec2(Fix::from_int(3), Fix::from_int(1)));
    camera->set_position(FixVec2(Fix::from_int(3), Fix::from_int(1)));
    camera->update_ortho(false, true);
    const FixVec3 start = camera->position;
    EXPECT_EQ(start.x, Fix::from_int(3));
    EXPECT_EQ(start.y, Fix::from_int(1));
    EXPECT_EQ(camera->intermediatePosition, start);
    // Thirty smoothed frames would add up even a one-unit rounding drift; the exact comparison
    // below allows none.
    for (int32_t frame = 0; frame < 30; ++frame) camera->update_ortho(true, true);
    EXPECT_EQ(camera->position, start);
    EXPECT_EQ(camera->intermediatePosition, start);
}

TEST_F(CameraTest, TheLookAheadSwingsWithTheDirectionOfTravelAtMostItsSpeedPerFrame)
{
    root->gameplay->cameraOffsetChangeSpeed = Fix(0x2000);  // 0.125
    root->gameplay->cameraOffsetChangeDamping = Fix(0x8000);
    auto player = add_player(FixVec2());
    camera->update_ortho(false, true);
    EXPECT_EQ(camera->offsetFactor, Fix::One);  // standing still: no direction
    player->set_Position(FixVec3(Fix::from_int(1), Fix(), Fix()));
    camera->update_ortho(true, true);
    // One frame to the right takes 0.125 off the factor, 1.0 to 0.875, and the next one brings it
    // to 0.75.
    EXPECT_EQ(camera->offsetFactor, Fix::One - Fix(0x2000));
    player->set_Position(FixVec3(Fix::from_int(2), Fix(), Fix()));
    camera->update_ortho(true, true);
    EXPECT_EQ(camera->offsetFactor, Fix::One - Fix(0x2000) - Fix(0x2000));
    // Going back from 2 to 0 reverses the direction of travel, so the factor climbs from 0.75 to
    // 0.875. The move is twice as long as the earlier ones, yet the change is still 0.125.
    player->set_Position(FixVec3(Fix(), Fix(), Fix()));
    camera->update_ortho(true, true);
    EXPECT_EQ(camera->offsetFactor, Fix::One - Fix(0x2000));
}

TEST_F(CameraTest, TheHeightLimitHoldsTheCentreWhileMovingUpAndTheDefaultNeverLimits)
{
    add_player(FixVec2(Fix(), Fix::from_int(30)));
    camera->maxHeight = Fix::from_int(20);
    for (int32_t frame = 0; frame < 5; ++frame) camera->update_ortho(false, true);
    // The limit applies to the top edge of the view, so the centre stops half a view height below
    // it: 20 - 10.8 / 2.
    EXPECT_EQ(camera->position.y, Fix::from_int(20) - Fix(10, 8, 10) / Fix::from_int(2));  // 14.6

    camera->maxHeight = Fix::MaxValue;
    camera->update_ortho(false, true);
    // With the limit gone, one unsmoothed frame brings the camera up until the player is a chain
    // length above the centre.
    EXPECT_EQ(camera->position.y, Fix::from_int(30) - root->gameplay->cameraChainLength.y);
}

TEST_F(CameraTest, AFrozenCameraKeepsItsPositionAndHeight)
{
    add_player(FixVec2(Fix::from_int(20), Fix()));
    camera->doUpdate = false;
    // Differs from the default of 10.8, so a frozen frame that still recomputed the height would
    // show.
    camera->sizeY = Fix::from_int(4);
    const FixVec3 before = camera->position;
    camera->update_ortho(false, true);
    EXPECT_EQ(camera->position, before);
    EXPECT_EQ(camera->sizeY, Fix::from_int(4));
}

TEST_F(CameraTest, AfterAFocusFreezeTheSpeedLimitIsTheFreezeSpeedForTwentyFrames)
{
    auto focus = add_object<Character>(FixVec3(Fix::from_int(60), Fix(), Fix()));
    state->onlyCharacterToUpdateUid = focus->uid;
    camera->update_ortho(true, true);
    // The focus frame counts as the first of the twenty, which leaves 19.
    EXPECT_EQ(camera->afterFreezeTimer, 19);
    EXPECT_GT(camera->intermediatePosition.x, Fix::from_int(25));  // half the way, far beyond 1.0

    state->onlyCharacterToUpdateUid = 0;
    camera->gotoTarget = std::make_shared<Camera::Target>();  // at most 1.0 a frame
    camera->gotoTarget->position = FixVec2(Fix::from_int(2000), Fix());
    Fix before = camera->intermediatePosition.x;
    camera->update_ortho(true, true);
    // The default freeze speed is 99, so a step above 90 shows that it has replaced the target's
    // own limit of 1.0.
    EXPECT_GT(camera->intermediatePosition.x - before, Fix::from_int(90));
    // Eighteen more frames after the one above: 19 - 1 - 18 = 0.
    for (int32_t frame = 1; frame < 19; ++frame) camera->update_ortho(true, true);
    EXPECT_EQ(camera->afterFreezeTimer, 0);
    // Far again (within the 256.0 that lengths saturate at): now at most 1.0.
    camera->gotoTarget->position = FixVec2(camera->intermediatePosition.x - Fix::from_int(100), Fix());
    before = camera->intermediatePosition.x;
    camera->update_ortho(true, true);
    EXPECT_LE(before - camera->intermediatePosition.x, Fix::One);
    // 0xF000 is 0.9375, so the step has to come close to the full 1.0 as well as stay within it.
    EXPECT_GT(before - camera->intermediatePosition.x, Fix(0xF000));
}

TEST_F(CameraTest, SmoothingIsReducedWhileItsTimerRunsAndComesBackStepByStep)
{
    camera->gotoNoneSmoothingTimer = 2;
    camera->update_ortho(true, true);
    // 3277 is 0.05 in 16.16. It holds for the two frames the timer runs, 2 to 1 to 0, and the
    // third frame adds a step of 1311, about 0.02.
    EXPECT_EQ(camera->accelerationFactor, Fix(3277));
    EXPECT_EQ(camera->gotoNoneSmoothingTimer, 1);
    camera->update_ortho(true, true);
    EXPECT_EQ(camera->accelerationFactor, Fix(3277));
    camera->update_ortho(true, true);
    EXPECT_EQ(camera->accelerationFactor, Fix(3277 + 1311));
}

TEST_F(CameraTest, AGotoTargetFollowsTheFirstCharacterOfItsDefinitionOrKeepsTheGoal)
{
    camera->gotoTarget = std::make_shared<Camera::Target>();
    camera->gotoTarget->character.set_Path("chars/boss");
    camera->gotoTarget->characterTrackingOffset = FixVec2(Fix::One, Fix());
    camera->set_position(FixVec2(Fix::from_int(2), Fix::from_int(3)));
    camera->update_ortho(false, true);  // nobody of that definition: the goal stays
    EXPECT_EQ(camera->LevelSpacePosition(), FixVec2(Fix::from_int(2), Fix::from_int(3)));

    // Added ahead of the boss, so taking the first character without comparing definitions would
    // give the wrong x.
    auto other = add_object<Character>(FixVec3(Fix::from_int(9), Fix(), Fix()));
    other->dataRef.set_Path("chars/thug");
    auto boss = add_object<Character>(FixVec3(Fix::from_int(5), Fix(), Fix::from_int(-1)));
    boss->dataRef.set_Path("chars/boss");
    boss->hurtBox = FixBoundingBox3d_s(FixVec3(Fix(), Fix(), Fix()), FixVec3(Fix(), Fix::from_int(2), Fix()));
    auto second = add_object<Character>(FixVec3(Fix::from_int(7), Fix(), Fix()));
    second->dataRef.set_Path("chars/boss");
    camera->update_ortho(false, true);
    // (x, -z + the hurt box's centre height) + the tracking offset.
    EXPECT_EQ(camera->LevelSpacePosition(), FixVec2(Fix::from_int(6), Fix::from_int(2)));
    // While a target is followed, view height and smoothing factor come from the target instead of
    // the camera.
    EXPECT_EQ(camera->sizeY, camera->gotoTarget->sizeY);
    EXPECT_EQ(camera->accelerationFactor, camera->gotoTarget->dampingFactor);
}

class CameraZoneTest : public WorldStage {};

// The camera zones' edges are kept from frame to frame: a zone given new
// points holds the view from the next frame on.
TEST_F(CameraZoneTest, ACameraZoneGivenNewPointsHoldsTheViewFromTheNextFrame)
{
    const auto zone = add_zone(DecorZoneEnum::camera, {{0, -3}, {0, 13}, {60, 13}, {60, -3}});
    add_character(at(30, 3), 0);
    Camera camera;
    camera.set_position(at(30, 5));
    camera.update_ortho(false, true);
    const Fix halfWidth = camera.Size().x / Fix::from_int(2);
    // Makes sure the view reaches past 25 first, so that the narrower zone below really has to
    // move it.
    EXPECT_GT(camera.position.x + halfWidth, Fix::from_int(25));

    // Same zone object and same number of points, so neither can reveal the change. The new width
    // of 25 still has room for the default 19.2 view, which lets both side checks hold.
    zone->zone = Zone_s(Array<FixVec2>{at(0, -3), at(0, 13), at(25, 13), at(25, -3)});
    camera.update_ortho(false, true);
    EXPECT_LE(camera.position.x + halfWidth, Fix::from_int(25));
    EXPECT_GE(camera.position.x - halfWidth, Fix());
}

}  // namespace
