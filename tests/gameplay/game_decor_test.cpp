// What the game facade answers of the decor: conditions against the running
// game's decor step and tags, zone activity from the top level's records,
// and the union of the level's camera boxes.
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"

#include <gtest/gtest.h>

namespace {

class GameDecor : public testing::Test {
protected:
    void SetUp() override
    {
        state = std::make_shared<GameState>();
        level = std::make_shared<LevelState>();
        state->levelStateList.Add(level);
    }
    void TearDown() override { game::state = nullptr; }

    std::shared_ptr<GameState> state;
    std::shared_ptr<LevelState> level;
};

TEST_F(GameDecor, ConditionsReadTheStepAndTheTopLevelsTags)
{
    auto condition = std::make_shared<DecorCondition>();
    condition->step = 2;
    condition->tagName = "door";
    condition->tagValues = "open";
    condition->reverse = true;
    EXPECT_TRUE(decor_condition_extensions::evaluate(condition));  // no game state: true even reversed

    game::state = state;
    state->decorStateStep = 2;
    EXPECT_TRUE(decor_condition_extensions::evaluate(condition));  // tag never set
    level->decorTagValueByName.set_Item("door", "open");
    EXPECT_FALSE(decor_condition_extensions::evaluate(condition));
    state->decorStateStep = 3;
    EXPECT_TRUE(decor_condition_extensions::evaluate(condition));
}

TEST_F(GameDecor, ZonesAreActiveByTheLevelsRecords)
{
    DecorObject::Zone zone;
    zone._globalIndex = 1;
    EXPECT_TRUE(decor_condition_extensions::is_active(zone));  // no level
    game::state = state;
    level->zoneInstanceArray = Array<ZoneInstance_s>(2);
    level->zoneInstanceArray[1].inactive = true;
    EXPECT_FALSE(decor_condition_extensions::is_active(zone));
    zone._globalIndex = 2;  // beyond the records
    EXPECT_TRUE(decor_condition_extensions::is_active(zone));
}

TEST_F(GameDecor, CamerasBoundsAreTheUnionOfTheCameraBoxes)
{
    EXPECT_EQ(game::get_FloatCamerasBounds(), BoundingBox2d_s::invalidInfinite);
    game::state = state;
    auto left = std::make_shared<Camera>();
    left->position = FixVec3(Fix::from_int(0), Fix::from_int(0), Camera::orthoDefaultDistance);
    left->sizeY = Fix::from_int(9);
    auto right = std::make_shared<Camera>();
    right->position = FixVec3(Fix::from_int(10), Fix::from_int(2), Camera::orthoDefaultDistance);
    right->sizeY = Fix::from_int(9);
    level->cameraList.Add(left);
    level->cameraList.Add(right);
    const BoundingBox2d_s bounds = game::get_FloatCamerasBounds();
    EXPECT_FLOAT_EQ(bounds.min.x, -8.0f);
    EXPECT_FLOAT_EQ(bounds.max.x, 18.0f);
    EXPECT_FLOAT_EQ(bounds.min.y, -4.5f);
    EXPECT_FLOAT_EQ(bounds.max.y, 6.5f);
    EXPECT_EQ(game::Decor(), nullptr);  // no level data
    EXPECT_EQ(game::get_DecorInstance(), nullptr);  // no view
}

}  // namespace
