// A respawned player drops in from above its last safe position, and the
// tuning's respawn hit knocks back the enemies in view that are not already
// reeling, nobody else.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "schema/gameplay_config_data.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Sets up a running sample stage whose player 0 has a known last safe position. Enemies are placed
// relative to that point, and the respawn hit is put on the stage's cached gameplay configuration.
class Respawn : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage = std::make_unique<SampleStageGame>(0, 1);
        level = stage->state->get_ActiveLevelState();
        config = asset_cache::get<GameplayConfigData>(String(sample_stage::gameplayConfigPath));
        ASSERT_NE(config, nullptr);
        hit->damages = Fix::from_int(10);
        goon.set_Path(sample_stage::goonPath);
        const FixVec2 start = level->characterList[0]->LevelSpacePosition();
        // One unit away from the start on both axes, so a respawn at the start point instead of
        // the last position would fail the test.
        lastSafe = start + FixVec2(Fix::from_int(1), Fix::One);
        stage->state->internalPlayerStateArray[0].lastPosition = lastSafe;
    }
    void TearDown() override
    {
        // The configuration comes from the asset cache, so the hit is taken off it while the stage
        // still exists.
        config->respawnHit = nullptr;
        stage.reset();
    }

    // The offset runs along x from the last safe position. Team 1 opposes the player; team 0 makes
    // a friend.
    std::shared_ptr<Character> enemy(Fix xFromStart, int32_t teamId = 1)
    {
        const FixVec2 at = lastSafe + FixVec2(xFromStart, Fix());
        return level->spawn_npc(goon, game::level_position_to_world_position(at, Fix()), -1, -1, String(), 0, teamId,
                                Fix::from_int(-1));
    }

    std::unique_ptr<SampleStageGame> stage;
    std::shared_ptr<LevelState> level;
    std::shared_ptr<GameplayConfigData> config;
    std::shared_ptr<CharacterData::Hit> hit = std::make_shared<CharacterData::Hit>();
    AssetRef_s<CharacterData> goon;
    FixVec2 lastSafe;
};

TEST_F(Respawn, TheRespawnHitReachesOnlyEnemiesInViewNotAlreadyHit)
{
    for (const bool withHit : {true, false}) {
        SCOPED_TRACE(withHit);
        config->respawnHit = withHit ? hit : nullptr;
        const auto inView = enemy(Fix::from_int(2));
        const auto friendInView = enemy(Fix::from_int(3), 0);
        const auto farAway = enemy(Fix::from_int(40));
        // As close as the enemy in view but on the other side, so only its hit state can spare it.
        const auto reeling = enemy(-Fix::from_int(2));
        // Hit before the respawn; the two assertions below make sure that it is reeling and has
        // already lost life.
        reeling->receive_hit(nullptr, hit, reeling->Position().obsolete_float());
        ASSERT_EQ(reeling->state->kind(), CharacterStateKind::StandHit);
        const Fix full = inView->life;
        const Fix reelingLife = reeling->life;
        ASSERT_LT(reelingLife, full);

        const auto player = level->spawn_player_character(0, false);
        EXPECT_EQ(player->LevelSpacePosition(), lastSafe);
        // 0x40000 is a height of 4, from which the player drops.
        EXPECT_EQ(player->Y(), Fix(0x40000));
        // The hit takes its 10 from this enemy alone; in the pass without a hit its life stays
        // full too.
        EXPECT_EQ(inView->life, withHit ? full - hit->damages : full);
        EXPECT_EQ(friendInView->life, full);
        EXPECT_EQ(farAway->life, full);
        EXPECT_EQ(reeling->life, reelingLife);
        // Empties the level of this pass's characters, so the second pass meets only the ones it
        // spawns.
        level->characterList.Clear();
    }
}

}  // namespace
