// The jump and path leaves on the fighter stage: jumping or walking to the
// level's AI positions and reserving them, circling the target, and passing
// it on a curve.
#include "core/fix_math.h"
#include "gameplay/ai/bt_trees.h"
#include "gameplay/characters/bt_leaf_instances.h"
#include "gameplay/characters/character_state.h"
#include "fighter_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Result = BtNodeInstance::ResultEnum;

// The player stands at level position (10, 3) and the enemy at (4, 3), so the target is 6 to the
// right on the same line. World z is the level's depth negated. Tests update single leaves and
// read what they leave in the enemy's controller; nobody moves unless a test moves them.
class PathLeaves : public FighterStage {
protected:
    void SetUp() override
    {
        FighterStage::SetUp();
        animations({{"Stand", 6}, {"Walk", 8}, {"JumpStart", 3}, {"Jump", 16}});
        state->random->init(7);
        player = spawn(0, FixVec3(Fix::from_int(10), Fix(), Fix::from_int(-3)));
        enemy = spawn(-1, FixVec3(Fix::from_int(4), Fix(), Fix::from_int(-3)));
        ai().targetCharacterRef.uid = player->uid;
    }

    // Valid because the enemy is spawned with player id -1 and so has an AI controller; the cast
    // itself checks nothing.
    AiCharacterController& ai() { return static_cast<AiCharacterController&>(*enemy->controller); }

    // The level's AI positions, none reserved.
    void ai_positions(std::initializer_list<FixVec2> points)
    {
        Array<std::shared_ptr<LevelObject::AiPosition>> positions(static_cast<int32_t>(points.size()));
        int32_t i = 0;
        for (const FixVec2 point : points) {
            positions[i] = std::make_shared<LevelObject::AiPosition>();
            positions[i]->id = i;
            positions[i]->position = point;
            ++i;
        }
        WorldStage::data->_aiPositionArray = positions;
        // Runs parallel to the positions by index and must have the same length. A fresh array
        // also drops reservations left by earlier calls.
        level->aiPositionInstanceArray = Array<AiPositionInstance_s>(positions.Length());
    }

    // Updates `leaf` as the acting AI `who`.
    template <class TData>
    static Result update(const std::shared_ptr<Character>& who, BtNodeInstance& leaf, const TData& data)
    {
        // Leaves act for the global character, so it is set on each call; tests with two AIs can
        // then mix their updates freely.
        game::character = who;
        return leaf.update(data);
    }

    std::shared_ptr<Character> player;
    std::shared_ptr<Character> enemy;
};

TEST_F(PathLeaves, AJumpWaitsForTheStandingStateThenChoosesAndJumpsInTheSameFrame)
{
    ai_positions({at(8, 1)});
    BtJumpTo jump;
    const std::shared_ptr<BtNodeInstance> leaf = bt_trees::create_full_instance(jump);
    auto& instance = static_cast<BtJumpToInstance&>(*leaf);
    // Not a state to jump from: the leaf waits with step -1 and has chosen nothing. Once the state
    // is StandWalk, a single update both picks the position and presses jump, going straight to
    // step 1.
    enemy->state->ChangeState(K::StandMove);
    EXPECT_EQ(update(enemy, *leaf, jump), Result::running);
    EXPECT_EQ(instance.step, -1);
    EXPECT_FALSE(ai().Jump);

    enemy->state->ChangeState(K::StandWalk);
    EXPECT_EQ(update(enemy, *leaf, jump), Result::running);
    EXPECT_EQ(instance.step, 1);
    EXPECT_EQ(instance.targetIndex, 0);
    EXPECT_TRUE(ai().Jump);
    EXPECT_EQ(ai().jumpLevelSpaceSpeed,
              enemy->get_speed_to_jump_to_target(at(8, 1), data->jumpVerticalSpeed, jump.maxHorizontalSpeed));
    // Rules out that the equality above held merely because both speeds were zero.
    EXPECT_NE(ai().jumpLevelSpaceSpeed, FixVec2());

    // Taking off, in the air, then landing; a landing in a hit state fails.
    EXPECT_EQ(update(enemy, *leaf, jump), Result::failed) << "still standing without the take-off animation";
    for (const K end : {K::StandWalk, K::StandHit}) {
        // The leaf is used again for both endings, so its step has to go back to the start first.
        leaf->reset(jump);
        EXPECT_EQ(update(enemy, *leaf, jump), Result::running);
        // The tests change the state by hand, as no character is stepped: seeing Jump takes the
        // leaf to step 2, and leaving it ends the leaf. Landing in StandWalk succeeds, being hit
        // fails.
        enemy->state->ChangeState(K::Jump);
        EXPECT_EQ(update(enemy, *leaf, jump), Result::running);
        EXPECT_EQ(instance.step, 2);
        EXPECT_EQ(update(enemy, *leaf, jump), Result::running);
        enemy->state->ChangeState(end);
        EXPECT_EQ(update(enemy, *leaf, jump), end == K::StandWalk ? Result::succeeded : Result::failed);
        // The next round can start its jump only from a standing state, which the hit ending would
        // not leave.
        enemy->state->ChangeState(K::StandWalk);
    }
}

