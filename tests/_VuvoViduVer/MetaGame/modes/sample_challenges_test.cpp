// The sample game's challenges stepped headless on the data tool's folder,
// as a challenge run starts them: tier 1's clock race counts its score down
// from its 90 seconds while the players stand back from its fight, and at 0
// the failed challenge's timeline freezes the game, knocks every player
// out and ends, after which the game is over (a challenge gives no
// continues); the hold-out has no clock, so its score stays whole, and the
// players who wait out its 40 seconds against its three enemies win it.

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "data_folder/fighters.h"
#include "data_folder/levels_challenges.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "gameplay/scripting/command_table.h"
#include "platform/online/global_state.h"
#include "schema/main_root_content.h"

#include "_VuvoViduVer/MetaGame/sample_folder.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using Inputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

// A challenge run of `stageId` of `tierId` as the challenge list starts it,
// one player on each fighter, and its game state: the continues are the
// challenge difficulty's, as the mode's stage start gives them.
std::shared_ptr<GameState> start_challenge(int32_t tierId, int32_t stageId)
{
    auto mode = std::make_shared<Campaign>();
    mode->mode = Campaign::ModeEnum::challenge;
    mode->difficultyId = -1;
    mode->tierId = tierId;
    mode->stageId = stageId;
    auto global = std::make_shared<MetaGameGlobalState>();
    global->gameMode = mode;
    global->randomSeed = 60;
    const auto settings = mode->get_difficulty_settings();
    for (int32_t slot = 0; slot < fighters::playableCount; ++slot) {
        PlayerState_s& player = global->playerArray[slot];
        player.innerPlayableIndex = slot + 1;
        player.life = main_::get_MetaGameConfig()->playableCharacterArray[slot]->characterRef.get()->maxLife;
        player.continues = settings ? settings->continues : 5;
    }
    online::set_GlobalState(global);
    auto state = std::make_shared<GameState>();
    state->initialize(true);
    return state;
}

int32_t players_standing(const GameState& state)
{
    int32_t count = 0;
    for (const std::shared_ptr<Character>& c : state.get_ActiveLevelState()->characterList)
        count += c->playerId != -1 && c->life > Fix();
    return count;
}

void forget_the_game()
{
    game::state = nullptr;
    game::character = nullptr;
    GameState::setup_quiet_mode(false);
}

class SampleChallenges : public testing::Test {
protected:
    void SetUp() override
    {
        data = write_sample_folder(root);
        ASSERT_FALSE(HasFailure());
    }

    TempFolder root;
    std::string data;
};

}  // namespace

TEST_F(SampleChallenges, TheClockRacesTimeRunsOutAndItsTimelineKnocksThePlayersOutForAGameOver)
{
    run_in_fresh_process([&] {
        open_sample_folder(data);
        scripting::install();
        const std::shared_ptr<GameState> state = start_challenge(1, 0);
        ASSERT_TRUE(game::IsChallengeMode());
        EXPECT_EQ(state->challengeScore, levels_challenges::clockRaceFrames) << "the clock starts full";
        EXPECT_EQ(game::DifficultySettings()->continues, 0);

        // The players wait at the start, short of the fight's trigger: no
        // enemy comes, and the clock runs down a frame at a time.
        const Inputs idle{};
        for (int32_t frame = 0; frame < levels_challenges::clockRaceFrames - 1; ++frame) state->advance_one_frame(idle, true);
        EXPECT_EQ(state->challengeScore, 1);
        EXPECT_FALSE(game::IsFreeze());
        EXPECT_EQ(players_standing(*state), fighters::playableCount);

        state->advance_one_frame(idle, true);
        EXPECT_EQ(state->challengeScore, 0);
        EXPECT_EQ(state->spawnedTimelineRef.Path(), main_::get_Globals()->challengeFailedPoliceAttackTimeline.Path());
        EXPECT_TRUE(game::IsFreeze()) << "the failed challenge's timeline plays with the game frozen";

        int32_t frames = 0;
        while (state->endSession == com_to_meta_game::EndSessionEnum::none && frames < 2000) {
            state->advance_one_frame(idle, true);
            ++frames;
            if (!game::IsFreeze()) EXPECT_EQ(players_standing(*state), 0) << "the timeline knocked everyone out";
        }
        EXPECT_FALSE(game::IsFreeze()) << "the timeline ended";
        EXPECT_EQ(state->challengeScore, 0) << "the clock stays at 0";
        EXPECT_TRUE(state->isGameOver);
        EXPECT_EQ(state->endSession, com_to_meta_game::EndSessionEnum::gameOver);
        forget_the_game();
        asset_cache::shutdown();
    });
}

TEST_F(SampleChallenges, TheHoldOutHasNoClockAndIsWonOnceItsTimeIsUp)
{
    run_in_fresh_process([&] {
        open_sample_folder(data);
        scripting::install();
        const std::shared_ptr<GameState> state = start_challenge(1, 1);
        ASSERT_TRUE(game::IsChallengeMode());
        const Inputs idle{};
        int32_t enemiesSeen = 0;
        const int32_t cap = levels_challenges::holdOutFrames + 600;
        for (int32_t frame = 0; frame < cap && state->endSession == com_to_meta_game::EndSessionEnum::none; ++frame) {
            state->advance_one_frame(idle, true);
            int32_t enemies = 0;
            for (const std::shared_ptr<Character>& c : state->get_ActiveLevelState()->characterList) enemies += c->playerId == -1;
            enemiesSeen = std::max(enemiesSeen, enemies);
        }
        EXPECT_EQ(enemiesSeen, 3) << "a punk, a knifer and a lookout come at once";
        EXPECT_EQ(state->challengeScore, levels_challenges::holdOutFrames) << "no timer rule: the score stays whole";
        EXPECT_GT(players_standing(*state), 0) << "the players held out";
        EXPECT_TRUE(state->challengeIsOver) << "won once the time is up";
        EXPECT_EQ(state->endSession, com_to_meta_game::EndSessionEnum::success);
        EXPECT_GT(state->framesElapsed, levels_challenges::holdOutFrames) << "not before";
        forget_the_game();
        asset_cache::shutdown();
    });
}
