// Robot parts and joints: the joints stretched along their chain, a shock
// running from the start part to the end part, a shake, the hits a part
// takes for its driver and the hits it deals.
#include "core/fix_math.h"
#include "gameplay/feedback_links.h"
#include "gameplay/game.h"
#include "robot_stage.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

// Lives at namespace scope so that the captureless lambda installed in SetUp can reach it; SetUp
// zeroes it, so no count carries over between tests.
int feedbacksPlayed = 0;

// Notes the team every hit of the hit pass comes with.
class TeamTarget final : public PhysicalObjectBase {
public:
    // Accepts whatever is offered, so teams gets an entry at each query while hits grows only when
    // a hit lands; the two counts need not match.
    bool can_be_hit_by(PhysicalObjectBase*, const CharacterData::Hit&, int32_t team) override
    {
        teams.push_back(team);
        return true;
    }
    void receive_hit(PhysicalObjectBase*, const std::shared_ptr<CharacterData::Hit>&, Vec3) override { ++hits; }
    FixBoundingBox3d_s get_HurtBox() override { return get_hurt_box(Fix()); }
    std::vector<int32_t> teams;
    int hits = 0;
};

class RobotParts : public RobotStage {
protected:
    void SetUp() override
    {
        RobotStage::SetUp();
        // One player to score.
        state->playerStateArray = Array<PlayerState_s>(1);
        state->internalPlayerStateArray = Array<GameState::InternalPlayerState_s>(1);
        feedbacksPlayed = 0;
        FeedbackLinks links;
        links.playForHit = [](AssetRef_s<FeedbackData>&, PhysicalObjectBase*, PhysicalObjectBase*, Vec3, float, float,
                              float, const String&) {
            ++feedbacksPlayed;
        };
        feedback_links::install(links);
    }
    void TearDown() override
    {
        // Default links replace the counting hook, so later tests do not run with it.
        feedback_links::install(FeedbackLinks{});
        RobotStage::TearDown();
    }

    // The arm 8.0 to the right of the body.
    void stretch_chain(Fix curvature)
    {
        // Index 0 is the one chain RobotStage builds. The tests call this before spawn, so the
        // robot starts with the curvature and pose in place.
        data->jointArray[0]->curvature = curvature;
        set_animations({robot_animation("Pose", 60, {track("body", {pos_key(0, FixVec3())}),
                                                     track("arm", {pos_key(0, FixVec3(Fix::from_int(8), Fix(), Fix()))})})});
    }

    static std::shared_ptr<CharacterData::Hit> hit(int32_t damages, int32_t freeze)
    {
        auto h = std::make_shared<CharacterData::Hit>();
        h->damages = Fix::from_int(damages);
        h->hitFreezeDuration = freeze;
        return h;
    }
};

// With t at 1/16, 3/16 up to 15/16 of a chain 8.0 long, the x offsets are 0.5, 1.5 up to 7.5. No
// joint falls on t = 1/2, where the curve crosses the straight line, so the strict above and below
// checks can hold.
TEST_F(RobotParts, JointsSitAtTheMiddlesOfEqualStretchesAndCurveOverAFullPeriod)
{
    stretch_chain(Fix::One);
    auto robot = spawn();
    ASSERT_EQ(robot->jointArray.Length(), 8);
    robot->update_animation(1, false);
    for (int32_t i = 0; i < 8; ++i) {
        const FixVec3 at = robot->jointArray[i]->sprite->position - origin;
        // Raw 16.16 arithmetic that rounds to nearest: for i = 0, 0x20000 / 16 is 0x2000, and
        // (0x2000 + 1) / 2 gives 0x1000, or 1/16. The positions are compared exactly.
        const Fix t(((2 * i + 1) * 0x20000 / 16 + 1) / 2);  // 1/16, 3/16 ... 15/16
        EXPECT_EQ(at.x, Fix::from_int(8) * t) << i;
        EXPECT_EQ(at.y > Fix(), i < 4) << i;
        EXPECT_EQ(at.y < Fix(), i >= 4) << i;
        EXPECT_TRUE(robot->jointArray[i]->sprite->flipX);
    }
    EXPECT_TRUE(part(*robot, "body")->sprite->flipX);  // facing the chain's end
}

