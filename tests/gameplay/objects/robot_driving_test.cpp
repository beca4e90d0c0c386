// Robots and their drivers: the AI's shuffled choice of animations, boarding
// and its cooldown, the first driver's healing, a dead driver's fall, and
// what the robot does with data and dumps that name nothing.
#include "gameplay/characters/character_controller.h"
#include "gameplay/level_step_trace.h"
#include "robot_stage.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using utils::ComparisonEnum;

// Steps robots by hand and checks who drives them and which animation they choose. driverUids[0]
// holds the seated driver and driverUids[1] the one still boarding, with 0 for nobody. Boarding
// counts driverSwapTimer down, moves the uid from the second place to the first and starts the
// cooldown. The animation choices come from moveList, a shuffled list that is used up from its end
// and built again when empty or when the boss phase changes. Most tests edit the shared robot data
// before calling spawn(), because parts and joints are made there.
class RobotDriving : public RobotStage {
protected:
    // Every animation is one frame long, so that each update decides.
    void one_frame_animations(std::initializer_list<std::shared_ptr<RobotAnimation>> extra = {})
    {
        // The four basic animations keep indexes 0 to 3 and the extras follow from 4; a later test
        // relies on this when it replaces Idle at index 2.
        std::vector<std::shared_ptr<RobotAnimation>> all{robot_animation("Hidden", 1), robot_animation("Spawn", 1),
                                                         robot_animation("Idle", 1), robot_animation("ChangeChar", 1)};
        all.insert(all.end(), extra);
        data->animationArray = Array<std::shared_ptr<RobotAnimation>>(static_cast<int32_t>(all.size()));
        for (size_t i = 0; i < all.size(); ++i) data->animationArray[static_cast<int32_t>(i)] = all[i];
    }

    static String current(const RobotInstance& robot) { return robot.Animation()->Name(); }

    // The level's first boss, in AI phase `phase`.
    void add_boss(int32_t phase)
    {
        auto bossData = std::make_shared<CharacterData>();
        bossData->isBoss = true;
        put("characters/boss", bossData);
        auto boss = add_character(at(20, 3));
        boss->dataRef.set_Path("characters/boss");
        boss->life = Fix::from_int(10);
        auto controller = std::make_shared<AiCharacterController>();
        controller->phase = phase;
        boss->controller = controller;
        // Kept so that a test can change the phase through the controller while the robot is
        // running.
        bossCharacter = boss;
    }

    std::shared_ptr<Character> bossCharacter;
};

TEST_F(RobotDriving, TheAiPlaysItsWeightedShuffledListFromTheEndAndRebuildsItPerBossPhase)
{
    // In phase 0 only AttackA (three times) and IdleLook (once) belong in the list. AttackNever
    // has a weight of 50 but no comparison that can match, and AttackLate waits for phase 1. Taunt
    // matches the phase but is still left out; its name begins with neither Attack nor Idle.
    one_frame_animations({robot_animation("AttackA", 1, {}, ComparisonEnum::greaterOrEqual, 3, 0),
                          robot_animation("IdleLook", 1, {}, ComparisonEnum::equal, 1, 0),
                          robot_animation("AttackNever", 1, {}, ComparisonEnum::none, 50, 0),
                          robot_animation("AttackLate", 1, {}, ComparisonEnum::equal, 2, 1),
                          robot_animation("Taunt", 1, {}, ComparisonEnum::greaterOrEqual, 5, 0)});
    auto robot = spawn();
    seat_driver(*robot, Fix::from_int(50));
    robot->play_animation(String("Idle"), false);
    add_boss(0);

    // What the list must hold: weights in animation order, shuffled with j
    // drawn from [0, i) as the game's generator gives it.
    auto expected_order = [](std::vector<std::string> list, RandomGenerator& random) {
        // j stops short of i, so an entry always leaves its place at its own step. With four
        // entries IdleLook is swapped away from index 3 first, and nothing touches that index
        // again, so the first animation played is an AttackA. Next(0, 1) can only give 0, but the
        // draw is still made to stay in step with the game.
        for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 1; --i)
            std::swap(list[static_cast<size_t>(random.Next(0, i))], list[static_cast<size_t>(i)]);
        return std::vector<std::string>(list.rbegin(), list.rend());  // played from the end
    };
    // A copy of the generator predicts the draws without using them up. It has to be taken after
    // the setup and just before the first update, and only the robot is updated below, so that
    // nothing else draws in between.
    RandomGenerator shadow = *state->random;
    std::vector<std::string> wanted = expected_order({"AttackA", "AttackA", "AttackA", "IdleLook"}, shadow);
    // The same generator carries on, since the robot shuffles a second list once its first four
    // entries are played.
    const std::vector<std::string> second = expected_order({"AttackA", "AttackA", "AttackA", "IdleLook"}, shadow);
    wanted.insert(wanted.end(), second.begin(), second.end());
    std::vector<std::string> played;
    for (int32_t step = 0; step < 8; ++step) {
        robot->update();
        played.emplace_back(current(*robot).view_or_empty());
    }
    EXPECT_EQ(played, wanted);

    // A new phase empties the list at once.
    static_cast<AiCharacterController&>(*bossCharacter->controller).phase = 1;
    robot->update();
    EXPECT_EQ(robot->moveListPhase, 1);
    // Phase 1 drops IdleLook, which asks for exactly phase 0, and adds AttackLate twice: 3 + 2 = 5
    // entries, less the one this update played.
    EXPECT_EQ(robot->moveList.Count(), 4);  // 3 x AttackA, 2 x AttackLate, one played
    played.clear();
    played.emplace_back(current(*robot).view_or_empty());
    for (int32_t step = 0; step < 4; ++step) {
        robot->update();
        played.emplace_back(current(*robot).view_or_empty());
    }
    // The order after the phase change is not predicted, only the contents, so the names are
    // sorted before comparing.
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::string>{"AttackA", "AttackA", "AttackA", "AttackLate", "AttackLate"}));
}

