// The level's scripting pass: timelines playing keyframes, scenes ending by
// themselves, triggers firing once, and which level-placed objects spawn.

#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "schema/pickup_data.h"
#include "scripted_level.h"

#include <gtest/gtest.h>

namespace {

using R = FunctionResultEnum;
using GroupType = LevelObject::Group::GroupTypeEnum;

// Drives the level's scripting frame by frame and watches timelines, triggers and scene changes.
// The groups passed to use_level are numbered in order, and sceneId is the index of the current
// one. Commands are Answer objects that count their runs and return a chosen result, so a test
// sees both when a command ran and how its answer steers the timeline. A scene moves on by itself
// when no timeline or living enemy holds it, unless its group type forbids that.
class LevelScripting : public ScriptedLevel {
protected:
    // Runs frames until the predicate holds (at most `limit`); the frames run.
    template <class Until>
    int32_t frames_until(Until until, int32_t limit = 500)
    {
        for (int32_t frame = 1; frame <= limit; ++frame) {
            script_frame();
            if (until()) return frame;
        }
        // No frame count can be -1, so a comparison with an expected count fails when the limit is
        // reached.
        return -1;
    }
};

TEST_F(LevelScripting, ATimelinePlaysItsKeyframesAtTheirTimesThenLetsTheSceneEnd)
{
    auto first = std::make_shared<Answer>();
    auto last = std::make_shared<Answer>();
    auto line = timeline({keyframe(0, first), keyframe(3, last)});
    use_level({group("A", {line}), group("B", {})});
    TimelineInstance_s& instance = level->timelineInstanceArray[0];

    script_frame();
    EXPECT_EQ(first->runs, 1) << "keyframe 0 runs at the first update";
    EXPECT_EQ(instance.time, 1);
    // Keyframe 3 is due at time 30. One frame has already brought the time to 1, so the 30th frame
    // from here runs at time 30 and leaves it at 31.
    EXPECT_EQ(frames_until([&] { return last->runs == 1; }), 30);
    EXPECT_EQ(instance.time, 31);
    EXPECT_EQ(level->sceneId, 1) << "past its last keyframe the timeline no longer holds the scene";
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(last->runs, 1);
}

TEST_F(LevelScripting, ANegativeAnswerHoldsTheTimelineOnItsKeyframe)
{
    auto wait = std::make_shared<Answer>(R::negative);
    use_level({group("A", {timeline({keyframe(2, wait)})})});
    TimelineInstance_s& instance = level->timelineInstanceArray[0];
    frames_until([&] { return wait->runs == 1; });
    for (int32_t i = 0; i < 4; ++i) script_frame();
    // One run inside frames_until and four in the loop: a held keyframe asks its command again
    // each frame while the time stays at 20.
    EXPECT_EQ(wait->runs, 5);
    EXPECT_EQ(instance.time, 20);
    wait->answer = R::positive;
    script_frame();
    EXPECT_EQ(instance.time, 21);
}

TEST_F(LevelScripting, ALoopingTimelinePlaysOncePerLoopAndStopsAfterItsLastOne)
{
    auto start = std::make_shared<Answer>();
    auto end = std::make_shared<Answer>();
    auto line = timeline({keyframe(0, start), keyframe(2, end)});
    // The count is of repeats after the first pass, so 2 means three passes in all.
    line->loopCount = 2;
    use_level({group("A", {line})});
    for (int32_t i = 0; i < 200; ++i) script_frame();
    EXPECT_EQ(start->runs, 3);
    EXPECT_EQ(end->runs, 3);
    EXPECT_EQ(level->timelineInstanceArray[0].loopCount, 2);
    // After the last pass the time rests one past the final keyframe, 2 x 10 + 1 = 21, and the
    // remaining frames of the 200 change nothing.
    EXPECT_EQ(level->timelineInstanceArray[0].time, 21);
}

TEST_F(LevelScripting, AnInactiveTimelineHoldsItsSceneUnlessItHasMinimums)
{
    auto held = timeline({keyframe(1, std::make_shared<Answer>())}, 10, false);
    use_level({group("A", {held}), group("B", {})});
    for (int32_t i = 0; i < 5; ++i) script_frame();
    EXPECT_EQ(level->sceneId, 0);

    // Set on the level data after the level is in use, and it takes effect in the next frame. An
    // inactive timeline with a minimum no longer holds the scene.
    held->minimumPlayerCount = 2;
    script_frame();
    EXPECT_EQ(level->sceneId, 1);
}

TEST_F(LevelScripting, ScenesEndOnlyWhenNoEnemyLivesAndNeverTwiceInAFrame)
{
    use_level({group("A", {}), group("B", {}), group("C", {}, GroupType::sceneNoAutoEnd), group("D", {})});
    // Added outside the groups: what holds the scene is a living enemy in the level, wherever it
    // came from.
    auto enemy = add_object<Character>();
    enemy->teamId = 1;
    enemy->life = Fix::from_int(5);
    script_frame();
    EXPECT_EQ(level->sceneId, 0) << "a living enemy anywhere holds the scene";
    enemy->life = Fix();
    script_frame();
    EXPECT_EQ(level->sceneId, 1);
    // Calls the pass a second time without starting a new frame. Scene B is empty and could end at
    // once, but the change already made in this frame blocks another.
    level->update_level_scripting();
    EXPECT_EQ(level->sceneId, 1) << "one scene per frame";
    script_frame();
    EXPECT_EQ(level->sceneId, 2);
    for (int32_t i = 0; i < 10; ++i) script_frame();
    EXPECT_EQ(level->sceneId, 2) << "a scene without automatic end stays";
    FunctionData::next_scene next;
    FunctionContext_s context;
    // The command moves on from a scene that does not end by itself, and it needs nothing from its
    // context.
    next.execute(context);
    EXPECT_EQ(level->sceneId, 3);
}

TEST_F(LevelScripting, PermanentObjectsRunInEveryScene)
{
    auto action = std::make_shared<Answer>();
    auto trigger = object<LevelObject::CustomTrigger>();
    trigger->condition = std::make_shared<Answer>(R::negative);
    trigger->action = action;
    use_level({group("P", {trigger}, GroupType::permanent), group("A", {}), group("B", {})});
    script_frame();
    script_frame();
    // The permanent group takes index 0, so 2 is scene B: both the trigger and its group stay out
    // of the way of scene changes.
    EXPECT_EQ(level->sceneId, 2) << "a waiting permanent trigger holds no scene";
    EXPECT_EQ(action->runs, 0);
    static_cast<Answer&>(*trigger->condition).answer = R::positive;
    script_frame();
    // A second frame with the condition still true shows that the trigger does not fire again.
    script_frame();
    EXPECT_EQ(action->runs, 1) << "a trigger fires once";
    EXPECT_TRUE(level->customTriggerInstanceArray[0].triggered);
}

TEST_F(LevelScripting, ACharacterTriggerWithAStickTimeWaitsForTheStickHeldThatWay)
{
    auto action = std::make_shared<Answer>();
    auto trigger = object<LevelObject::CharacterTrigger>();
    trigger->position = FixVec2(Fix::from_int(10), Fix());
    // Asks for 30 frames of the stick along positive x; the 0 asks nothing of the other axis.
    trigger->dirTimeRequired = IntVec2{30, 0};
    trigger->action = action;
    use_level({group("A", {trigger})});
    // One unit from the trigger on both axes, which is inside its area: the stick time alone
    // decides whether it fires.
    auto player = add_object<Character>(game::level_position_to_world_position(FixVec2(Fix::from_int(11), Fix::One), Fix()));
    player->playerId = 0;
    player->teamId = 0;
    auto controller = std::make_shared<PlayerCharacterController>();
    player->controller = controller;

    // The sign is the direction, so 40 frames to the left do not meet a demand for 30 to the
    // right. Next, 29 falls one frame short and 30 is just enough.
    controller->timePushedInDir = IntVec2{-40, 0};
    script_frame();
    EXPECT_EQ(action->runs, 0) << "held left";
    controller->timePushedInDir = IntVec2{29, 0};
    script_frame();
    EXPECT_EQ(action->runs, 0);
    controller->timePushedInDir = IntVec2{30, 0};
    script_frame();
    EXPECT_EQ(action->runs, 1);

    // A player character driven by another controller simply does not trigger.
    level->characterTriggerInstanceArray[0].triggered = false;
    // The trigger has been armed again and the player still stands in it, but this controller
    // offers no stick time, so the count stays at 1.
    player->controller = std::make_shared<AiCharacterController>();
    script_frame();
    EXPECT_EQ(action->runs, 1);
}

TEST_F(LevelScripting, AKeyframeOrTriggerWithoutACommandDoesNothing)
{
    auto trigger = object<LevelObject::CameraTrigger>();
    trigger->condition = LevelObject::CameraTrigger::ConditionEnum::rightOfLeftBound;
    trigger->position = FixVec2(Fix::from_int(1000), Fix());
    use_level({group("A", {trigger, timeline({keyframe(0, nullptr)})})});
    script_frame();
    // A keyframe without a command does not hold the timeline as a negative answer would: time
    // goes on to 1.
    EXPECT_EQ(level->timelineInstanceArray[0].time, 1);
}

TEST_F(LevelScripting, FreeTrainingKeepsBackMarkersPastThePlayersSlots)
{
    mode->freeTraining = true;
    state->playerStateArray = Array<PlayerState_s>(1);
    // Registers a pickup under its own path and returns a spawner for it. The spawner is not
    // placed in a group, since should_spawn is asked about it directly.
    const auto spawnerWith = [&](int32_t index, const char* path) {
        auto pickup = std::make_shared<PickupData>();
        pickup->trainingSpawnerIndex = index;
        put(path, pickup);
        auto spawner = object<LevelObject::PickupSpawner>();
        spawner->pickupDataRef.set_Path(path);
        return spawner;
    };
    // With one player slot, marker 6 is still allowed and marker 7 is the first to be held back.
    // Outside free training the index is not looked at, so 7 spawns too.
    EXPECT_TRUE(level->should_spawn(*spawnerWith(6, "pickups/marker6")));
    EXPECT_FALSE(level->should_spawn(*spawnerWith(7, "pickups/marker7")));
    mode->freeTraining = false;
    EXPECT_TRUE(level->should_spawn(*spawnerWith(7, "pickups/marker7b")));
}

TEST_F(LevelScripting, ASpawnedTimelineNamingNoTimelineIsDroppedAtOnce)
{
    use_level({group("A", {})});
    state->spawnedTimelineRef.set_Path("timelines/none");
    state->characterUidThatSpawnedTimeline = 7;
    int32_t loops = 0;
    // Calls the timeline update directly through the level links, without a scripting frame. The
    // path names nothing registered, so the update clears the reference and the uid of the
    // character behind it, and leaves the game unfrozen.
    level_links::get().update_timeline(*level, nullptr, state->spawnedTimelineTimer, loops);
    EXPECT_TRUE(String::IsNullOrEmpty(state->spawnedTimelineRef.Path()));
    EXPECT_EQ(state->characterUidThatSpawnedTimeline, 0u);
    EXPECT_FALSE(game::IsFreeze());
}

}  // namespace
