/*
 * Runs check_achievements over a hand-built save game and reads from the log which names it
 * granted. The fixture installs a small configuration with three difficulty modes, one challenge
 * tier without stages and an empty survival setup; a test adds stages, characters or results and
 * then compares the granted set. Keys already asked are skipped for the rest of the process, so a
 * second check in one test needs the key set cleared first.
 */
#include "_VuvoViduVer/MetaGame/results/save_game_achievements.h"

#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "platform/online/global_state.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/log_capture.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

namespace {

using Config = MetaGameConfigData;

class SaveGameAchievements : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        program::achievementIdSet.clear();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        auto& modes = root->metaGameConfig->campaignDifficultyModeArray;
        // Three modes give the stage probes three difficulties to look up, d0 to d2 in the record
        // ids.
        modes = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(3);
        for (auto& mode : modes) {
            mode = std::make_shared<Config::CampaignDifficultyMode>();
            mode->settings = std::make_shared<DifficultySettings>();
        }
        auto tier = std::make_shared<Config::ChallengeTier>();
        tier->stageArray = Array<std::shared_ptr<Config::Stage>>(0);
        // A single tier, so the ids in these tests start with challenge_t0.
        root->metaGameConfig->challengeTierArray = Array<std::shared_ptr<Config::ChallengeTier>>{tier};
        survival = std::make_shared<SurvivalConfigData>();
        test_support::put_asset("SurvivalConfig", survival);
        program::saveGame = std::make_shared<SaveGame>();
        SurvivalGlobalStats::reset();
    }
    void TearDown() override
    {
        // The asset was put in under this name by SetUp and is removed so that later tests do not
        // find it.
        test_support::drop_asset<SurvivalConfigData>("SurvivalConfig");
        program::saveGame = nullptr;
        SurvivalGlobalStats::reset();
        program::achievementIdSet.clear();
        root.reset();
    }

    // The names granted by one check.
    std::set<std::string> granted_by_check()
    {
        // Marks the place in the log before the check, so earlier grants are left out.
        const LogLinesSince since;
        program::check_achievements(*program::saveGame);
        std::set<std::string> names;
        const std::string suffix = " as SaveGame achievement";
        for (const auto& line : since.lines()) {
            const size_t at = line.find(suffix);
            if (at == std::string::npos) continue;
            // The name is the word before the suffix. In "[ACHIEVEMENT] arcade as SaveGame
            // achievement" the suffix starts at 20 and the last space before it is at 13, so the
            // six characters from 14 on are taken.
            const size_t start = line.rfind(' ', at - 1);
            names.insert(line.substr(start + 1, at - start - 1));
        }
        return names;
    }

    void set_stages(int32_t count) const
    {
        auto& stages = root->metaGameConfig->challengeTierArray[0]->stageArray;
        stages = Array<std::shared_ptr<Config::Stage>>(count);
        for (auto& stage : stages) {
            stage = std::make_shared<Config::Stage>();
            // The par equals the score of 1000 that the probe test records, so those entries reach
            // the S rank.
            stage->sRankPar = 1000;
        }
    }

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<SurvivalConfigData> survival;
};

TEST_F(SaveGameAchievements, AnEmptyTierGrantsTheSRankAndEveryAlternateMoveOfNoCharacter)
{
    // With no stages and no characters, a condition over all of them holds at once. The award for
    // one character's moves is missing because there is no character to earn it.
    EXPECT_EQ(granted_by_check(), (std::set<std::string>{"s_rank_all", "alt_moves_all"}));
    // No stage to look at, so no record was created either.
    EXPECT_EQ(program::saveGame->stageResultList.Count(), 0);
}

TEST_F(SaveGameAchievements, TheProbesCreateTheRecordsTheyLookAt)
{
    set_stages(2);
    auto hero = std::make_shared<Config::PlayableCharacter>();
    hero->characterRef.set_Path(String("Characters/Hero"));
    hero->campaignAchievement = String("ruko");
    root->metaGameConfig->playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>{hero};
    // Stage 1 at difficulty 1 and stage 2 at difficulty 2, by "Hero" with an old capitalised key.
    for (const auto& [stage, difficulty, score] : {std::tuple{0, 1, 1000}, std::tuple{1, 2, 1000}}) {
        auto entry = std::make_shared<SaveGame::CharacterOrMultiplayerBestResults>();
        // The configured path ends in Hero while result keys are looked up in lower case
        // elsewhere, so this entry is found only if case is ignored.
        entry->id = String("Hero");
        entry->score = score;
        program::saveGame->get_or_create_stage_results(SaveGame::challenge_result_id(0, stage, difficulty))
            ->characterOrMultiplayerResultList.Add(entry);
    }
    const auto granted = granted_by_check();
    // The two stages were cleared at different difficulties, and the campaign still counts as
    // done.
    EXPECT_TRUE(granted.contains("campaign_ruko"));
    EXPECT_FALSE(granted.contains("s_rank_all"));  // stage 1 has its S rank only at difficulty 1
    // Hero has no alternate moves configured, so none is left to unlock.
    EXPECT_TRUE(granted.contains("alt_moves_one_chr"));
    std::set<std::string> ids;
    for (int32_t i = 0; i < program::saveGame->stageResultList.Count(); ++i)
        ids.insert(program::saveGame->stageResultList[i]->leaderboardId.str());
    // Tier and difficulty count from zero and the stage from one. Two stages at three difficulties
    // make six records; the test wrote two of them and the check created the other four.
    EXPECT_EQ(ids, (std::set<std::string>{"challenge_t0_s1_d0", "challenge_t0_s1_d1", "challenge_t0_s1_d2",
                                          "challenge_t0_s2_d0", "challenge_t0_s2_d1", "challenge_t0_s2_d2"}));
}

TEST_F(SaveGameAchievements, SurvivalRewardsAndAlternateMovesFollowTheRecordedProgress)
{
    auto reward = [](int32_t level, const char* achievement) {
        auto result = std::make_shared<SurvivalReward>();
        result->levelToClearCount = level;
        result->achievementId = String(achievement);
        return result;
    };
    // The run below reaches level 12: the reward at 10 is granted, the one at 30 is not, and the
    // one with a blank id is passed over although its level was reached.
    survival->survivalRewardArray = Array<std::shared_ptr<SurvivalReward>>{reward(10, "survival_lvl_small"), reward(10, " "),
                                                                           reward(30, "survival_lvl_big")};
    auto run = std::make_shared<SurvivalResult>();
    run->levelIdAttained = 12;
    program::saveGame->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>{run};

    auto dear = std::make_shared<Config::PlayableCharacter>();
    auto move = std::make_shared<Config::AlternateMove>();
    move->pointsToUnlock = 50;
    move->nameArray = Array<String>{String("Uppercut")};
    dear->blitz = move;
    root->metaGameConfig->playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>{dear};

    // The move needs 50 points and none are recorded, so both awards for alternate moves stay out.
    EXPECT_EQ(granted_by_check(), (std::set<std::string>{"s_rank_all", "survival_lvl_small"}));
    program::saveGame->set_alternative_moves_progression(0, 50);
    // Without this the two names granted above would be skipped as already asked and would be
    // missing from the second set.
    program::achievementIdSet.clear();
    EXPECT_EQ(granted_by_check(), (std::set<std::string>{"s_rank_all", "survival_lvl_small", "alt_moves_one_chr", "alt_moves_all"}));
}

}  // namespace
