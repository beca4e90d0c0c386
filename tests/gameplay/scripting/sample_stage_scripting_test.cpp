// The sample stage's own script, run as the shipped data folder runs it:
// the players' start area fires its trigger on the first frame and the
// scene's timeline brings the fighter in ten frames later.

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleStageScripting, TheTimelineBringsTheFighterInOnItsSecondKeyframe)
{
    SampleStageGame stage(0, 1);
    const std::shared_ptr<LevelState> level = stage.state->get_ActiveLevelState();
    ASSERT_EQ(level->characterList.Count(), 1);
    int32_t spawnedAt = -1;
    for (int32_t frame = 1; frame <= 30 && spawnedAt < 0; ++frame) {
        stage.state->advance_one_frame(sample_stage::scripted_inputs(5, frame), true);
        if (level->characterList.Count() > 1) spawnedAt = frame;
    }
    EXPECT_EQ(spawnedAt, 11);
    ASSERT_EQ(level->characterTriggerInstanceArray.Length(), 1);
    EXPECT_TRUE(level->characterTriggerInstanceArray[0].triggered);
    ASSERT_EQ(level->characterList.Count(), 2);
    const std::shared_ptr<Character>& fighter = level->characterList[1];
    EXPECT_EQ(fighter->spawnerId, 0);
    EXPECT_EQ(fighter->timelineId, 0);
    EXPECT_EQ(fighter->playerId, -1);
    EXPECT_EQ(level->characterSpawnerInstanceArray[0].spawnCount, 1);
    EXPECT_EQ(level->sceneId, 0) << "the fighter lives: the scene holds";
}

}  // namespace
