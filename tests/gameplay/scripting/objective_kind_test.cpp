// wait_objective: a lesson's list of moves, counted from the training
// events the characters report and from the player's state, with the
// failure rules that rewind the lesson's timeline.

#include "gameplay/characters/character.h"
#include "gameplay/objects/pickup_instance.h"
#include "scripted_level.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using R = FunctionResultEnum;
using Objective = FunctionData::wait_objective::Objective;

// The fixture's level holds one timeline whose keyframe at time 0 carries a two-step objective:
// jump, then isWithWeapon. The two steps are met in different ways, the first by a reported event
// and the second by the player's state when the command runs.
class ObjectiveKind : public ScriptedLevel {
protected:
    void SetUp() override
    {
        ScriptedLevel::SetUp();
        objective = std::make_shared<FunctionData::wait_objective>();
        objective->objectiveArray = Array<std::shared_ptr<Objective>>::from({step(TrainingMoveEnum::jump), step(TrainingMoveEnum::isWithWeapon)});
        use_level({group("Lesson", {timeline({keyframe(0, objective)})})});
        lesson = data->_timelineArray[0];
        player = add_object<Character>();
        player->playerId = 0;
        player->teamId = 0;
    }

    static std::shared_ptr<Objective> step(TrainingMoveEnum move)
    {
        auto o = std::make_shared<Objective>();
        o->move = move;
        return o;
    }

    R run()
    {
        FunctionContext_s context(std::static_pointer_cast<LevelObject>(lesson));
        objective->execute(context);
        return context.result;
    }

    // Goes through the installed level links, the route the characters' own events take, so the
    // level must already be in use. The two null fields are the move's name and the character that
    // was hit.
    void report(TrainingMoveEnum move)
    {
        level_links::get().report_training_event(*level, TrainingEvent_s{player.get(), move, nullptr, nullptr});
    }

    // Needs a run() first: loading the level leaves the instance list empty, and the command's
    // first execution on its keyframe adds the entry. The cast is unchecked and relies on this
    // command being the first to run.
    FunctionData::wait_objective::Instance& instance()
    {
        return static_cast<FunctionData::wait_objective::Instance&>(*level->functionInstanceList[0]);
    }

    std::shared_ptr<FunctionData::wait_objective> objective;
    std::shared_ptr<LevelObject::Timeline> lesson;
    std::shared_ptr<Character> player;
};

TEST_F(ObjectiveKind, MovesThenStateThenTheWaitOnceDone)
{
    EXPECT_EQ(run(), R::negative);
    report(TrainingMoveEnum::hit);
    EXPECT_EQ(instance().objectiveId, 0) << "not the move asked";
    report(TrainingMoveEnum::jump);
    EXPECT_EQ(instance().objectiveId, 1);
    EXPECT_EQ(run(), R::negative);
    // No event is reported for the second step; holding a pickup is enough, and the next run
    // notices it.
    player->heldPickup = LevelState::create_pickup(AssetRef_s<PickupData>());
    int32_t runs = 0;
    R answer = R::negative;
    // The bound of 200 ends the loop if the answer never turns positive. The run that first sees
    // the weapon is number 1, so 59 more follow before the answer.
    while (answer == R::negative && runs < 200) {
        answer = run();
        ++runs;
    }
    EXPECT_EQ(answer, R::positive);
    EXPECT_EQ(runs, 60) << "counting the frame the state was reached";
    EXPECT_EQ(instance().objectiveId, 0);
    EXPECT_TRUE(instance().done);
}

TEST_F(ObjectiveKind, AHitWithinTheNoHitTimeRewindsTheLesson)
{
    objective->noHitTimer = 300;
    objective->framesToRewindOnFail = 50;
    level->timelineInstanceArray[0].time = 30;
    run();
    report(TrainingMoveEnum::jump);
    // With the run before the jump this makes 100 runs, well inside the 300 of noHitTimer, so the
    // hit still counts as a failure.
    for (int32_t i = 0; i < 99; ++i) run();
    auto enemy = add_object<Character>();
    const String move("Punch");
    level_links::get().report_training_event(*level, TrainingEvent_s{enemy.get(), TrainingMoveEnum::hit, &move, player.get()});
    EXPECT_TRUE(instance().playerGotHit);
    // The event just raises the flag; this run acts on it, going back to the first step, clearing
    // the flag and rewinding the timeline. Time 30 less 50 would be -20, so it stops at 0.
    run();
    EXPECT_EQ(instance().objectiveId, 0);
    EXPECT_FALSE(instance().playerGotHit);
    EXPECT_EQ(level->timelineInstanceArray[0].time, 0) << "rewound, not below 0";
}

TEST_F(ObjectiveKind, AnObjectiveOffAKeyframeDoesNothing)
{
    // This command belongs to no keyframe of the level, so it leaves the result as it was and adds
    // no instance.
    FunctionData::wait_objective stray;
    FunctionContext_s context(std::static_pointer_cast<LevelObject>(lesson));
    stray.execute(context);
    EXPECT_EQ(context.result, R::none);
    EXPECT_EQ(level->functionInstanceList.Count(), 0);
}

}  // namespace

TEST_F(ObjectiveKind, WhatTheLessonSawIsLoggedUnderTheCharactersName)
{
    EXPECT_EQ(run(), R::negative);
    player->dataRef.set_Path(String("Characters/Fighters/Brawler"));
    const LogLinesSince log;
    report(TrainingMoveEnum::jump);
    const String moveName("Punch1");
    // A report with a move name logs that name and no line for the move itself, while the jump,
    // which has no name, logs the move. The bracketed name is the last part of the character's
    // data path.
    level_links::get().report_training_event(*level, TrainingEvent_s{player.get(), TrainingMoveEnum::hit, &moveName, nullptr});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[Brawler MoveEnum] jump", "[Brawler MoveName] Punch1"}));
}
