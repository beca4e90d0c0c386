// The AI controller and the leaves' steering on the fighter stage: the
// first frame, the weighted move order, walking to a point, the blocked
// count, facing, the separation point, waits and the move-toward speed.
#include "gameplay/ai/bt_trees.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/objects/pickup_instance.h"
#include "fighter_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Result = BtNodeInstance::ResultEnum;

// A leaf kind used only to reach the steering operations from a test.
class Probe final : public BtNodeInstanceBase<BtWait, Probe> {
public:
    // Neither override is reached by these tests: they call the inherited steering operations
    // straight on the probe, so no tree has to run.
    Result internal_update(const BtWait& /*data*/) override { return Result::running; }
    void internal_reset(const BtWait& /*data*/) override {}
};

// Sets up a duel for each test: the player at x 10 and an AI at x 4, both at z -3, with the AI's
// target already chosen by uid. Tests change single values from there.
class AiController : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        // The fixed seed comes before the spawns, so whatever they draw is the same on each run.
        state->random->init(99);
        player = spawn(0, FixVec3(Fix::from_int(10), Fix(), Fix::from_int(-3)));
        enemy = spawn(-1, FixVec3(Fix::from_int(4), Fix(), Fix::from_int(-3)));
        ai().targetCharacterRef.uid = player->uid;
    }
    // The cast is unchecked, so it holds only while `enemy` is a character spawned with -1, which
    // gets an AI controller.
    AiCharacterController& ai() { return static_cast<AiCharacterController&>(*enemy->controller); }

    // An animation of that name with a detection box, appended to the sprite.
    void detected_animation(const char* name)
    {
        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        animation->set_Name(String(name));
        animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(10);
        AnimatedSpriteData::Box_s box;
        box.box = BoundingBox2d_s(0, 0, 2, 3);
        box.type = CollisionBoxEnum::detection;
        // As long as the ten frames of the animation, so the box covers it from start to end.
        box.duration = 10;
        animation->boxArray = Array<AnimatedSpriteData::Box_s>{box};
        const int32_t count = sprite->animationArray.Length();
        Array<std::shared_ptr<AnimatedSpriteData::Animation>> array(count + 1);
        for (int32_t i = 0; i < count; ++i) array[i] = sprite->animationArray[i];
        array[count] = animation;
        sprite->animationArray = array;
        // Comes last, so that the sprite is told of the change when the longer array is already in
        // place.
        sprite->on_root_asset_modified("Sprites/fighter");
    }

    std::shared_ptr<Character> player;
    std::shared_ptr<Character> enemy;
    Probe probe;
};

TEST_F(AiController, OnItsFirstFrameAnAiOnlyStopsAndItsTreeRunsFromTheSecond)
{
    auto walkRight = std::make_shared<BtSmallMove>();
    walkRight->direction = BtSmallMove::MoveDirEnum::right;
    // The whole tree is this one leaf, so any walking seen below comes from it.
    data->btRootRef.asset = walkRight;
    ai().initialize();
    // Leftovers that differ from the cleared state; without them the checks after the first update
    // would pass even if it cleared nothing.
    ai().WalkFactor = Fix::from_int(3);
    ai().PrepareDash = true;
    ai().AttackButton = MoveConditionEnum::pressX;
    ai().update();
    EXPECT_EQ(ai().WalkFactor, Fix());
    EXPECT_FALSE(ai().PrepareDash);
    EXPECT_EQ(ai().AttackButton, MoveConditionEnum::None);
    EXPECT_FALSE(ai().isFirstFrame);
    // With the first frame used up, this update reaches the leaf, which asks for a full walk to
    // the right.
    ai().update();
    EXPECT_EQ(ai().WalkFactor, Fix::One);
    EXPECT_EQ(ai().analogStickDirection, FixVec2(Fix::One, Fix()));
}

