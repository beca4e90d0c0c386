// How level objects made of several sprites reach the view: a damage area's
// sprites in its asset's layer without those that finished an end animation
// and without its own sprite, a wall's sprites, a hazard's back sprite
// beside its main one; destroyables and thrown pickups draw through their
// own drawable; the shake of a frozen object; a free-training marker's
// team colour from the replicated training settings.
#include "gameplay/level_state.h"
#include "gameplay/objects/damage_instances.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/objects/thrown_pickup.h"
#include "render/game_view_scene.h"
#include "render/level_object_drawing.h"
#include "schema/damage_area_data.h"
#include "schema/graphics_config_data.h"
#include "schema/hazard_data.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_global_state.h"
#include "schema/pickup_data.h"
#include "schema/sprite_data.h"
#include "support/cached_assets.h"
#include "support/scripted_game_mode.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One level holding a damage area, a hazard, a destroyable and a thrown pickup, with the assets
// they refer to placed in the cache. The members are built before the constructor body runs, which
// then fills them in and links them to the level.
struct ObjectGroupsFixture : ViewFixture {
    ObjectGroupsFixture()
    {
        auto sprite = std::make_shared<AnimatedSpriteData>();
        sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(2);
        for (int32_t i = 0; i < 2; ++i) {
            sprite->animationArray[i] = std::make_shared<AnimatedSpriteData::Animation>();
            // Animation 0 is the idle one and animation 1 the end one; the name is what tells them
            // apart, and the area's sprites below select them by index.
            sprite->animationArray[i]->set_Name(String(i == 0 ? "Idle" : "End"));
            sprite->animationArray[i]->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(2);
        }
        sprite->on_root_asset_modified("Tests/Flame");
        test_support::put_asset("Tests/Flame", sprite);
        // The area and the hazard get different layers, so a layer taken from the wrong asset
        // would show in the checks.
        areaData->layer = RenderLayerEnum::ground;
        test_support::put_asset("Tests/Area", areaData);
        hazardData->layer = RenderLayerEnum::behindGround;
        test_support::put_asset("Tests/Hazard", hazardData);

        area->dataRef.set_Path("Tests/Area");
        area->sprite = std::make_shared<AnimatedSprite>();
        for (int32_t i = 0; i < 3; ++i) {
            auto each = std::make_shared<AnimatedSprite>(String("Tests/Flame"));
            // Only the middle sprite plays the end animation.
            each->animationId = i == 1 ? 1 : 0;
            // All three are finished, so being finished is not enough to be left out: the first
            // and third have finished the idle animation and must still be drawn.
            each->finished = true;
            area->spriteList.Add(each);
        }
        hazard->dataRef.set_Path("Tests/Hazard");
        hazard->sprite = std::make_shared<AnimatedSprite>();
        hazard->backSprite = std::make_shared<AnimatedSprite>();
        destroyable->sprite = std::make_shared<AnimatedSprite>();
        thrown->sprite = std::make_shared<AnimatedSprite>();
        // The order here is the order in which the scene lists the objects: 0 the area, 1 the
        // hazard, 2 the destroyable, 3 the thrown pickup. The tests index by it.
        for (const std::shared_ptr<PhysicalObjectBase>& object :
             std::initializer_list<std::shared_ptr<PhysicalObjectBase>>{area, hazard, destroyable, thrown})
            level->physicalObjectList.Add(object);
        state->levelStateList.Add(level);
    }
    // Removes the assets by type and path, since the cache is shared with the tests that follow.
    ~ObjectGroupsFixture() override
    {
        test_support::drop_asset<AnimatedSpriteData>("Tests/Flame");
        test_support::drop_asset<DamageAreaData>("Tests/Area");
        test_support::drop_asset<HazardData>("Tests/Hazard");
    }

    std::shared_ptr<DamageAreaData> areaData = std::make_shared<DamageAreaData>();
    std::shared_ptr<HazardData> hazardData = std::make_shared<HazardData>();
    std::shared_ptr<GameState> state = std::make_shared<GameState>();
    std::shared_ptr<LevelState> level = std::make_shared<LevelState>();
    std::shared_ptr<DamageAreaInstance> area = std::make_shared<DamageAreaInstance>();
    std::shared_ptr<HazardInstance> hazard = std::make_shared<HazardInstance>();
    std::shared_ptr<DestroyableObjectInstance> destroyable = std::make_shared<DestroyableObjectInstance>();
    std::shared_ptr<ThrownPickup> thrown = std::make_shared<ThrownPickup>();
    GameViewScene gameScene;
};

