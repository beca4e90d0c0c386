// Players of a new game on the sample stage start on its player start grid,
// each in the team its game mode gives it (team 0 outside versus), and in
// survival held still one frame longer than the spawn-static duration.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "persistence/asset_cache.h"
#include "schema/level_data.h"
#include "support/sample_stage_game.h"
#include "support/scripted_game_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerSpawn, PlayersStartOnTheGridInTheTeamsOfTheirMode)
{
    const SampleStageGame stage(0);
    auto versus = std::make_shared<ScriptedGameMode>();
    versus->levelRef.set_Path(String(sample_stage::levelPath));
    versus->teamByPlayer = {1, 0, 1, 0};
    auto survival = std::make_shared<ScriptedGameMode>();
    survival->levelRef.set_Path(String(sample_stage::levelPath));
    survival->kind = GameModeEnum::Survival;
    struct Case {
        std::shared_ptr<GameMode> mode;
        std::vector<int32_t> teams;
        int32_t stillFrames;
    };
    for (const Case& c : {Case{stage.global->gameMode, {0, 0, 0, 0}, 0}, Case{versus, {1, 0, 1, 0}, 0},
                          Case{survival, {0, 0, 0, 0}, 91}}) {
        stage.global->gameMode = c.mode;
        auto state = std::make_shared<GameState>();
        state->initialize(true);
        const auto grid = asset_cache::get<LevelData>(String(sample_stage::levelPath))->_playerStartGridArray[0];
        std::vector<int32_t> teams;
        for (int32_t id = 0; id < 4; ++id) {
            const std::shared_ptr<Character> player = game::get_character_by_player_id(id);
            ASSERT_TRUE(player) << id;
            EXPECT_EQ(player->Position(), game::level_position_to_world_position(grid->get_player_start_position(id), grid->height));
            EXPECT_EQ(player->life, Fix::from_int(sample_stage::fighterMaxLife));
            EXPECT_EQ(player->spawnStaticInvincibleTimer, c.stillFrames) << id;
            teams.push_back(player->teamId);
        }
        EXPECT_EQ(teams, c.teams);
    }
}

}  // namespace