TEST_F(AiController, InitializeDrawsTheFollowDistanceFirstAndStartsTheCooldownsMarkedForTheStart)
{
    detected_animation("Punch");
    auto punch = add_move("Punch", C::None, StanceEnum::stand);
    punch->aiCooldown = 30;
    punch->aiCooldownSetAtStart = true;
    auto kick = add_move("Kick", C::None, StanceEnum::stand);
    kick->aiCooldown = 40;
    // A copy taken before `initialize` replays its draws. The follow distance must match the
    // copy's first draw, from 1.5 (0x18000) to 5, so any draw made ahead of it would break the
    // check.
    RandomGenerator expected = *state->random;
    ai().initialize();
    EXPECT_EQ(ai().followPlayerDistance, expected.get_fix(Fix(0x18000), Fix::from_int(5)));
    Array<AiCharacterController::MoveInfo_s>& infos = ai().MoveInfoArray();
    ASSERT_EQ(infos.Length(), 2);
    EXPECT_EQ(infos[0].cooldownTimer, 30);
    // The kick has a cooldown of 40 but is not marked for the start, so its timer stays at 0.
    EXPECT_EQ(infos[1].cooldownTimer, 0);
}

TEST_F(AiController, AHeldWeaponFreezesTheCooldownsMarkedToRunOnlyWithoutOne)
{
    add_move("Punch", C::None, StanceEnum::stand)->aiCooldownDecreaseOnlyWhenNoWeapon = true;
    add_move("Kick", C::None, StanceEnum::stand);
    // Held by reference, so the checks after each update read the live timers. Entries follow the
    // order of the `add_move` calls: 0 is the punch, 1 the kick.
    Array<AiCharacterController::MoveInfo_s>& infos = ai().MoveInfoArray();
    ASSERT_EQ(infos.Length(), 2);
    infos[0].cooldownTimer = 5;
    infos[1].cooldownTimer = 5;
    enemy->heldPickup = std::make_shared<PickupInstance>();
    // Three updates with a weapon in hand: the marked punch stays at 5 while the kick goes from 5
    // to 2.
    for (int32_t frame = 0; frame < 3; ++frame) ai().update();
    EXPECT_EQ(infos[0].cooldownTimer, 5);
    EXPECT_EQ(infos[1].cooldownTimer, 2);
    enemy->heldPickup = nullptr;
    // Without the weapon both run again and lose one each, so the punch resumes from 5 and does
    // not catch up on the frames it missed.
    ai().update();
    EXPECT_EQ(infos[0].cooldownTimer, 4);
    EXPECT_EQ(infos[1].cooldownTimer, 1);
}

TEST_F(AiController, TheMoveOrderIsAWeightedDrawWithoutReplacementThatAMoveUnfitToOpenNeverHeads)
{
    detected_animation("Punch");
    detected_animation("Kick");
    detected_animation("Nothing");
    auto punch = add_move("Punch", C::None, StanceEnum::stand);
    auto kick = add_move("Kick", C::None, StanceEnum::stand);
    auto leap = add_move("Leap", C::None, StanceEnum::stand);  // no animation, so no detection box
    auto nothing = add_move("Nothing", C::None, StanceEnum::stand);
    punch->aiWeight = 2;
    kick->aiWeight = 1;
    // Has a detection box like the punch and the kick, so only its zero weight keeps it out of the
    // order.
    nothing->aiWeight = 0;
    for (const bool kickMayOpen : {true, false}) {
        kick->aiCanBeFirst = kickMayOpen;
        for (int32_t round = 0; round < 12; ++round) {
            // The copy predicts this round's draws. It is taken anew each round because every
            // shuffle moves the real generator on.
            RandomGenerator expected = *state->random;
            ai().shuffle_moves_order();
            // The weights 2 and 1 add up to 3: a draw of 0 or 1 picks the punch, a draw of 2 the
            // kick.
            const bool punchFirst = expected.Next(0, 3) < 2;
            // The second draw ranges over the weight left, 1 after the punch or 2 after the kick.
            // Its value decides nothing with one move remaining, but it must be taken to keep both
            // generators in step.
            expected.Next(0, punchFirst ? 1 : 2);
            // A kick drawn first but not allowed to open gives way to the punch, so the order is
            // then 0, 1 whatever was drawn.
            const std::vector<int32_t> drawn = punchFirst || !kickMayOpen ? std::vector<int32_t>{0, 1}
                                                                           : std::vector<int32_t>{1, 0};
            // Still two after many rounds, so a shuffle replaces the former order and does not
            // append to it.
            ASSERT_EQ(ai().orderedMoveIdList.Count(), 2);
            EXPECT_EQ(std::vector<int32_t>({ai().orderedMoveIdList[0], ai().orderedMoveIdList[1]}), drawn);
            EXPECT_EQ(state->random->Next(), expected.Next()) << "two draws a shuffle";
        }
    }
    (void)leap;
}