TEST_F(PathLeaves, AReservationHoldsFromTheReserversNextUpdateAndADurationOfZeroReservesNothing)
{
    // Both AIs prefer the nearest position in x; the other one is farther.
    ai_positions({at(5, 3), at(9, 3)});
    // Placed exactly where the first AI stands, so both measure the same distances in x, 1 and 5,
    // and only a reservation can make them choose differently.
    auto second = spawn(-1, FixVec3(Fix::from_int(4), Fix(), Fix::from_int(-3)));
    static_cast<AiCharacterController&>(*second->controller).targetCharacterRef.uid = player->uid;
    for (const int32_t duration : {30, 0}) {
        BtJumpTo jump;
        jump.sortingMethod = BtJumpTo::MethodEnum::clothestX;
        jump.invalidateTargetForOtherAiDuration = duration;
        // Clears the timer of the round before, or the 30 frames would still block position 0 when
        // the duration is 0.
        level->aiPositionInstanceArray = Array<AiPositionInstance_s>(2);
        const auto first = bt_trees::create_full_instance(jump);
        const auto sameFrame = bt_trees::create_full_instance(jump);
        // Each attempt needs its own instance, because a leaf keeps the target it has chosen and
        // would not look again.
        const auto nextFrame = bt_trees::create_full_instance(jump);
        update(enemy, *first, jump);
        update(second, *sameFrame, jump);
        EXPECT_EQ(static_cast<BtJumpToInstance&>(*sameFrame).targetIndex, 0) << "the choice is not reserved yet";
        // The second update of the first AI writes the reservation. With 30 the next chooser is
        // pushed to position 1; with 0 the timer stays 0 and position 0 is still open.
        update(enemy, *first, jump);
        EXPECT_EQ(level->aiPositionInstanceArray[0].invalidTimer, duration);
        update(second, *nextFrame, jump);
        EXPECT_EQ(static_cast<BtJumpToInstance&>(*nextFrame).targetIndex, duration > 0 ? 1 : 0);
    }
}

TEST_F(PathLeaves, AWalkingJumpLeafWalksAndSucceedsWithinItsTolerance)
{
    BtJumpTo walk;
    // A factor of 0.5 turns the jump into a walk, so the jump button has to stay unpressed
    // throughout.
    walk.walkSpeedFactor = Fix(0x8000);
    const FixVec2 own = enemy->LevelSpacePosition();
    for (const auto& [offset, first] : std::vector<std::pair<FixVec2, Result>>{
             {FixVec2(Fix(9830), Fix(-9830)), Result::succeeded},  // 0.15 off on both axes
             {FixVec2(Fix::from_int(3), Fix()), Result::running}}) {
        ai_positions({own + offset});
        const auto leaf = bt_trees::create_full_instance(walk);
        // Cleared so that a value left by the case before cannot pass for one written by this
        // leaf.
        ai().WalkFactor = Fix();
        // The first update just chooses and answers running, even when the position is already
        // within reach; the second one measures the distance.
        EXPECT_EQ(update(enemy, *leaf, walk), Result::running);
        EXPECT_FALSE(ai().Jump);
        EXPECT_EQ(update(enemy, *leaf, walk), first);
        EXPECT_EQ(ai().WalkFactor, first == Result::running ? walk.walkSpeedFactor : Fix());
    }
}

