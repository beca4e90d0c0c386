// How robots reach the view: their joints on the gameplay plane unless the
// robot is hidden, their parts through their own drawable, and the sideways
// shake of a frozen joint.
#include "gameplay/level_state.h"
#include "gameplay/objects/robot_instance.h"
#include "render/game_view_scene.h"
#include "render/robot_drawing.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"
#include "support/cached_assets.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a level with one robot of three joints and one loose part, hands it to the view's scene
// and checks what the scene gives back for drawing. The robot's data goes into the asset store
// before the robot is pointed at its path, and the destructor drops it so that it does not outlive
// the test. Robot and part go into separate level lists and are read back from separate scene
// lists. The joint shake needs no scene: it comes from a joint and the graphics config alone.
struct RobotSceneFixture : ViewFixture {
    RobotSceneFixture()
    {
        auto data = std::make_shared<RobotData>();
        auto animation = [](const char* name) {
            auto a = std::make_shared<RobotAnimation>();
            a->set_Name(String(name));
            return a;
        };
        // The tests play these by index, 0 for hidden and 1 for visible, so their order matters.
        data->animationArray = Array<std::shared_ptr<RobotAnimation>>{animation("Hidden"), animation("Idle")};
        test_support::put_asset("Tests/DrawnRobot", data);
        robot->dataRef.set_Path("Tests/DrawnRobot");
        robot->jointArray = Array<std::shared_ptr<RobotJointInstance>>(3);
        for (int32_t i = 0; i < 3; ++i) {
            robot->jointArray[i] = std::make_shared<RobotJointInstance>();
            robot->jointArray[i]->sprite = std::make_shared<AnimatedSprite>();
        }
        part->sprite = std::make_shared<AnimatedSprite>();
        level->robotList.Add(robot);
        level->physicalObjectList.Add(part);
        state->levelStateList.Add(level);
    }
    ~RobotSceneFixture() override { test_support::drop_asset<RobotData>("Tests/DrawnRobot"); }

    std::shared_ptr<GameState> state = std::make_shared<GameState>();
    std::shared_ptr<LevelState> level = std::make_shared<LevelState>();
    std::shared_ptr<RobotInstance> robot = std::make_shared<RobotInstance>();
    std::shared_ptr<RobotPartInstance> part = std::make_shared<RobotPartInstance>();
    GameViewScene gameScene;
};

TEST_F(RobotSceneFixture, AVisibleRobotHandsItsJointsToTheGameplayPlaneAndItsPartsDrawThemselves)
{
    gameScene.refresh(state);
    ASSERT_EQ(gameScene.robots().size(), 1u);
    EXPECT_EQ(gameScene.robots()[0]->RenderLayer(), RenderLayerEnum::gameplay);
    SortedDrawableList list;
    SortedDrawableList* target = &list;
    // The drawable was made by the refresh above, yet it follows the robot's current animation
    // each time it is asked for its children, so no second refresh is needed.
    robot->play_animation(1, true);
    gameScene.robots()[0]->add_children_to_list(target);
    ASSERT_EQ(list.size(), 3u);
    // The entry already in the list reads the sprite's position live: it reports 7 without being
    // added again.
    robot->jointArray[2]->sprite->position.x = Fix::from_int(7);
    EXPECT_EQ(dynamic_cast<ISlopePositioned*>(list[2])->SlopeX(), 7.0f);
    robot->jointArray[2]->sprite->position.y = -Fix::One;
    EXPECT_TRUE(clip_below_zero(*list[2])->IsBelowZero());

    list.clear();
    robot->play_animation(0, true);  // hidden
    gameScene.robots()[0]->add_children_to_list(target);
    EXPECT_TRUE(list.empty());

    ASSERT_EQ(gameScene.physical_objects().size(), 1u);
    EXPECT_NE(dynamic_cast<LevelObjectDrawable*>(gameScene.physical_objects()[0].drawable), nullptr);
    gameScene.refresh(nullptr);
    EXPECT_TRUE(gameScene.robots().empty());
}

TEST_F(RobotSceneFixture, AFrozenJointShakesAwayFromItsHitSideInStepsOfZeroOneTwoOne)
{
    RobotJointInstance joint;
    joint.hitDirection = 1;
    const float step = main_::get_GraphicsConfig()->hitFreezeVibrationDistance;
    // With a step of zero, each offset below would be zero and the cases would prove nothing.
    ASSERT_GT(step, 0.0f);
    // The pattern repeats every four ticks: a timer of 6 counts like 2, giving an offset of -2
    // steps for a hit direction of 1.
    for (const auto& [timer, steps] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 1}, std::pair{4, 0},
                                       std::pair{6, 2}}) {
        joint.hitFreezeTimer = timer;
        EXPECT_FLOAT_EQ(robot_drawing::joint_freeze_offset(joint).x, -step * static_cast<float>(steps)) << timer;
    }
}

}  // namespace
