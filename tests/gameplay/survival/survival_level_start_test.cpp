// A survival level as its game starts on the sample survival configuration:
// the background step the generator drew reaches the decor's conditions,
// only the drawn root group places its objects (none in a custom run
// without hazards), and nobody, player or enemy, can be touched while
// nothing may act, nor is a player chosen by an enemy then.
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/decor_condition_extensions.h"
#include "gameplay/game.h"
#include "gameplay/objects/pickup_instance.h"
#include "gameplay/survival/survival_facade.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

namespace {

// A chicken placed at level start in the permanent root group ("traps") of
// every sample survival level.
void put_a_chicken_in_the_traps(const SurvivalData& data)
{
    for (int32_t biome = 0; biome < survival_sample::biomeCount; ++biome) {
        const String path("Levels/Survival" + std::to_string(biome));
        const auto level = asset_cache::get<LevelData>(path);
        auto chicken = std::make_shared<LevelObject::PickupSpawner>();
        chicken->pickupDataRef.set_Path(String(survival_sample::chickenPath));
        chicken->position = FixVec2(12, 4);
        level->groupArray[1]->childArray = Array<std::shared_ptr<LevelObject>>{chicken};
        level->on_root_asset_modified(path);
    }
    ASSERT_TRUE(data.config);
}

int32_t chickens(const LevelState& level)
{
    int32_t n = 0;
    for (const auto& pickup : level.pickupList)
        n += pickup->pickupDataRef.Path() == String(survival_sample::chickenPath) ? 1 : 0;
    return n;
}

}  // namespace

TEST(SurvivalLevelStart, TheDrawnBackgroundStepReachesTheDecorConditions)
{
    SurvivalData data;
    DecorCondition stepOne;
    stepOne.step = 1;
    bool sawStepOne = false;
    for (int32_t levelId = 0; levelId < 4; ++levelId) {
        data.mode->run.levelId = levelId;
        const auto state = data.start_game();
        const int32_t drawn = game::get_SurvivalLevel()->decorStateStep;
        EXPECT_EQ(state->decorStateStep, drawn) << levelId;
        EXPECT_EQ(decor_condition_extensions::evaluate(&stepOne), drawn == 1) << levelId;
        sawStepOne = sawStepOne || drawn == 1;
    }
    EXPECT_TRUE(sawStepOne) << "level 1 of seed 4242 plays its background's second step";
}

TEST(SurvivalLevelStart, OnlyTheDrawnRootGroupPlacesItsObjects)
{
    SurvivalData data;
    put_a_chicken_in_the_traps(data);
    // Seed 4242: level 0 drew the scene group ("arena"), level 4 the traps.
    data.mode->run.levelId = 0;
    data.start_game();
    ASSERT_EQ(game::get_SurvivalLevel()->activeGroupId, 0);
    EXPECT_EQ(chickens(*data.state->get_ActiveLevelState()), 0);

    data.mode->run.levelId = 4;
    data.start_game();
    ASSERT_EQ(game::get_SurvivalLevel()->activeGroupId, 1);
    EXPECT_EQ(chickens(*data.state->get_ActiveLevelState()), 1);

    // A custom run places the level's own objects only with hazards on.
    data.mode->run.isCustom = true;
    data.start_game();
    EXPECT_EQ(chickens(*data.state->get_ActiveLevelState()), 1);
    data.mode->run.customHazards = false;
    data.start_game();
    EXPECT_EQ(chickens(*data.state->get_ActiveLevelState()), 0);
}

TEST(SurvivalLevelStart, PlayersAndEnemiesAreUntouchableWhileNothingMayAct)
{
    SurvivalData data;
    data.start_game();
    LevelState& level = *data.state->get_ActiveLevelState();
    Character& player = *game::get_character_by_player_id(0);
    player.isSpawnInvincible = false;
    player.spawnStaticInvincibleTimer = 0;
    player.respawnInvincibleTimer = 0;
    CharacterData::Hit punch;
    punch.canHitACharacterInAir = true;

    // An enemy looking for someone to attack finds the player only in the fight.
    const std::shared_ptr<Character> enemy = level.spawn_npc(data.config->enemyCategoryArray[0]->enemyArray[0]->characterDataRef,
                                                             FixVec3(Fix::from_int(8), Fix(), -Fix::from_int(3)), -1, -1,
                                                             String(), 0, -1, Fix::from_int(-1));
    ASSERT_NE(enemy, nullptr);
    enemy->teamId = 1;
    enemy->isSpawnInvincible = false;
    enemy->spawnStaticInvincibleTimer = 0;
    auto* ai = dynamic_cast<AiCharacterController*>(enemy->controller.get());
    ASSERT_NE(ai, nullptr);
    const auto target = [&] {
        ai->targetCharacterRef.uid = 0;
        const ActingCharacterScope acting(*enemy);
        ai->choose_clothest_target_character();
        return ai->targetCharacterRef.uid;
    };

    EXPECT_TRUE(player.IsScriptedInvincible()) << "the level appears";
    EXPECT_TRUE(enemy->IsScriptedInvincible()) << "the level appears";
    data.state->framesElapsed = 100000;
    EXPECT_TRUE(player.IsScriptedInvincible()) << "before the first enemy";
    EXPECT_TRUE(enemy->IsScriptedInvincible()) << "before the first enemy";
    EXPECT_FALSE(enemy->can_be_hit_by(nullptr, punch, 0)) << "before the first enemy";
    EXPECT_EQ(target(), 0u);
    level.survivalOutOfNoInteractionMode = true;
    EXPECT_FALSE(player.IsScriptedInvincible()) << "the fight";
    EXPECT_TRUE(player.can_be_hit_by(nullptr, punch, 1));
    EXPECT_FALSE(enemy->IsScriptedInvincible()) << "the fight";
    EXPECT_TRUE(enemy->can_be_hit_by(nullptr, punch, 0)) << "the fight";
    EXPECT_EQ(target(), player.uid);
    level.survivalWaveId = game::get_SurvivalLevel()->waveList.Count() - 1;
    EXPECT_TRUE(player.IsScriptedInvincible()) << "the bonus wave";
    EXPECT_FALSE(player.can_be_hit_by(nullptr, punch, 1));
    EXPECT_EQ(target(), 0u);
    EXPECT_TRUE(enemy->IsScriptedInvincible()) << "the bonus wave";
    EXPECT_FALSE(enemy->can_be_hit_by(nullptr, punch, 0)) << "the bonus wave";

    // Outside survival the same phase protects nobody.
    data.mode->run.levelId = -1;
    EXPECT_FALSE(player.IsScriptedInvincible());
}