TEST_F(PathLeaves, AJumpLeafWithoutACandidateFails)
{
    BtJumpTo jump;
    const auto leaf = bt_trees::create_full_instance(jump);
    EXPECT_EQ(update(enemy, *leaf, jump), Result::failed) << "no AI positions";
    ai_positions({at(5, 3)});
    // The zone reaches 20 each way from the target at (10, 3), and the position at (5, 3) is only
    // 5 away, so it is ruled out.
    jump.forbidenZoneAroundTarget = FixVec2(Fix::from_int(20), Fix::from_int(20));
    EXPECT_EQ(update(enemy, *leaf, jump), Result::failed) << "the only position is next to the target";
    // Lifted again so that the index list alone can cause the last failure: the level has just
    // position 0 and the list allows just 4.
    jump.forbidenZoneAroundTarget = FixVec2();
    jump.validIndexArray = Array<int32_t>{4};
    EXPECT_EQ(update(enemy, *leaf, jump), Result::failed) << "not a listed position";
}

TEST_F(PathLeaves, CirclingFailsWhenTheTargetsLineIsWalledAboveAndBelow)
{
    BtMoveToOtherSideOfTarget circle;
    // The two walls lie above and below the target at depth 3 and leave open the strip from 2.4 to
    // 3.6, so neither way round is free.
    add_zone(DecorZoneEnum::collision, {{8, 3.6}, {12, 3.6}, {12, 4}, {8, 4}});
    add_zone(DecorZoneEnum::collision, {{8, 2}, {12, 2}, {12, 2.4}, {8, 2.4}});
    const auto leaf = bt_trees::create_full_instance(circle);
    EXPECT_EQ(update(enemy, *leaf, circle), Result::failed);
}

TEST_F(PathLeaves, CirclingFailsWithoutRoomBehindTheTarget)
{
    BtMoveToOtherSideOfTarget circle;
    // The wall starts 1 past the target, on the side away from the enemy, and covers depths 0 to
    // 6, so there is nowhere behind it to go.
    add_zone(DecorZoneEnum::collision, {{11, 0}, {12, 0}, {12, 6}, {11, 6}});
    const auto leaf = bt_trees::create_full_instance(circle);
    EXPECT_EQ(update(enemy, *leaf, circle), Result::failed);
}

TEST_F(PathLeaves, CirclingGivesUpAfter61FramesWithoutProgress)
{
    // The AI is not stepped, so it never gets nearer: its 62nd update gives up.
    BtMoveToOtherSideOfTarget circle;
    const auto leaf = bt_trees::create_full_instance(circle);
    // Starts at 1 because the loop counts just the updates that answered running: 61 of them raise
    // it to 62, the number of the update that ended the leaf.
    int32_t updates = 1;
    while (update(enemy, *leaf, circle) == Result::running) ++updates;
    EXPECT_EQ(updates, 62);
    // The leaf did steer while it ran, so the ending comes from missing progress and not from
    // never having had a route.
    EXPECT_NE(ai().analogStickDirection, FixVec2());
}

TEST_F(PathLeaves, PassingDiagonallyAppliesOnlyNearTheTargetOffItsLine)
{
    BtAvoidTargetDiagonally pass;
    const auto leaf = bt_trees::create_full_instance(pass);
    // Takes a depth as the level counts it and negates it for world z, so place(9, 4) is level
    // position (9, 4).
    const auto place = [&](double x, double depth) { enemy->set_Position(FixVec3(Fix::from_float(float(x)), Fix(), Fix::from_float(float(-depth)))); };
    place(9, 3);  // on the target's line
    EXPECT_EQ(update(enemy, *leaf, pass), Result::failed);
    place(7, 4);  // 3 away in x, beyond minDistance.x 2
    EXPECT_EQ(update(enemy, *leaf, pass), Result::failed);
    // Now 1 away in x and 1 off the target's line, so both conditions hold and the leaf starts.
    place(9, 4);
    EXPECT_EQ(update(enemy, *leaf, pass), Result::running);
}

