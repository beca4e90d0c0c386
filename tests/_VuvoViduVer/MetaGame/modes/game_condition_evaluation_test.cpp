/*
 * Checks when game conditions are met and which text explains a locked one. Conditions are judged
 * against global state: the save game, the settings, the current game mode and the survival
 * rewards, which the fixture rebuilds with small known values. The first test runs a table whose
 * rows change that state and then evaluate one condition, with the fixture rebuilt between rows.
 * The second compares the explanations, including the kinds that give none. Story conditions count
 * stages from 0, while result records and texts count from 1.
 */
#include "_VuvoViduVer/MetaGame/modes/game_condition_evaluation.h"

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "platform/online/global_state.h"
#include "schema/save_game.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Config = MetaGameConfigData;
using C = GameCondition;

// The table test calls SetUp and TearDown itself, so both must bear repeated calls within one
// test.
class UnlockConditions : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        root->add_texts("en", {{"COND_STORY", "Finish the story"},
                               {"COND_STAGE", "Finish stage {0}"},
                               {"COND_SURVIVAL", "Reach level {0}"},
                               {"COND_STAGE_DIFFICULTY", "Stage {0} in {1}"},
                               {"COND_STAGE_MANIA", "Stage {0} in mania {1}"},
                               {"EASY", "Easy"},
                               {"MANIA", "Mania"}});
        auto& modes = root->metaGameConfig->campaignDifficultyModeArray;
        // A mode's difficultyId is an index into this array: 0 is EASY and 1 is MANIA. The names
        // are also keys of the texts added above, which is how "EASY" turns into "Easy" in a
        // reason.
        modes = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(2);
        for (int32_t i = 0; i < 2; ++i) {
            modes[i] = std::make_shared<Config::CampaignDifficultyMode>();
            modes[i]->settings = std::make_shared<DifficultySettings>();
            modes[i]->name = String(i == 0 ? "EASY" : "MANIA");
        }
        survival = std::make_shared<SurvivalConfigData>();
        auto reward = std::make_shared<SurvivalReward>();
        reward->rewardId = String("gloves");
        // The threshold for the survival cases: a run to level 20 earns the gloves, one to level
        // 19 does not.
        reward->levelToClearCount = 20;
        survival->survivalRewardArray = Array<std::shared_ptr<SurvivalReward>>{reward};
        test_support::put_asset("SurvivalConfig", survival);
        program::saveGame = std::make_shared<SaveGame>();
        // A new global state also drops the game mode an earlier row has set.
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        SurvivalGlobalStats::reset();
    }
    void TearDown() override
    {
        test_support::drop_asset<SurvivalConfigData>("SurvivalConfig");
        program::saveGame = nullptr;
        SurvivalGlobalStats::reset();
        root.reset();
    }

    // Without an entry the stage has a record but no hero's result in it, which must not count as
    // finished. The created flag is only there because the call needs it.
    static void add_result(const char* id, bool withEntry)
    {
        auto results = program::saveGame->get_or_create_stage_results(String(id));
        bool created = false;
        if (withEntry) results->get_or_create_results(String("hero"), created);
    }

    // Replaces the whole array, so the save holds just this run. The statistics are reset after
    // the change, so that figures gathered from the earlier runs are not used. The cases pass week
    // -1 for a random run and 5 for a weekly one.
    static void add_survival_run(uint16_t level, int16_t week)
    {
        auto run = std::make_shared<SurvivalResult>();
        run->levelIdAttained = level;
        run->challengeWeekId = week;
        program::saveGame->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>{run};
        SurvivalGlobalStats::reset();
    }

    static void set_mode(std::shared_ptr<GameMode> mode) { online::GlobalState()->gameMode = std::move(mode); }

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<SurvivalConfigData> survival;
};

// The id counts from 0: story(9) is met by the record of s10, and story(2) looks at s3.
std::shared_ptr<C::StoryStageFinished> story(int32_t stageId)
{
    auto condition = std::make_shared<C::StoryStageFinished>();
    condition->stageId = stageId;
    return condition;
}

std::shared_ptr<C::SurvivalReward> reward(const char* rewardId)
{
    auto condition = std::make_shared<C::SurvivalReward>();
    condition->rewardId = String(rewardId);
    return condition;
}