// Steps the shock through update_joint_fx alone and notes the frame in which each joint gets its
// freeze time of 5. Strictly rising frames show that no two joints are reached together: the first
// comes one frame after the start part reacts, the last as the timer of 15 runs out.
TEST_F(RobotParts, AShockCrossesTheChainOneJointAFrameAndHurtsTheDriverAtTheEnd)
{
    stretch_chain(Fix());
    data->hitDamageFactor = Fix::from_int(2);
    auto robot = spawn();
    auto main = seat_driver(*robot, Fix::from_int(40));
    auto shock = std::make_shared<RobotInstance::JointFx::Shock>();
    shock->hitFreezeDuration = 5;
    shock->hitDirection = 1;
    shock->hitDamages = Fix::from_int(3);
    robot->add_joint_fx(String("body"), shock);
    ASSERT_EQ(shock->timer, 15);
    std::vector<int32_t> reachedOnFrame(8, 0);
    for (int32_t frame = 1; frame <= 15; ++frame) {
        robot->update_joint_fx();
        for (int32_t i = 0; i < 8; ++i)
            if (robot->jointArray[i]->hitFreezeTimer == 5) {
                // A zero entry means the joint was not reached before, so a second freeze on the
                // same joint fails here.
                EXPECT_EQ(reachedOnFrame[i], 0) << i;
                reachedOnFrame[i] = frame;
                robot->jointArray[i]->hitFreezeTimer = 4;  // seen
            }
        if (frame == 1) {
            EXPECT_EQ(part(*robot, "body")->sprite->AnimationName(), String("Shock"));
            EXPECT_NE(part(*robot, "arm")->sprite->AnimationName(), String("Shock"));
        }
    }
    for (int32_t i = 1; i < 8; ++i) EXPECT_GT(reachedOnFrame[i], reachedOnFrame[i - 1]);
    EXPECT_EQ(reachedOnFrame[0], 2);
    EXPECT_EQ(reachedOnFrame[7], 15);
    EXPECT_EQ(robot->jointArray[3]->hitDirection, 1);
    EXPECT_EQ(part(*robot, "arm")->sprite->AnimationName(), String("Shock"));
    // 40 less 3 damage times the hitDamageFactor of 2 leaves 34.
    EXPECT_EQ(main->life, Fix::from_int(34));
    EXPECT_EQ(robot->jointFxList.Count(), 0);
}

// A shake's progress is its timer over its duration, so a duration of zero needs a path of its
// own. The shock still reaches both end parts and the driver within one update, while the joints
// stay where they were.
TEST_F(RobotParts, WithoutShockOrShakeTimeAShockEndsAtOnceAndAShakeDoesNothing)
{
    stretch_chain(Fix());
    data->shockDuration = 0;
    data->shakeDuration = 0;
    auto robot = spawn();
    auto main = seat_driver(*robot, Fix::from_int(40));
    robot->update_animation(1, false);
    std::vector<Fix> heights;
    for (const auto& joint : robot->jointArray) heights.push_back(joint->sprite->position.y);
    LogLinesSince log;
    for (int32_t round = 0; round < 2; ++round) {
        auto shock = std::make_shared<RobotInstance::JointFx::Shock>();
        shock->hitDamages = Fix::One;
        robot->add_joint_fx(String("body"), shock);
        robot->add_joint_fx(String("body"), std::make_shared<RobotInstance::JointFx::Shake>());
        robot->update_joint_fx();
        EXPECT_EQ(robot->jointFxList.Count(), 0);
    }
    EXPECT_EQ(part(*robot, "body")->sprite->AnimationName(), String("Shock"));
    EXPECT_EQ(part(*robot, "arm")->sprite->AnimationName(), String("Shock"));
    EXPECT_EQ(main->life, Fix::from_int(38));
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(robot->jointArray[i]->sprite->position.y, heights[static_cast<size_t>(i)]);
    // Both zero durations are met twice, yet the second round adds no line.
    EXPECT_EQ(log.lines().size(), 2u);  // one line per fault and robot
}