TEST_F(AiController, ADetectorCheckingEveryoneCountsAnAllyInIt)
{
    const std::shared_ptr<Character> ally = spawn(-1, FixVec3(Fix::from_int(6), Fix(), Fix::from_int(-3)));
    // The ally was spawned after the enemy, so the current character is set back to the AI under
    // test.
    game::character = enemy;
    // All the boxes share their height and depth and reach one unit to each side, so x alone
    // decides whether two of them meet.
    const auto around = [](Fix x) {
        return FixBoundingBox3d_s{FixVec3(x - Fix::One, Fix(), Fix::from_int(2)), FixVec3(x + Fix::One, Fix::from_int(2), Fix::from_int(4))};
    };
    ally->hurtBox = around(Fix::from_int(6));
    player->hurtBox = around(Fix::from_int(10));
    // Spans x 5 to 7: it covers the ally and misses the player, whose box spans 9 to 11. Only the
    // check-all flag can turn the answer to true.
    const FixBoundingBox3d_s detector = around(Fix::from_int(6));
    EXPECT_FALSE(ai().detector_intersect_target(detector));
    data->aiDetectorCheckAll = true;
    EXPECT_TRUE(ai().detector_intersect_target(detector));
    EXPECT_FALSE(ai().detector_intersect_target(around(Fix::from_int(20))));
}

TEST_F(AiController, WalkToArrivesWithinItsToleranceAndShortensTheLastStep)
{
    const FixVec2 own = enemy->LevelSpacePosition();
    const FixVec2 tolerance(Fix(655), Fix(655));
    // A marker value no walk would set; finding it unchanged shows that arriving leaves the walk
    // factor alone.
    ai().WalkFactor = Fix::from_int(7);
    EXPECT_TRUE(probe.walk_to(own + FixVec2(Fix(983), Fix(983)), tolerance));  // 0.015 on both axes
    EXPECT_EQ(ai().WalkFactor, Fix::from_int(7));
    // Being near on one axis is not enough: the 0.3 left on the other is more than a frame's walk,
    // so the factor is a full 1.
    EXPECT_FALSE(probe.walk_to(own + FixVec2(Fix(655), Fix(19661)), tolerance));  // 0.01 and 0.3
    EXPECT_EQ(ai().WalkFactor, Fix::One);
    // 0.05 away at a walk of 0.1 a frame: half a step.
    const Fix dist = Fix(3277);
    EXPECT_FALSE(probe.walk_to(own + FixVec2(dist, Fix()), tolerance));
    // The divisor 0x1999 is the walk of about 0.1 a frame, so 0.05 / 0.1 gives a factor near 0.5
    // and the step ends at the goal, not past it.
    EXPECT_EQ(ai().WalkFactor, dist / Fix(0x1999));
    EXPECT_EQ(ai().analogStickDirection, FixVec2(Fix::One, Fix()));
}

TEST_F(AiController, ABlockedWalkIsReportedOnEveryFourthBlockedFrame)
{
    // The normal points left, against a walk to a goal on the right.
    enemy->lastFrameBackgroundCollisionNormal = FixVec2(Fix::from_int(-1), Fix());
    // Equal positions mean the character did not move in the last frame.
    enemy->previousPosition = enemy->Position();
    const FixVec2 goal = enemy->LevelSpacePosition() + FixVec2(Fix::from_int(5), Fix());
    std::vector<bool> answers;
    for (int32_t frame = 1; frame <= 8; ++frame) answers.push_back(probe.is_blocked_by_collision(goal));
    // The second true, on the eighth call, shows that the count starts over after each report.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, false, false, false, true}));
}

