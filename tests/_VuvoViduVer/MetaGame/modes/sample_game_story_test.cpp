// Stage 1 of the sample game's story, played headless as the story starts
// it: the story tier's first level with the three playable fighters, the
// players walking right with scripted input into the first fight. The
// enemies the scene brings in walk up to the players and hit them.

#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "data_folder/enemies.h"
#include "data_folder/fighters.h"
#include "data_folder/levels.h"
#include "data_folder/sample_stage.h"
#include "data_folder/training.h"
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "persistence/asset_cache.h"
#include "platform/online/global_state.h"
#include "support/fresh_process.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Inputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

// Every player holds the stick right past the first fight's trigger, then lets go and waits.
Inputs walk_right_then_wait(int32_t frame)
{
    Inputs inputs{};
    for (int32_t player = 0; player < fighters::playableCount && frame < 200; ++player) {
        inputs[static_cast<size_t>(player)].encodedStickAngle = 128;
        inputs[static_cast<size_t>(player)].set(com_to_meta_game::PlayerFrameInputs_s::stickPushedBit);
    }
    return inputs;
}

Fix nearest_player_distance(const LevelState& level, const Character& enemy)
{
    Fix nearest = Fix::MaxValue;
    for (const std::shared_ptr<Character>& player : level.characterList)
        if (player->playerId != -1) nearest = std::min(nearest, math::abs(player->X() - enemy.X()));
    return nearest;
}

}  // namespace

TEST(SampleGameStory, StageOnesEnemiesWalkUpToThePlayersAndHitThem)
{
    run_in_fresh_process([] {
        program::install_serializer_delegates();
        scripting::install();
        InstalledRootContent root;
        root.metaGameConfig->playableCharacterArray = fighters::playable_characters();
        root.globals->deadCharacter = AssetRef_s<FeedbackData>();
        std::vector<sample_stage::Asset> records = sample_stage::assets();
        for (const textures::Art& art : {fighters::art(), enemies::art(), levels::art(), training::art()})
            records.insert(records.end(), art.records.begin(), art.records.end());
        for (const sample_stage::Asset& asset : records) {
            asset_cache::call_on_root_asset_modified(asset.record, String(asset.path));
            asset_cache::add_asset_object(String(asset.path), asset.kind, asset.record);
        }

        // The stand-in root content filed its own tuning under the sample's path first, and
        // the cache keeps the first record filed: it takes the sample's values (free depth
        // movement, co-op rows at 1.0).
        for (const sample_stage::Asset& asset : records)
            if (asset.path == sample_stage::gameplayConfigPath)
                *root.gameplay = *static_cast<const GameplayConfigData*>(asset.record.data());

        // What the story's launch of its first stage sets up: the tier's first level, a player on each fighter.
        auto mode = std::make_shared<GameMode::LevelTest>();
        mode->levelDataRef = levels::story_tier()->stageArray[0]->levelRefArray[0];
        auto global = std::make_shared<MetaGameGlobalState>();
        global->gameMode = mode;
        for (int32_t slot = 0; slot < fighters::playableCount; ++slot) {
            global->playerArray[slot].innerPlayableIndex = slot + 1;
            global->playerArray[slot].life = asset_cache::get<CharacterData>(
                root.metaGameConfig->playableCharacterArray[slot]->characterRef.Path())->maxLife;
        }
        global->randomSeed = 60;
        online::set_GlobalState(global);
        auto state = std::make_shared<GameState>();
        state->initialize(true);
        const std::shared_ptr<LevelState> level = state->get_ActiveLevelState();
        ASSERT_NE(level, nullptr);

        Fix closestOnArrival = Fix::MaxValue;
        Fix closestSince = Fix::MaxValue;
        int32_t enemiesSeen = 0;
        bool enemyAttacked = false;
        for (int32_t frame = 0; frame < 900; ++frame) {
            state->advance_one_frame(walk_right_then_wait(frame), true);
            int32_t enemies = 0;
            for (const std::shared_ptr<Character>& c : level->characterList) {
                if (c->playerId != -1 || c->life <= Fix()) continue;
                ++enemies;
                const Fix distance = nearest_player_distance(*level, *c);
                if (enemiesSeen == 0) closestOnArrival = std::min(closestOnArrival, distance);
                else closestSince = std::min(closestSince, distance);
                const std::string_view animation = c->sprite->AnimationName().view_or_empty();
                enemyAttacked |= animation == "Punch1" || animation == "Kick";
            }
            enemiesSeen = std::max(enemiesSeen, enemies);
        }
        Fix lifeAtEnd;
        for (const std::shared_ptr<Character>& c : level->characterList)
            if (c->playerId != -1) lifeAtEnd += c->life;
        Fix playersLifeAtStart;
        for (int32_t slot = 0; slot < fighters::playableCount; ++slot) playersLifeAtStart += global->playerArray[slot].life;

        EXPECT_EQ(enemiesSeen, 2) << "the first fight brings its two punks in";
        EXPECT_GT(closestOnArrival - closestSince, Fix::from_int(4)) << "the punks walked up to the players";
        EXPECT_TRUE(enemyAttacked);
        EXPECT_LT(lifeAtEnd, playersLifeAtStart) << "the punks' blows landed";
        game::state = nullptr;
        game::character = nullptr;
        GameState::setup_quiet_mode(false);
    });
}