TEST_F(UnlockConditions, EvaluateEachKindAgainstTheSaveTheSettingsAndTheMode)
{
    // The conditions are built once with the table, while arrange waits until SetUp has run,
    // because it changes the save and the global state made there.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::shared_ptr<GameCondition> condition;
        bool met;
    };
    // The slot picks the story save that IsNewGame looks at. Slot 1 exists in the fresh save,
    // while slot 3 lies outside it and must give false.
    auto campaign = [](int32_t slot) {
        auto mode = std::make_shared<GameMode::ChallengeOrCampaign>();
        mode->difficultyId = 0;
        mode->storySaveSlotId = slot;
        return mode;
    };
    const std::vector<Case> cases = {
        {"a missing condition", [] {}, nullptr, true},
        {"stage 9 finished", [] { add_result("challenge_t0_s10_d1", true); }, story(9), true},
        {"stage 0 not finished by stage 9's results", [] { add_result("challenge_t0_s10_d1", true); },
         story(0), false},
        {"an empty result record", [] { add_result("challenge_t0_s3_d0", false); }, story(2),
         false},
        {"a constant", [] {}, std::make_shared<C::Constant>(true, String("x")), true},
        {"previous stage outside a campaign", [] { set_mode(std::make_shared<GameMode::Survival>()); },
         std::make_shared<C::PreviousStageCompleted>(1), false},
        {"previous stage cleared", [&] {
             // The argument of PreviousStageCompleted already counts from 1, so 1 matches s1 in
             // the record's name without the shift that story ids need.
             set_mode(campaign(0));
             add_result("challenge_t0_s1_d1", true);
         },
         std::make_shared<C::PreviousStageCompleted>(1), true},
        {"a new game in an empty slot", [&] { set_mode(campaign(1)); }, std::make_shared<C::IsNewGame>(), true},
        {"a slot in progress", [&] {
             set_mode(campaign(1));
             // A stage id above the fresh slot's value marks the slot as in progress, so the same
             // slot that passed as a new game in the row before now fails.
             program::saveGame->storySaveSlotArray[1]->stageId = 3;
         },
         std::make_shared<C::IsNewGame>(), false},
        {"a slot outside the save", [&] { set_mode(campaign(3)); }, std::make_shared<C::IsNewGame>(), false},
        {"legacy controls off", [] {}, std::make_shared<C::LegacyModeOff>(0), true},
        {"legacy controls on", [] { program::config->gamePadConfigArray[0]->ctrlOptionLegacyMode = true; },
         std::make_shared<C::LegacyModeOff>(0), false},
        {"a pad outside the settings", [] {}, std::make_shared<C::LegacyModeOff>(99), false},
        {"survival reward by a random run", [] { add_survival_run(20, -1); }, reward("gloves"),
         true},
        {"survival reward by a weekly run", [] { add_survival_run(20, 5); }, reward("gloves"),
         true},
        {"survival reward not yet", [] { add_survival_run(19, 5); }, reward("gloves"), false},
        {"an unknown survival reward", [] { add_survival_run(99, -1); }, reward("hat"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp before this body and will run TearDown after
        // it, so the first call here sets up twice in a row and the last row is torn down twice.
        SetUp();
        c.arrange();
        EXPECT_EQ(game_condition_extensions::evaluate(c.condition), c.met);
        TearDown();
    }
}

TEST_F(UnlockConditions, LockedReasons)
{
    using game_condition_extensions::get_locked_reason;
    // Id 11 gets the text for the whole story instead of "Finish stage 12"; other ids, such as 4,
    // name their stage counted from 1.
    EXPECT_EQ(get_locked_reason(*story(11)), "Finish the story");
    EXPECT_EQ(get_locked_reason(*story(4)), "Finish stage 5");
    // A constant's reason comes back as it stands: COND_STORY is a known text key here, yet it is
    // not looked up.
    EXPECT_EQ(get_locked_reason(C::Constant(false, String("COND_STORY"))), "COND_STORY");
    EXPECT_EQ(get_locked_reason(*reward("gloves")), "Reach level 20");
    // No reward in the survival settings is called "hat", so there is no level to name and the
    // reason is null.
    EXPECT_TRUE(get_locked_reason(*reward("hat")).is_null());
    // No game mode has been set yet, so there is no difficulty to name. The same condition gives a
    // text once a campaign is set below.
    EXPECT_TRUE(get_locked_reason(*std::make_shared<C::PreviousStageCompleted>(2)).is_null());
    EXPECT_TRUE(get_locked_reason(C::IsNewGame()).is_null());

    auto mode = std::make_shared<GameMode::ChallengeOrCampaign>();
    mode->difficultyId = 0;
    set_mode(mode);
    EXPECT_EQ(get_locked_reason(*std::make_shared<C::PreviousStageCompleted>(2)), "Stage 2 in Easy");
    // The global state shares this mode object, so the change is seen without setting the mode
    // again. Index 1 also switches to the mania wording, with {1} filled by the mode's own name.
    mode->difficultyId = 1;
    EXPECT_EQ(get_locked_reason(*std::make_shared<C::PreviousStageCompleted>(2)), "Stage 2 in mania Mania");
}

}  // namespace