TEST_F(RobotParts, AShakeLowersTheChainBySwingingAmplitude)
{
    stretch_chain(Fix());
    auto robot = spawn();
    robot->update_animation(1, false);
    robot->add_joint_fx(String("body"), std::make_shared<RobotInstance::JointFx::Shake>());
    // Put part-way through by hand: with the timer at 30, t would be 1, the angle 0 and the drop
    // nothing, so a working shake would look like none.
    robot->jointFxList[0]->timer = 20;
    std::vector<Fix> before;
    for (const auto& joint : robot->jointArray) before.push_back(joint->sprite->position.y);
    robot->update_joint_fx();
    const Fix t = Fix::from_int(20) / Fix::from_int(30);
    // With t = 2/3 the angle is (1 - 4/9) * 12, about 6.67 radians, whose sine is about 0.37.
    const Fix amp = math::sin_radians((Fix::One - t * t) * Fix::from_int(12));
    for (int32_t k = 0; k < 8; ++k) {
        // 205887 is pi in 16.16, so the arc is a half sine: 0 at joint 0 and 1 at joint 4, which
        // drops by about 0.37 * 4/9 / 4, or 0.04. The products below keep their grouping because
        // fixed-point steps can round and the comparison is exact.
        const Fix arc = math::sin_radians(Fix(205887) * Fix::from_int(k) / Fix::from_int(8));
        EXPECT_EQ(before[static_cast<size_t>(k)] - robot->jointArray[k]->sprite->position.y,
                  ((amp * t) * t) * arc / Fix::from_int(4))
            << k;
    }
    EXPECT_EQ(robot->jointFxList[0]->timer, 19);
}

TEST_F(RobotParts, TheDriverSitsOnTheSeatAndShakesWithIt)
{
    stretch_chain(Fix());
    data->seatPosition = FixVec3(Fix(), Fix::from_int(3), Fix());
    auto robot = spawn();
    auto main = seat_driver(*robot, Fix::from_int(40));
    auto body = part(*robot, "body");
    body->hitFreezeTimer = Fix::from_int(2);
    robot->update_animation(1, false);
    ASSERT_TRUE(body->sprite->flipX);  // facing the arm: the shake goes right
    const float step = main_::get_GraphicsConfig()->hitFreezeVibrationDistance;
    // A freeze timer of 2 gives two vibration steps; the float is scaled by 65536 and cut to a raw
    // 16.16 value.
    const Fix shake(static_cast<int32_t>(2.0f * step * 65536.0f));
    EXPECT_GT(shake, Fix());
    // The shake is added on top of the body's Position, which does not contain it.
    EXPECT_EQ(main->Position(), body->Position() + data->seatPosition + FixVec3(shake, Fix(), Fix()));
}

TEST_F(RobotParts, AHitOnADriverlessRobotShowsAndShocksButHurtsNobody)
{
    stretch_chain(Fix());
    auto robot = spawn();
    auto player = add_character(at(2, 3), 0);
    auto body = part(*robot, "body");
    body->receive_hit(player.get(), hit(10, 7), Vec3());
    EXPECT_EQ(feedbacksPlayed, 1);
    EXPECT_EQ(body->hitFreezeTimer, Fix::from_int(7));
    // The body is the chain's start part, so the hit puts a shock on the list; with the seat empty
    // it carries no damage.
    ASSERT_EQ(robot->jointFxList.Count(), 1);
    const auto* shock = dynamic_cast<RobotInstance::JointFx::Shock*>(robot->jointFxList[0].get());
    ASSERT_NE(shock, nullptr);
    EXPECT_EQ(shock->hitterUid, player->uid);
    EXPECT_EQ(shock->hitDirection, -1);
    EXPECT_EQ(shock->hitDamages, Fix());
    EXPECT_EQ(state->playerStateArray[0].score, 0);
    EXPECT_EQ(body->life, Fix::from_int(50));
}