TEST_F(AiController, AnAiAtItsTargetsXKeepsItsFacingAndStandsOnTheTargetsRight)
{
    // With equal x there is no side to turn to, the case where a facing taken from the sign of the
    // difference would be zero.
    enemy->set_Position(FixVec3(player->X(), Fix(), enemy->Z()));
    ai().direction = Fix::from_int(-1);
    EXPECT_TRUE(probe.look_at_target());
    EXPECT_EQ(ai().direction, Fix::from_int(-1));
    const Fix x = probe.get_x_position_for_separating_distance(Fix::One);
    // The asked distance is a gap between hurt boxes, so both half widths are added to it. The
    // plus sign is the choice of the right side at equal x.
    EXPECT_EQ(x, player->X() + Fix::One + player->MainHurtBoxHalfWidth() + enemy->MainHurtBoxHalfWidth());
}

TEST_F(AiController, ATargetInADepthZoneIsAvoidedUntilTwentyFramesAfterItsLastDetection)
{
    data->aiAvoidTargetFromDepth = std::make_shared<CharacterData::AiAvoidTargetFromDepth>();  // the default zones
    const FixVec2 own = enemy->LevelSpacePosition();
    player->set_LevelSpacePosition(own + FixVec2(Fix(), Fix(0x8000)));  // half a unit deeper, same x
    EXPECT_TRUE(probe.avoid_target_from_depth());
    // The detection itself starts the timer that later keeps the avoidance going.
    EXPECT_EQ(enemy->moveAwayFromDepthTimer, 20);
    EXPECT_GT(ai().WalkFactor, Fix());
    player->set_LevelSpacePosition(own + FixVec2(Fix::from_int(6), Fix()));  // out of both zones
    // Cleared so that the walk checked below can only come from the next call.
    ai().WalkFactor = Fix();
    enemy->moveAwayFromDepthTimer = 1;  // the character's frames count it down
    EXPECT_TRUE(probe.avoid_target_from_depth());
    EXPECT_GT(ai().WalkFactor, Fix());
    enemy->moveAwayFromDepthTimer = 0;
    EXPECT_FALSE(probe.avoid_target_from_depth());
    // 0.5 - 1 puts the target half a unit to the other side. The timer is at 0 here, so only a new
    // detection can answer true.
    player->set_LevelSpacePosition(own + FixVec2(Fix(), Fix(0x8000) - Fix::from_int(1)));  // the mirrored zone
    EXPECT_TRUE(probe.avoid_target_from_depth());
}

TEST_F(AiController, AWaitLastsItsDurationTimesTheMultiplierRoundedUp)
{
    auto wait = std::make_shared<BtWait>();
    wait->duration = 10;
    wait->durationAddedRandom = 0;
    // 10 x 1.5 is exactly 15 frames; 22938 is about 0.35, and 10 x 0.35 = 3.5 goes up to 4.
    for (const auto& [multiplier, frames] : std::vector<std::pair<Fix, int32_t>>{{Fix(0x18000), 15}, {Fix(22938), 4}}) {
        mode->difficulty->waitDurationMultiplier = multiplier;
        const std::shared_ptr<BtNodeInstance> instance = bt_trees::create_full_instance(*wait);
        // Starts at 1 because the update that ends the loop is not counted in its body.
        int32_t updates = 1;
        while (instance->update(*wait) == Result::running) ++updates;
        EXPECT_EQ(updates, frames);
    }
}

TEST_F(AiController, MovingTowardTheTargetAddsTheDifficultysSpeedUpToOneAndAHalf)
{
    auto toward = std::make_shared<BtMoveTowardTarget>();
    ai().lineOfSightToTarget = true;
    mode->difficulty->is3p4pExceptionsEnabled = false;
    // An addition of 0.2 gives a factor of 1.2; an addition of 0.8 would give 1.8 and is held at
    // 1.5.
    for (const auto& [additional, factor] : std::vector<std::pair<Fix, Fix>>{{Fix(13107), Fix(78643)}, {Fix(52429), Fix(0x18000)}}) {
        mode->difficulty->moveTowardTargetAdditionalSpeed = additional;
        const std::shared_ptr<BtNodeInstance> instance = bt_trees::create_full_instance(*toward);
        EXPECT_EQ(instance->update(*toward), Result::running);
        EXPECT_EQ(ai().WalkFactor, factor);
    }
}