TEST_F(ObjectGroupsFixture, AreasAndHazardsHandTheirSpritesToTheListOfTheirLayer)
{
    gameScene.refresh(state);
    const auto objects = gameScene.physical_objects();
    ASSERT_EQ(objects.size(), 4u);

    const ViewPhysicalObject& areaView = objects[0];
    EXPECT_EQ(areaView.drawable, nullptr) << "the area's own sprite only holds its position";
    ASSERT_NE(areaView.group, nullptr);
    EXPECT_EQ(areaView.layer, RenderLayerEnum::ground);
    SortedDrawableList list;
    // The pointer keeps referring to the same list, so emptying the list is enough to reuse it for
    // the hazard below.
    SortedDrawableList* target = &list;
    areaView.group->add_children_to_list(target);
    EXPECT_EQ(list, (SortedDrawableList{area->spriteList[0].get(), area->spriteList[2].get()})) << "the ended one left out";

    const ViewPhysicalObject& hazardView = objects[1];
    EXPECT_EQ(hazardView.drawable, hazard->sprite.get());
    EXPECT_EQ(hazardView.layer, RenderLayerEnum::behindGround);
    list.clear();
    ASSERT_NE(hazardView.group, nullptr);
    hazardView.group->add_children_to_list(target);
    // The main sprite is already the view object's drawable, so the group adds only the back one;
    // listing both would draw the main sprite twice.
    EXPECT_EQ(list, SortedDrawableList{hazard->backSprite.get()});

    // The destroyable and the thrown pickup: each has a drawable of its own kind in place of the
    // bare sprite, and no group.
    for (size_t i : {size_t{2}, size_t{3}}) {
        EXPECT_NE(dynamic_cast<LevelObjectDrawable*>(objects[i].drawable), nullptr) << i;
        EXPECT_EQ(objects[i].group, nullptr);
    }
}

TEST_F(ObjectGroupsFixture, AFrozenObjectShakesInStepsOfZeroOneTwoOneAndAnAppearingOneFadesIn)
{
    // Read from the configuration, so the expected shake follows the configured distance.
    const float step = main_::get_GraphicsConfig()->hitFreezeVibrationDistance;
    // The pattern repeats every four ticks of the timer: 4 is back at no shift, and 6 behaves as 6
    // - 4 = 2, two steps.
    for (const auto& [timer, steps] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 1}, std::pair{4, 0},
                                       std::pair{6, 2}})
        EXPECT_FLOAT_EQ(level_object_drawing::hit_freeze_shake(Fix::from_int(timer)).x, step * static_cast<float>(steps))
            << timer;
    // The first argument is the time still to run. At 0 the object has appeared and is opaque; at
    // 15 of 30 it has only 0.33, so opacity does not simply follow the elapsed share. The last
    // call covers a zero duration, where a plain division would fail.
    EXPECT_FLOAT_EQ(level_object_drawing::fade_in_opacity(0, 30), 1.0f);
    EXPECT_FLOAT_EQ(level_object_drawing::fade_in_opacity(15, 30), 0.33f);
    EXPECT_FLOAT_EQ(level_object_drawing::fade_in_opacity(15, 0), 1.0f) << "no appearance time: opaque";
}

}  // namespace

namespace {

TEST_F(ObjectGroupsFixture, AMarkerTakesItsTeamColourOnlyInFreeTrainingAndFromATeamOfZeroToFive)
{
    auto marker = std::make_shared<PickupData>();
    // Selects the second entry of the replicated team array: with {0, 3} the team is 3 and the
    // colour is teamColorArray[3].
    marker->trainingSpawnerIndex = 1;
    test_support::put_asset("Tests/Marker", marker);
    auto pickup = std::make_shared<PickupInstance>();
    pickup->pickupDataRef.set_Path("Tests/Marker");
    auto mode = std::make_shared<ScriptedGameMode>();
    auto global = std::make_shared<MetaGameGlobalState>();
    global->gameMode = mode;
    global->trainingConfig = std::make_shared<Configuration::TrainingConfig>();
    // The global state is shared by the whole process, so the previous one is kept here and put
    // back after the cases.
    const std::shared_ptr<MetaGameGlobalState> previous = online::GlobalState();
    online::set_GlobalState(global);
    struct Case {
        bool freeTraining;
        Array<int32_t> teams;  // from the replicated training settings
        Color_s expected;
    };
    // White is the fallback. It is expected outside free training, for team 6 and team -1, which
    // lie just beyond either end of the valid range, and for arrays of one or no entries, which
    // have nothing at index 1. In the case {2} the value would be a valid team, but it belongs to
    // spawner 0.
    for (const Case& c : {Case{true, Array<int32_t>{0, 3}, PickupInstance::teamColorArray[3]},
                          Case{false, Array<int32_t>{0, 3}, Color_s::white},
                          Case{true, Array<int32_t>{0, 6}, Color_s::white},
                          Case{true, Array<int32_t>{0, -1}, Color_s::white},
                          Case{true, Array<int32_t>{2}, Color_s::white}, Case{true, Array<int32_t>(), Color_s::white}}) {
        // Mode and settings are changed in place, so each call must read the current global state
        // and not a remembered colour.
        mode->freeTraining = c.freeTraining;
        global->trainingConfig->spawnerTeamIdArray = c.teams;
        EXPECT_EQ(level_object_drawing::pickup_color(*pickup), c.expected);
    }
    online::set_GlobalState(previous);
    test_support::drop_asset<PickupData>("Tests/Marker");
}

}  // namespace