TEST_F(PathLeaves, PassingDiagonallyGoesRoundOnACurveUnlessTheFarSideIsBlocked)
{
    BtAvoidTargetDiagonally pass;
    pass.getAround = Fix::One;  // always round, when both sides are free
    enemy->set_Position(FixVec3(Fix::from_int(9), Fix(), Fix::from_int(-4)));
    auto leaf = bt_trees::create_full_instance(pass);
    auto* instance = static_cast<BtAvoidTargetDiagonallyInstance*>(leaf.get());
    EXPECT_EQ(update(enemy, *leaf, pass), Result::running);
    const FixVec2 target = player->LevelSpacePosition();
    const FixVec2 own = enemy->LevelSpacePosition();
    // The goal lies 3 beyond the target, at (13, 3), with the AI starting from (9, 4).
    EXPECT_EQ(instance->targetPos, target + FixVec2(Fix::from_int(3), Fix()));
    EXPECT_EQ(instance->startPos, own);
    // Half the way is (2, -0.5). Turned sideways and divided by 43691 raw, about two thirds, it
    // puts the control point about (0.75, 3) from the goal, near (13.75, 6). That is on the AI's
    // own side of the target's line, so the curve bends away from the target.
    const FixVec2 h = (instance->targetPos - own) / Fix::from_int(2);
    EXPECT_EQ(instance->midTarget, instance->targetPos + FixVec2(math::abs(h.y) / Fix(43691),
                                                                -math::sign_not_zero(h.y) * math::abs(h.x) / Fix(43691)));
    // The first step aims at the control point.
    EXPECT_EQ(update(enemy, *leaf, pass), Result::running);
    // The AI has not moved, so its progress is 0 and the aim is the control point itself.
    EXPECT_EQ(ai().analogStickDirection, (instance->midTarget - own).get_normalized());

    add_zone(DecorZoneEnum::collision, {{11, 0}, {12, 0}, {12, 6}, {11, 6}});
    // The route is kept in the instance, so the wall is noticed only by a new one; the pointer has
    // to be fetched again because the old instance is gone.
    leaf = bt_trees::create_full_instance(pass);
    instance = static_cast<BtAvoidTargetDiagonallyInstance*>(leaf.get());
    EXPECT_EQ(update(enemy, *leaf, pass), Result::running);
    // With the far side walled off the goal becomes the near side, at (7, 3), and midTarget keeps
    // maxValue in place of a control point.
    EXPECT_EQ(instance->targetPos, target - FixVec2(Fix::from_int(3), Fix()));
    EXPECT_EQ(instance->midTarget, FixVec2::maxValue);
}

TEST_F(PathLeaves, TheCurvesProgressHoldsForRoutesOfAFewRawUnitsAndOfHundredsOfUnits)
{
    BtAvoidTargetDiagonally pass;
    const auto leaf = bt_trees::create_full_instance(pass);
    auto& instance = static_cast<BtAvoidTargetDiagonallyInstance&>(*leaf);
    const FixVec2 own = enemy->LevelSpacePosition();
    // Half way along a 400-unit route: aim a quarter of the way from the control point.
    instance.startPos = own - FixVec2(Fix::from_int(200), Fix());
    // Start and goal lie 200 to each side of the AI, so its progress is one half. The values are
    // set directly so the route does not depend on the leaf's own choice.
    instance.targetPos = own + FixVec2(Fix::from_int(200), Fix());
    instance.midTarget = own + FixVec2(Fix(), Fix::from_int(40));
    EXPECT_EQ(update(enemy, *leaf, pass), Result::running);
    // A progress of one half gives 0x4000, or 0.25, of the way from control point to goal. From
    // the AI the control point is (0, 40) and the goal (200, 0), so the aim is (50, 30).
    const FixVec2 aim = instance.midTarget + (instance.targetPos - instance.midTarget) * Fix(0x4000);
    EXPECT_EQ(ai().analogStickDirection, (aim - own).get_normalized());
    // A route of three raw units, whose squared length is 0 in Fix: the AI is there.
    instance.startPos = own - FixVec2(Fix(3), Fix());
    // The goal is the AI's own position, so with no usable length to divide by, the leaf has to
    // answer succeeded rather than compute a progress.
    instance.targetPos = own;
    EXPECT_EQ(update(enemy, *leaf, pass), Result::succeeded);
}

}  // namespace