TEST_F(RobotDriving, WithNothingToChooseTheRobotIdlesLooping)
{
    one_frame_animations({robot_animation("AttackNever", 1, {}, ComparisonEnum::none, 3, 0)});
    auto robot = spawn();
    seat_driver(*robot, Fix::from_int(50));
    // Starting from another animation makes the switch to Idle visible.
    robot->play_animation(String("Spawn"), false);
    robot->update();
    EXPECT_EQ(current(*robot), String("Idle"));
    EXPECT_TRUE(robot->isLooping);
    EXPECT_EQ(robot->moveList.Count(), 0);
}

TEST_F(RobotDriving, ALowLifeCandidateBoardsOverSwapTimeHealedToFullAndTheNextWaitsTheCooldown)
{
    one_frame_animations();
    data->swapTime = 4;
    data->seatPosition = FixVec3(Fix(), Fix::from_int(2), Fix());
    driverData->maxLife = Fix::from_int(100);
    auto robot = spawn();
    robot->isActive = true;
    robot->play_animation(String("Hidden"), false);
    auto stronger = candidate(Fix::from_int(30));
    auto weaker = candidate(Fix::from_int(20));
    robot->update();
    // The candidate with the lowest life goes first: 20 before 30.
    EXPECT_EQ(robot->driverUids[1], weaker->uid);
    EXPECT_EQ(weaker->life, Fix::from_int(100));  // the first driver is healed to full
    EXPECT_TRUE(weaker->isScriptControlled);
    EXPECT_EQ(current(*robot), String("Hidden"));
    EXPECT_EQ(weaker->sprite->AnimationName(), String("Jump"));
    // The update that starts the boarding also counts its first frame, so 4 becomes 3 and three
    // more updates finish it.
    EXPECT_EQ(robot->driverSwapTimer, 3);
    for (int32_t step = 0; step < 3; ++step) robot->update();
    EXPECT_EQ(robot->driverUids[0], weaker->uid);
    EXPECT_EQ(robot->driverUids[1], 0u);
    EXPECT_EQ(weaker->sprite->AnimationName(), String("MechaLand"));
    // On the seat, still half a unit up from the hop of the last frame.
    EXPECT_EQ(weaker->Position(),
              part(*robot, "body")->Position() + data->seatPosition + FixVec3(Fix(), Fix(0x8000), Fix()));
    // The default cooldown of 5 seconds is 300 frames, and the update that ends the boarding has
    // already taken one off.
    EXPECT_EQ(robot->driverSwapCooldown, 299);  // 5.0 s, one frame already counted

    // Left without a driver, the robot boards again 300 frames after the change.
    robot->driverUids[0] = 0;
    int32_t boardedAfter = 0;
    // The bound of 400 ends the loop even if nobody boards. With 299 frames left to count, the
    // 300th update is the first that can start a boarding.
    for (int32_t frame = 1; frame <= 400 && boardedAfter == 0; ++frame) {
        robot->update();
        if (robot->driverUids[1] != 0) boardedAfter = frame;
    }
    EXPECT_EQ(boardedAfter, 300);
    // The former driver was healed to 100, so the candidate with 30 now has the lowest life.
    EXPECT_EQ(robot->driverUids[1], stronger->uid);
    EXPECT_EQ(stronger->life, Fix::from_int(30));  // later drivers are not healed
}

