/*
 * Builds a small game state by hand, has a GameViewScene gather from it what the view needs, and
 * checks both the gathered lists and the frame drawn from them. The fixture's state holds one
 * level with a camera, two characters and a pickup, and the tests share its pointers to compare
 * identities. A refresh comes before each draw, since the scene takes in changes to the state
 * there. The last test also puts a decor and level data in the asset cache, and removes them again
 * at its end.
 */
#include "render/game_view_scene.h"

#include "gameplay/characters/character.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
#include "schema/decor_data.h"
#include "schema/level_data.h"
#include "support/cached_assets.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

namespace {

struct GameSceneFixture : ViewFixture {
    GameSceneFixture()
    {
        state->framesElapsed = 90;
        state->versusResult = 1;
        auto level = std::make_shared<LevelState>();
        auto camera = std::make_shared<Camera>();
        camera->position = FixVec3(Fix::from_int(3), Fix::from_int(2), Fix::from_int(13));
        level->cameraList.Add(camera);
        player->sprite = std::make_shared<AnimatedSprite>();
        player->playerId = 0;
        lurker->sprite = std::make_shared<AnimatedSprite>();
        // The one difference in routing between the two characters: this one belongs behind the
        // background, while the player keeps the default spawn rendering.
        lurker->spawnRendering = Character::SpawnRenderingEnum::behindBackground;
        level->characterList.Add(player);
        level->characterList.Add(lurker);
        level->pickupList.Add(pickup);
        state->levelStateList.Add(level);
    }

    std::shared_ptr<GameState> state = std::make_shared<GameState>();
    std::shared_ptr<Character> player = std::make_shared<Character>();
    std::shared_ptr<Character> lurker = std::make_shared<Character>();
    std::shared_ptr<PickupInstance> pickup = std::make_shared<PickupInstance>();
    GameViewScene gameScene;
};

TEST_F(GameSceneFixture, ListsTheTopLevelForTheView)
{
    gameScene.refresh(state);
    ASSERT_NE(gameScene.camera(), nullptr);
    EXPECT_EQ(static_cast<float>(gameScene.camera()->position.x), 3.0f);
    ASSERT_EQ(gameScene.characters().size(), 2u);
    // Each drawn as a fighter, not as its bare sprite.
    const auto* drawn = dynamic_cast<CharacterDrawable*>(gameScene.characters()[0].drawable);
    // The scene keeps the order of characterList, so index 0 is the player and index 1 the lurker.
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(&drawn->character(), player.get());
    EXPECT_TRUE(gameScene.characters()[0].isPlayer);
    EXPECT_TRUE(gameScene.characters()[1].behindBackground);
    ASSERT_EQ(gameScene.pickups().size(), 1u);
    EXPECT_EQ(gameScene.facts().framesElapsed, 90);
    EXPECT_EQ(gameScene.facts().versusResult, 1);
    EXPECT_EQ(gameScene.level_data(), nullptr);  // not in the asset cache

    // A null state is valid input: it clears what the previous refresh gathered, so no pointer
    // into the old level remains listed.
    gameScene.refresh(nullptr);
    EXPECT_EQ(gameScene.camera(), nullptr);
    EXPECT_TRUE(gameScene.characters().empty());
}

TEST_F(GameSceneFixture, ItsFrameRoutesTheCharactersByTheirSpawning)
{
    gameScene.refresh(state);
    view->startOfSessionTransitionCursor = 1;
    view->draw_frame(gameScene, 1.0f / 60.0f, 1.0f / 60.0f);
    // Only the lurker goes behind the ground.
    EXPECT_EQ(view->behindGroundRenderableList.size(), 1u);
    EXPECT_EQ(view->gameplayPlaneRenderableList.size(), 2u);  // the player and the pickup
}

TEST_F(GameSceneFixture, ALevelWithADecorDrawsAndUpdatesIt)
{
    gameScene.refresh(state);  // no level data: no decor, instance, sprites or zones
    view->draw_frame(gameScene, 1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(view->decorInstance, nullptr);
    EXPECT_TRUE(gameScene.active_camera_zones().empty());

    auto decor = std::make_shared<DecorData>();
    auto ambiance = std::make_shared<DecorObject::Sprite>();
    ambiance->isAmbiance = true;
    auto scroll = std::make_shared<DecorSpriteAnimation::Scroll>();
    scroll->keepSynced = true;
    // At 60 units a second, one frame of 1/60 second moves the offset by 60 / 60 = 1, the value
    // checked after the draw.
    scroll->speed = {60, 0};
    ambiance->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{scroll};
    auto noShadow = std::make_shared<DecorObject::Zone>();
    noShadow->type = DecorZoneEnum::noShadow;
    auto camera = std::make_shared<DecorObject::Zone>();
    camera->type = DecorZoneEnum::camera;
    // The two zones are the second and third objects but zones 0 and 1, because the ambiance
    // sprite is not counted among the zones.
    decor->objectArray = Array<std::shared_ptr<DecorObject>>{ambiance, noShadow, camera};
    decor->on_root_asset_modified("decor/test");
    auto levelData = std::make_shared<LevelData>();
    levelData->decorDataRef = AssetRef_s<DecorData>(String("decor/test"));
    test_support::put_asset("decor/test", decor);
    test_support::put_asset("levels/test", levelData);
    state->levelStateList[0]->levelDataRef = AssetRef_s<LevelData>(String("levels/test"));
    // One instance for each zone of the decor, in the same order: 0 is the shadow mask, 1 the
    // camera zone. The camera zone stays active and is thus the one listed below.
    state->levelStateList[0]->zoneInstanceArray = Array<ZoneInstance_s>(2);
    state->levelStateList[0]->zoneInstanceArray[0].inactive = true;  // switched off, still masks shadows

    gameScene.refresh(state);
    EXPECT_EQ(gameScene.active_camera_zones().size(), 1u);
    view->draw_frame(gameScene, 1.0f / 60.0f, 1.0f / 60.0f);
    ASSERT_NE(view->decorInstance, nullptr);
    // The view creates the decor instance while drawing, and the scene then hands out that same
    // object, not a second one.
    EXPECT_EQ(gameScene.decor_instance(), view->decorInstance.get());
    // Compared by address: the list points at the zone inside the decor asset itself, so the asset
    // must outlive the list's use.
    EXPECT_EQ(view->shadowMaskZoneList, (std::vector<Zone_s*>{&noShadow->zone}));
    EXPECT_NEAR(scroll->offset.x, 1.0f, 1e-5f);  // updated in the frame's end step
    // The cache outlives the test, so entries left in it would be found by later tests.
    test_support::drop_asset<DecorData>("decor/test");
    test_support::drop_asset<LevelData>("levels/test");
}

}  // namespace
