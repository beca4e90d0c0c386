#include "render/game_view_scene.h"

#include "gameplay/characters/character.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/pickup_instance.h"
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
    EXPECT_EQ(gameScene.characters()[0].drawable, player->sprite.get());
    EXPECT_TRUE(gameScene.characters()[0].isPlayer);
    EXPECT_TRUE(gameScene.characters()[1].behindBackground);
    ASSERT_EQ(gameScene.pickups().size(), 1u);
    EXPECT_EQ(gameScene.facts().framesElapsed, 90);
    EXPECT_EQ(gameScene.facts().versusResult, 1);
    EXPECT_EQ(gameScene.level_data(), nullptr);  // not in the asset cache

    gameScene.refresh(nullptr);
    EXPECT_EQ(gameScene.camera(), nullptr);
    EXPECT_TRUE(gameScene.characters().empty());
}

TEST_F(GameSceneFixture, ItsFrameRoutesTheCharactersByTheirSpawning)
{
    gameScene.refresh(state);
    view->startOfSessionTransitionCursor = 1;
    view->draw_frame(gameScene, 1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(view->behindGroundRenderableList.size(), 1u);
    EXPECT_EQ(view->gameplayPlaneRenderableList.size(), 2u);  // the player and the pickup
}

}  // namespace