TEST_F(AiController, AMoveTowardThatNeverArrivesEndsOnItsHundredAndTwentiethUpdate)
{
    ai().lineOfSightToTarget = true;
    // The flag changes only the result at the end of the time, not its length: both cases take 120
    // updates.
    for (const bool success : {false, true}) {
        auto toward = std::make_shared<BtMoveTowardTarget>();
        toward->successAtTimerEnd = success;
        const std::shared_ptr<BtNodeInstance> instance = bt_trees::create_full_instance(*toward);
        int32_t updates = 1;
        Result result;
        while ((result = instance->update(*toward)) == Result::running) ++updates;  // nobody moves: states never run
        EXPECT_EQ(updates, 120);
        EXPECT_EQ(result, success ? Result::succeeded : Result::failed);
    }
}

TEST_F(AiController, WithOneAttackerAllowedASecondAisAttackFailsWhileTheFirstAttacks)
{
    detected_animation("Punch");
    auto punch = add_move("Punch", C::None, StanceEnum::stand);
    punch->aiWeight = 1;
    punch->aiDetectorHalfDepth = Fix::One;
    // The second AI stands facing the player, its detector over the player's hurt box.
    auto second = spawn(-1, FixVec3(Fix::from_int(11), Fix(), Fix::from_int(-3)));
    // The second AI is at x 11, to the right of the player at 10, so it has to face left.
    second->change_direction(Fix::from_int(-1));
    player->hurtBox = FixBoundingBox3d_s{FixVec3(Fix::from_int(9), Fix(), Fix::from_int(-4)),
                                         FixVec3(Fix::from_int(10), Fix::from_int(3), Fix::from_int(-2))};
    auto& other = static_cast<AiCharacterController&>(*second->controller);
    other.targetCharacterRef.uid = player->uid;
    other.lineOfSightToTarget = true;
    mode->difficulty->maxEnemiesAttackingAtTheSameTime = 1;
    mode->difficulty->is3p4pExceptionsEnabled = false;
    game::character = second;
    // The attack picks from the shuffled order, so this has to come before the leaf's first
    // update.
    other.shuffle_moves_order();
    auto attack = std::make_shared<BtAttack>();
    const std::shared_ptr<BtNodeInstance> instance = bt_trees::create_full_instance(*attack);
    // Set by hand, this makes the first AI fill the only attacker's place.
    ai().isAttacking = true;
    EXPECT_EQ(instance->update(*attack), Result::failed);
    ai().isAttacking = false;
    // The same instance succeeds in starting once the place is free, so the refusal came from the
    // limit and not from the move or its detector.
    EXPECT_EQ(instance->update(*attack), Result::running);
    EXPECT_EQ(static_cast<BtAttackInstance&>(*instance).selectedMoveId, 0);
}

TEST_F(AiController, AGrabThatNeverStartsWalksItsDurationAndAnUntakableTargetAtHandFailsAtOnce)
{
    auto grab = std::make_shared<BtGrab>();
    grab->duration = 3;
    game::character = enemy;
    std::shared_ptr<BtNodeInstance> instance = bt_trees::create_full_instance(*grab);
    for (int32_t frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(instance->update(*grab), Result::running) << frame;
        // The timer reads 2 after each of the three updates, so every update of the grab sets it
        // afresh.
        EXPECT_EQ(ai().canGrabTimer, 2);
        EXPECT_GT(ai().WalkFactor, Fix()) << "walking in";
    }
    // The duration of 3 allows three running updates; the fourth gives up.
    EXPECT_EQ(instance->update(*grab), Result::failed);

    // Standing on an invincible target: no grab can come of it.
    enemy->init_position(player->Position());
    player->invincibleTimer = 10;
    instance = bt_trees::create_full_instance(*grab);
    EXPECT_EQ(instance->update(*grab), Result::failed);
    player->invincibleTimer = 0;
    // A new instance, as the former one has ended. Position and target are unchanged, so running
    // now shows that invincibility alone caused the failure.
    instance = bt_trees::create_full_instance(*grab);
    EXPECT_EQ(instance->update(*grab), Result::running);
}

}  // namespace