TEST_F(RobotDriving, ASwapTimeOfZeroBoardsWithinTheFrame)
{
    one_frame_animations();
    data->swapTime = 0;
    auto robot = spawn();
    robot->isActive = true;
    robot->play_animation(String("Hidden"), false);
    auto driver = candidate(Fix::from_int(30));
    // Only lines logged from here on are counted, so the capture starts after the setup and right
    // before the update under test.
    LogLinesSince log;
    robot->update();
    EXPECT_EQ(robot->driverUids[0], driver->uid);
    EXPECT_EQ(robot->driverSwapTimer, 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(RobotDriving, ARobotThatKeepsItsDriverBoardsOnlyWhileHiddenOrWithOneCandidateLeft)
{
    one_frame_animations();
    // With a negative cooldown the robot does not change drivers on a timer.
    data->swapCooldown = Fix::from_int(-1);
    auto robot = spawn();
    robot->isActive = true;
    robot->play_animation(String("Idle"), false);
    auto first = candidate(Fix::from_int(30));
    auto second = candidate(Fix::from_int(20));
    for (int32_t step = 0; step < 5; ++step) robot->update();
    EXPECT_EQ(robot->driverUids[1], 0u);
    // Life 0 takes the second character out of the living candidates. That leaves one, which
    // permits boarding even though the robot is not in Hidden.
    second->life = Fix();
    robot->update();
    EXPECT_EQ(robot->driverUids[1], second->uid);  // the walk takes the lowest life, alive or not
}

TEST_F(RobotDriving, WithoutAnimationsARobotNeverDecidesNorBoards)
{
    auto robot = spawn();
    robot->isActive = true;
    candidate(Fix::from_int(30));
    // The fixture's data has no animations until a test sets them, and a willing candidate next to
    // an active robot must then change nothing for 20 frames.
    for (int32_t step = 0; step < 20; ++step) robot->update();
    EXPECT_EQ(robot->driverUids[0], 0u);
    EXPECT_EQ(robot->driverUids[1], 0u);
    EXPECT_EQ(robot->driverSwapTimer, 0);
}

TEST_F(RobotDriving, HealingRevivesADriverThatDiesInTheSameFrame)
{
    set_animations({robot_animation("Idle", 60)});
    data->healLife = Fix::from_int(2);
    auto robot = spawn();
    auto main = seat_driver(*robot, Fix::from_int(5));
    main->life = Fix();
    add_character(at(30, 3))->life = Fix::One;  // an enemy left: the robot does not break
    robot->update();
    // Both effects belong to one update: AirHit shows that the death was noticed at life 0, and
    // life 2 shows that the healing still followed.
    EXPECT_EQ(main->life, Fix::from_int(2));
    EXPECT_EQ(main->sprite->AnimationName(), String("AirHit"));
    // Moving the driver away first proves that the next update really puts him back. No seat
    // offset is set here, so the seat is the body's own position.
    main->sprite->position = FixVec3();
    robot->update();
    EXPECT_EQ(main->Position(), part(*robot, "body")->Position());  // seated again
    EXPECT_EQ(main->life, Fix::from_int(4));
}

TEST_F(RobotDriving, ADeadDriverFliesOffAndIsRemovedAndTheRobotBreaksWithNoEnemyLeft)
{
    set_animations({robot_animation("Idle", 60)});
    for (const bool enemyLeft : {false, true}) {
        auto robot = spawn();
        auto main = seat_driver(*robot, Fix());
        std::shared_ptr<Character> other;
        if (enemyLeft) {
            other = add_character(at(30, 3));
            other->life = Fix::One;
        }
        robot->update();
        EXPECT_EQ(main->sprite->AnimationName(), String("AirHit"));
        EXPECT_EQ(main->sprite->frameDurationMultiplier, Fix(0x8000));
        // The robot breaks in the same update in which its driver dies, but only if no living
        // enemy remains.
        EXPECT_EQ(robot->isBroken, !enemyLeft);
        const Fix height = main->Y();
        Fix speed = main->speed.y;
        EXPECT_EQ(speed, Fix(0x3333));
        robot->update();
        // The driver moves by the old speed first, and only then is half of gravity taken off.
        // Doing it the other way round would leave him lower by that amount.
        EXPECT_EQ(main->Y(), height + speed);
        EXPECT_EQ(main->speed.y, speed - game::Gravity() / Fix::from_int(2));
        // The driver's place is cleared and he leaves the character list within 20 more frames;
        // the bound keeps a driver who never leaves from hanging the test.
        for (int32_t step = 0; step < 20 && robot->driverUids[0] != 0; ++step) robot->update();
        EXPECT_EQ(robot->driverUids[0], 0u);
        EXPECT_FALSE(level->characterList.Contains(main));
        // The enemy is removed so that none is left over for another round of the loop.
        if (other) level->characterList.Remove(other);
    }
}

TEST_F(RobotDriving, BlankOrEmptyDataMakesAnInertRobot)
{
    EXPECT_EQ(level->spawn_robot(AssetRef_s<RobotData>(String("  ")), origin), nullptr);
    EXPECT_EQ(level->spawn_robot(AssetRef_s<RobotData>(), origin), nullptr);
    EXPECT_EQ(level->robotList.Count(), 0);
    auto empty = std::make_shared<RobotData>();
    put("robots/empty", empty);
    auto robot = level->spawn_robot(AssetRef_s<RobotData>(String("robots/empty")), origin);
    ASSERT_NE(robot, nullptr);
    // Robot uids count from 0, and the two refused spawns above used none up: the first robot gets
    // 0 and the next one 1.
    EXPECT_EQ(robot->uid, 0);
    EXPECT_EQ(robot->partUidArray.Length(), 0);
    EXPECT_EQ(robot->jointArray.Length(), 0);
    robot->isActive = true;
    for (int32_t step = 0; step < 5; ++step) level->update();
    EXPECT_EQ(robot->frame, 0);
    EXPECT_EQ(level->spawn_robot(AssetRef_s<RobotData>(String("robots/empty")), origin)->uid, 1);
}

TEST_F(RobotDriving, MissingPartsAndOversizedDataAreReportedOnceAndSurvived)
{
    data->seatPartName = String("nowhere");
    data->jointArray[0]->startPartName = String("ghost");
    data->jointArray[0]->startOffset = FixVec3(Fix::One, Fix(), Fix());
    data->jointArray[0]->jointCount = 1000000;
    one_frame_animations({robot_animation("AttackA", 1, {track("ghost", {pos_key(0, FixVec3()), shake_key(1)})},
                                          ComparisonEnum::greaterOrEqual, 1000000, 0)});
    // The capture has to start before spawn(), which already reports the joint count it cuts down.
    LogLinesSince log;
    auto robot = spawn();
    EXPECT_EQ(robot->jointArray.Length(), RobotInstance::maxJointCount);
    auto main = seat_driver(*robot, Fix::from_int(50));
    main->sprite->position = FixVec3(Fix::from_int(3), Fix(), Fix());
    robot->play_animation(String("Idle"), false);
    for (int32_t step = 0; step < 3; ++step) robot->update();
    EXPECT_EQ(main->Position(), FixVec3(Fix::from_int(3), Fix(), Fix()));  // no seat: the driver stays
    // The list is filled only up to its limit, far below the weight of 1000000, and three updates
    // have played three entries from it.
    EXPECT_EQ(robot->moveList.Count(), RobotInstance::maxMoveListCount - 3);
    // From the origin plus the start offset to the arm.
    const FixVec3 start(Fix::One, Fix(), Fix());
    // The factor is 0x20000 / 128 = 1024, plus 1 is 1025, halved is 512 raw: the first joint sits
    // 1/128 of the way to the arm. As the start part does not exist, the offset is measured from
    // the world origin.
    EXPECT_EQ(robot->jointArray[0]->sprite->position,
              start + (part(*robot, "arm")->Position() - start) * Fix(((0x20000 / 128) + 1) / 2));
    EXPECT_EQ(log.lines().size(), 4u);  // too many joints, too many moves, no seat, no chain start

    // A chain of a negative count has no joints.
    data->jointArray[0]->jointCount = -3;
    // A new robot is needed, since the joints are made when it spawns.
    EXPECT_EQ(spawn()->jointArray.Length(), 0);
}

TEST_F(RobotDriving, IndexesOfADumpThatNameNothingAreSkipped)
{
    one_frame_animations();
    data->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{std::make_shared<CharacterData::Hit>()};
    // The data has a single hit, so id 7 points past the end of the hit array.
    data->animationArray[2] = robot_animation("Idle", 5, {track("arm", {hit_key(0, 7)})});
    auto robot = spawn();
    robot->play_animation(String("Idle"), false);
    // None of these values names anything: no character has these uids, the chain has no joint 42
    // and there are only four animations. The updates have to step over them and clear the stale
    // driver uid and shake.
    robot->driverUids = Array<uint32_t>{999, 998};
    auto shake = std::make_shared<RobotInstance::JointFx::Shake>();
    shake->jointId = 42;
    shake->timer = 3;
    robot->jointFxList.Add(shake);
    robot->animId = 77;
    auto arm = part(*robot, "arm");
    LogLinesSince log;
    for (int32_t step = 0; step < 40; ++step) level->update();
    EXPECT_EQ(robot->jointFxList.Count(), 0);
    EXPECT_EQ(robot->driverUids[0], 0u);
    EXPECT_EQ(arm->hitObjectList.Count(), 0);  // a hit the data does not have: a closed window
    // A valid animation is played again so that the key with hit 7 is surely the current one when
    // the arm tests its hits.
    robot->play_animation(String("Idle"), false);
    robot->update_animation(1, false);
    arm->update_hits();
    EXPECT_EQ(log.lines().size(), 1u);

    // The level has one robot, so index 12 has no parent. The three calls below check nothing by
    // value; they have to return without one.
    arm->robotId = 12;
    EXPECT_EQ(arm->ParentRobot(), nullptr);
    arm->update();
    arm->update_hits();
    arm->receive_hit(nullptr, std::make_shared<CharacterData::Hit>(), Vec3());
    // Joints treat a bad index differently from parts: a part gets no parent, a joint gets the
    // last robot in the list.
    robot->jointArray[0]->robotId = 5;  // clamped to the last robot
    EXPECT_EQ(robot->jointArray[0]->ParentRobot(), robot);
}

TEST_F(RobotDriving, RobotsRunBetweenTheGroundPickupsAndTheCharacters)
{
    set_animations({robot_animation("Idle", 60)});
    auto robot = spawn();
    std::vector<level_step_trace::StepEnum> steps;
    level_step_trace::listener = &steps;
    level->update();
    // The listener points at a local vector, so it has to be cleared before the test ends, or
    // later updates would write to freed memory.
    level_step_trace::listener = nullptr;
    EXPECT_EQ(robot->frame, 1);
    const auto robots = std::find(steps.begin(), steps.end(), level_step_trace::StepEnum::robots);
    // The neighbours are read through this iterator, so the test must stop here if the step was
    // never recorded.
    ASSERT_NE(robots, steps.end());
    EXPECT_EQ(*(robots - 1), level_step_trace::StepEnum::groundPickups);
    EXPECT_EQ(*(robots + 1), level_step_trace::StepEnum::characters);
}

TEST_F(RobotDriving, AnUnknownAnimationNameIsLoggedAndChangesNothing)
{
    set_animations({robot_animation("Idle", 60), robot_animation("Walk", 60)});
    auto robot = spawn();
    // Index 1 and frame 9 both differ from the starting values, so a fallback to the first
    // animation or a restart would be noticed.
    robot->play_animation(1, true);
    robot->frame = 9;
    LogLinesSince log;
    robot->play_animation(String("Fly"), false);
    EXPECT_EQ(robot->animId, 1);
    EXPECT_EQ(robot->frame, 9);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Robot animation not found: Fly"), std::string::npos);
}

}  // namespace