TEST_F(RobotParts, AHitOnAPartHurtsTheDriverAndScoresNoMoreThanItsLife)
{
    stretch_chain(Fix());
    auto robot = spawn();
    auto main = seat_driver(*robot, Fix(0xc8000));  // 12.5
    auto player = add_character(at(2, 3), 0);
    auto arm = part(*robot, "arm");
    const auto strong = hit(300, 4);
    const Fix damage = game::get_concrete_damages(*main, *strong, player.get(), 0, false, true);
    // At 13 or more the hit exceeds the driver's 12.5, so the score of 12 below comes from capping
    // at the life left and dropping the fraction.
    ASSERT_GE(damage, Fix::from_int(13));
    arm->receive_hit(player.get(), strong, Vec3());
    EXPECT_EQ(state->playerStateArray[0].score, 12);
    EXPECT_EQ(main->life, math::max(Fix(0xc8000) - damage, Fix::from_int(PhysicalObjectBase::lifeFloor)));
    EXPECT_EQ(main->sprite->AnimationName(), String("MechaHit"));
    // 0xa0000 is 10.0: the seat part freezes for longer than the struck arm, which takes the 4 of
    // the hit itself.
    EXPECT_EQ(part(*robot, "body")->hitFreezeTimer, Fix(0xa0000));
    EXPECT_EQ(arm->hitFreezeTimer, Fix::from_int(4));
    EXPECT_EQ(arm->life, Fix::from_int(50));
    EXPECT_EQ(robot->jointFxList.Count(), 0);  // the arm starts no chain
}

TEST_F(RobotParts, PartsTakeOnlyThePlayersTeamsHitsAndDealTheirOwnAsTeam99OncePerWindow)
{
    auto robot = spawn();
    auto body = part(*robot, "body");
    auto arm = part(*robot, "arm");
    auto player = add_character(at(2, 3), 0);
    const CharacterData::Hit any;
    EXPECT_TRUE(body->can_be_hit_by(player.get(), any, 0));
    EXPECT_FALSE(body->can_be_hit_by(player.get(), any, 99));
    EXPECT_FALSE(body->can_be_hit_by(player.get(), any, 1));
    EXPECT_FALSE(body->can_be_hit_by(arm.get(), any, 0));
    EXPECT_FALSE(body->can_be_hit_by(body.get(), any, 0));

    // Hit 0 starts at frame 2, hit 1 takes over at frame 4 and -1 ends the window at frame 6, so
    // frames 2 to 5 form one window.
    set_animations({robot_animation("Swipe", 20, {track("arm", {hit_key(2, 0), hit_key(4, 1), hit_key(6, -1)})})});
    data->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{hit(1, 0), hit(2, 0)};
    auto target = add_object<TeamTarget>(origin);
    target->sprite->dataRef.set_Path("sprites/robot_part");
    std::vector<int> hitsByFrame;
    for (int32_t frame = 0; frame < 8; ++frame) {
        robot->frame = frame;
        arm->update_hits();
        hitsByFrame.push_back(target->hits);
    }
    // Once in the window, even when the key changes to another hit without a gap.
    EXPECT_EQ(hitsByFrame, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1}));
    for (const int32_t team : target->teams) EXPECT_EQ(team, 99);
    // Going back to 2 after frames 6 and 7 without a hit opens the window anew, so the same target
    // can be struck a second time.
    robot->frame = 2;
    arm->update_hits();
    EXPECT_EQ(target->hits, 2);  // a new window
}

}  // namespace
