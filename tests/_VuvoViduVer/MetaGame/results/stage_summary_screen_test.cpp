// The stage summary: the payloads its constructor computes from the run's
// players and tuning, what it records in the save game, and the step machine
// that reveals them, frame by frame with scripted pads.
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/client_menu_follow.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/results/pack_unlock_screen.h"
#include "_VuvoViduVer/MetaGame/results/program_achievements.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "framework/data_folders.h"
#include "gui/gui_cutscene_instance.h"
#include "persistence/serialization_entry_points.h"
#include "platform/save_files.h"
#include "schema/character_data.h"
#include "schema/gameplay_config_data.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/main_ranks.h"
#include "schema/survival/survival_config_data.h"
#include "support/alloc_counter.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using Config = MetaGameConfigData;
using Step = program::StageSummaryScreen::StepEnum;
using Summary = program::StageSummaryScreen;

// A story run on stage 1 of 3 (tier 0) and a challenge tier of 3 stages,
// three difficulty modes, three playable characters, every bonus of the
// tuning off until a case turns it on.
struct SummaryWorld {
    // Declared before the menu world, so the save folder exists before that world is built and
    // outlives it.
    TestSaveFolder saves;
    MenuWorld world;
    std::shared_ptr<Campaign> mode = std::make_shared<Campaign>();

    SummaryWorld()
    {
        test_support::put_asset("SurvivalConfig", std::make_shared<SurvivalConfigData>());
        auto& config = *world.root->metaGameConfig;
        config.campaignDifficultyModeArray = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(3);
        for (int32_t d = 0; d < 3; ++d) {
            auto difficulty = std::make_shared<Config::CampaignDifficultyMode>();
            difficulty->settings = std::make_shared<DifficultySettings>();
            // Zero continues is a valid setting here: the continue bonus treats 0 and 1 alike and
            // divides by 1.
            difficulty->settings->continues = 0;
            difficulty->settings->continuesArcade = 0;
            difficulty->settings->xpMultiplier = 1.0f;
            config.campaignDifficultyModeArray[d] = difficulty;
        }
        config.challengeTierArray = Array<std::shared_ptr<Config::ChallengeTier>>(2);
        for (int32_t t = 0; t < 2; ++t) {
            config.challengeTierArray[t] = std::make_shared<Config::ChallengeTier>();
            config.challengeTierArray[t]->stageArray = Array<std::shared_ptr<Config::Stage>>(3);
            for (int32_t s = 0; s < 3; ++s) {
                auto stage = std::make_shared<Config::Stage>();
                // A par of 0 leaves no frames under par, so there is no time bonus until a case
                // sets one.
                stage->timePar = 0;
                config.challengeTierArray[t]->stageArray[s] = stage;
            }
        }
        config.playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>(3);
        for (int32_t p = 0; p < 3; ++p) {
            auto playable = std::make_shared<Config::PlayableCharacter>();
            const std::string path = "Characters/Hero" + std::to_string(p);
            // These characters have no display name; the test that needs one replaces the asset.
            test_support::put_asset(path, std::make_shared<CharacterData>());
            playable->characterRef.set_Path(String(path));
            config.playableCharacterArray[p] = playable;
        }
        auto& tuning = *world.root->gameplay;
        tuning.timeBonusPerFrameUnderPar = 0;
        tuning.lifeBonus = 0;
        tuning.continueBonus = 0;
        tuning.noDamageBonus = 0;
        tuning.starBonus = 0;
        tuning.xpPerScorePoint = 0;
        // One entry per rank, from rank 0 (D) up to rank 4.
        tuning.xpByNewRankArray = Array<int32_t>{0, 0, 0, 0, 0};
        tuning.xpBonusForNewCharacterOrMultiplayer = 0;
        program::saveGame->storySaveSlotArray = Array<std::shared_ptr<SaveGame::StorySaveSlot>>(SaveGame::storySaveSlotCount);
        for (auto& slot : program::saveGame->storySaveSlotArray) slot = std::make_shared<SaveGame::StorySaveSlot>();
        mode->difficultyId = 0;
        // The state shares this mode object, so later changes through the mode member are what the
        // summary reads.
        online::GlobalState()->gameMode = mode;
    }

    // Puts a playable character into a slot and returns the player for further settings. The index
    // counts from zero, so player(0, 2) is Hero2. It resets didTakeDamage to true on each call,
    // which keeps the no-damage bonus and its achievement off unless the case clears it
    // afterwards.
    static PlayerState_s& player(int32_t slot, int32_t playable = 0)
    {
        PlayerState_s& player = online::GlobalState()->playerArray[slot];
        player.set_PlayableIndex(playable);
        player.didTakeDamage = true;
        return player;
    }
    // The stage index counts from zero here, while the record ids count stages from one: stage(0,
    // 0) is challenge_t0_s1.
    Config::Stage& stage(int32_t tier, int32_t s) const
    {
        return *world.root->metaGameConfig->challengeTierArray[tier]->stageArray[s];
    }
    GameplayConfigData& tuning() const { return *world.root->gameplay; }
    DifficultySettings& difficulty(int32_t d) const
    {
        return *world.root->metaGameConfig->campaignDifficultyModeArray[d]->settings;
    }

    // Opens the summary on the main menu so that ticks drive its steps. Tests that only look at
    // the computed payload construct a Summary directly and run no frame.
    static std::shared_ptr<Summary> open()
    {
        auto summary = std::make_shared<Summary>();
        program::mainMenu.add_screen(summary);
        return summary;
    }
    // One frame with the button pressed (after a frame without it).
    void tap(bool platform_strict::FrameworkPadState::*button) const
    {
        // The frame without the button makes the next one a fresh press even right after another
        // tap. A tap therefore costs two frames, and the release is seen on the frame after it.
        world.tick();
        world.pads->pads[0].*button = true;
        world.tick();
        world.pads->pads[0].*button = false;
    }

    // Runs frames without input until the screen reaches `step`; the frames run.
    int32_t run_until(const Summary& summary, Step step, int32_t limit = 2000) const
    {
        // Gives up at the limit without failing, so a caller has to check the step or the frame
        // count. It returns 0 if the step is already reached.
        int32_t frames = 0;
        while (summary.currentStep != step && frames < limit) {
            world.tick();
            ++frames;
        }
        return frames;
    }
};

using Pad = platform_strict::FrameworkPadState;

// Collects one float field over the players, in the order of the result list, which follows the
// slots.
std::vector<float> scores(const Summary::Payload& payload, float Summary::Payload::PlayerResult::*field)
{
    std::vector<float> values;
    for (const auto& result : payload.playerResultList) values.push_back((*result).*field);
    return values;
}

std::vector<int32_t> list(const List<int32_t>& values)
{
    return std::vector<int32_t>(values.begin(), values.end());
}

// One row of the bonus table. The arrange function runs on a world with its bonuses off, so the
// expected values come from what that row turns on.
struct BonusCase {
    const char* what;
    std::function<void(SummaryWorld&)> arrange;
    float Summary::Payload::PlayerResult::*field;
    std::vector<float> expected;
};

TEST(StageSummary, EachPlayersBonusesFollowTheTuning)
{
    using R = Summary::Payload::PlayerResult;
    const std::vector<BonusCase> cases = {
        {"2.5 per frame under a par of 3600 after 3000 frames",
         [](SummaryWorld& w) {
             // 3600 - 3000 = 600 frames under par, times 2.5, gives 1500.
             w.stage(0, 0).timePar = 3600, w.mode->stageTime = 3000, w.tuning().timeBonusPerFrameUnderPar = 2.5f;
             SummaryWorld::player(0).didTakeDamage = false;
         },
         &R::timeBonus, {1500}},
        {"a time above the par",
         [](SummaryWorld& w) {
             // One frame over par gives 0, not -2.5: the difference does not go below zero.
             w.stage(0, 0).timePar = 3600, w.mode->stageTime = 3601, w.tuning().timeBonusPerFrameUnderPar = 2.5f;
             SummaryWorld::player(0);
         },
         &R::timeBonus, {0}},
        {"the time bonus is shared and rounded up",
         [](SummaryWorld& w) {
             // One frame under par is worth 2.5; shared by two players that is 1.25 each, rounded
             // up to 2.
             w.stage(0, 0).timePar = 101, w.mode->stageTime = 100, w.tuning().timeBonusPerFrameUnderPar = 2.5f;
             SummaryWorld::player(0), SummaryWorld::player(1, 1);
         },
         &R::timeBonus, {2, 2}},
        {"two players with 60.5 life points share the life bonus",
         [](SummaryWorld& w) {
             w.tuning().lifeBonus = 100;
             // Life counts in whole points: 60 x 100 / 2 players = 3000, where 60.5 would have
             // given 3025.
             for (int32_t slot : {0, 1}) SummaryWorld::player(slot, slot).life = Fix::from_float(60.5f);
         },
         &R::lifeBonus, {3000, 3000}},
        {"a negative life counts as none",
         [](SummaryWorld& w) {
             w.tuning().lifeBonus = 100;
             // Without the lower bound this would be a bonus of -300.
             SummaryWorld::player(0).life = Fix::from_int(-3);
         },
         &R::lifeBonus, {0}},
        {"continues of 0 or 1 in the difficulty divide by 1",
         [](SummaryWorld& w) {
             w.tuning().continueBonus = 100, w.difficulty(0).continues = 1;
             // 3 continues x 100 / 1 = 300. The continue bonus is reported within lifeBonus, not
             // in a field of its own.
             SummaryWorld::player(0).continues = 3;
         },
         &R::lifeBonus, {300}},
        {"the difficulty's continues divide the continue bonus",
         [](SummaryWorld& w) {
             w.tuning().continueBonus = 100, w.difficulty(0).continues = 4;
             // 3 x 100 / 4 = 75.
             SummaryWorld::player(0).continues = 3;
         },
         &R::lifeBonus, {75}},
        {"a challenge tier divides by difficulty 2's continues",
         [](SummaryWorld& w) {
             // Difficulty 0 is given a different divisor on purpose: 5 x 100 / 5 = 100 with
             // difficulty 2, but 500 if difficulty 0 were used.
             w.mode->mode = Campaign::ModeEnum::challenge, w.mode->tierId = 1;
             w.tuning().continueBonus = 100, w.difficulty(0).continues = 1, w.difficulty(2).continues = 5;
             SummaryWorld::player(0).continues = 5;
         },
         &R::lifeBonus, {100}},
        {"no damage adds its bonus to the life part",
         [](SummaryWorld& w) {
             // 5 life points x 10 = 50, plus 3000 for taking no damage.
             w.tuning().noDamageBonus = 3000, w.tuning().lifeBonus = 10;
             SummaryWorld::player(0).life = Fix::from_int(5);
             SummaryWorld::player(0).didTakeDamage = false;
         },
         &R::lifeBonus, {3050}},
        {"stars are shared",
         [](SummaryWorld& w) {
             w.tuning().starBonus = 500;
             // 3 stars x 500 / 2 players = 750, and 1 x 500 / 2 = 250 for the other player.
             SummaryWorld::player(0).starCount = 3;
             SummaryWorld::player(1, 1).starCount = 1;
         },
         &R::starBonus, {750, 250}},
        {"the score adds every part",
         [](SummaryWorld& w) {
             w.stage(0, 0).timePar = 3600, w.mode->stageTime = 3000, w.tuning().timeBonusPerFrameUnderPar = 2.5f;
             w.tuning().lifeBonus = 10, w.tuning().starBonus = 500;
             PlayerState_s& p = SummaryWorld::player(0);
             // The base score of 1000 gains 600 frames x 2.5 = 1500, 20 life x 10 = 200 and 2
             // stars x 500 = 1000, together 3700.
             p.score = 1000, p.life = Fix::from_int(20), p.starCount = 2;
         },
         &R::score, {1000 + 1500 + 200 + 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Building a summary writes to the save game and the set of asked achievements, so each
        // case gets a process of its own.
        run_in_fresh_process([&] {
            SummaryWorld w;
            c.arrange(w);
            // The constructor does all the computing; no frame has to run before the payload can
            // be read.
            const Summary summary;
            EXPECT_EQ(scores(summary.payload, c.field), c.expected);
        });
    }
}

TEST(StageSummary, ThePlayersStartingValuesAreShownAndTheFinalOnesHidden)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.tuning().continueBonus = 10;
        PlayerState_s& p = SummaryWorld::player(0, 2);
        // The life of 12.9 is there to show that the fraction is cut off, not rounded: 12 is
        // shown.
        p.score = 70, p.life = Fix::from_float(12.9f), p.continues = 2, p.starCount = 1, p.didTakeDamage = false;
        const Summary summary;
        ASSERT_EQ(summary.displayedPayload.playerResultList.Count(), 1);
        const auto& shown = *summary.displayedPayload.playerResultList[0];
        const auto& final = *summary.payload.playerResultList[0];
        EXPECT_EQ(final.character.Path(), "Characters/Hero2");
        EXPECT_EQ(shown.baseScore, 70);
        EXPECT_EQ(shown.life, 12);
        EXPECT_EQ(shown.continues, 2);
        EXPECT_EQ(shown.stars, 1);
        EXPECT_TRUE(shown.noDamage);
        // -1 marks a figure that is not revealed yet. The total score is the exception below and
        // starts at 0.
        for (float hidden : {shown.timeBonus, shown.lifeBonus, shown.starBonus, shown.score}) EXPECT_EQ(hidden, -1);
        EXPECT_EQ(final.continues, -1);  // the continue bonus applies
        EXPECT_EQ(summary.displayedPayload.totalRank, -1);
        EXPECT_EQ(summary.displayedPayload.totalScore, 0);
    });
}

TEST(StageSummary, StoryHelpScalesTheTotalAndPlacingsShareTies)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.tuning().storyHelpArray = Array<StoryHelp_s>(1);
        w.tuning().storyHelpArray[0].scoreMultiplier = 0.7f;
        w.mode->helpId = 0;
        // 1001 x 0.7 = 700.7, which is cut to 700.
        SummaryWorld::player(0).score = 1001;
        const Summary helped;
        EXPECT_EQ(helped.payload.totalScore, 700);
        EXPECT_FLOAT_EQ(helped.payload.scoreMultiplier, 0.7f);
        EXPECT_EQ(helped.payload.playerResultList[0]->rankAmongPlayers, 0);  // alone: no placing
    });
    run_in_fresh_process([] {
        SummaryWorld w;
        SummaryWorld::player(0, 0).score = 500;
        SummaryWorld::player(1, 1).score = 900;
        // Slot 2 stays empty; the result list closes the gap and holds three entries.
        SummaryWorld::player(3, 2).score = 900;
        const Summary summary;
        // Both players with 900 are placed first, and the one with 500 third, since two players
        // are ahead; nobody is second.
        EXPECT_EQ(scores(summary.payload, &Summary::Payload::PlayerResult::rankAmongPlayers),
                  (std::vector<float>{3, 1, 1}));
        // The reveal starts from the last place, which is the number of players.
        EXPECT_EQ(summary.currentPlayerScoreRank, 3);
        EXPECT_EQ(summary.payload.totalScore, 2300);
        EXPECT_EQ(summary.payload.scoreMultiplier, 1.0f);
    });
}

TEST(StageSummary, NewRanksGiveExperienceOnceAndTheBestResultIsKept)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.tuning().xpByNewRankArray = Array<int32_t>{10, 20, 30, 40, 50};
        w.difficulty(0).xpMultiplier = 1.5f;
        w.mode->stageTime = 5000;
        const int32_t rankB = main_::get_score_for_rank(2, w.stage(0, 0).get_s_rank_par(0));
        // Makes sure that the chosen score is below the next rank; otherwise the expected rank 2
        // would say nothing.
        ASSERT_LT(rankB, main_::get_score_for_rank(3, w.stage(0, 0).get_s_rank_par(0)));
        SummaryWorld::player(0, 1).score = rankB;
        const Summary first;
        EXPECT_EQ(first.payload.totalRank, 2);
        // Reaching rank 2 at once pays for ranks 0, 1 and 2: 10, 20 and 30, each times 1.5.
        EXPECT_EQ(first.payload.xpBonusNewRank, 15 + 30 + 45);
        EXPECT_EQ(list(first.payload.xpBonusNewRankList), (std::vector<int32_t>{0, 1, 2}));
        EXPECT_EQ(program::saveGame->accumulatedXp, 90);

        // Same score in less time: the ranks are already recorded and pay nothing, but the better
        // time replaces the 5000.
        w.mode->stageTime = 4000;
        const Summary again;
        EXPECT_EQ(again.payload.xpBonusNewRank, 0);
        EXPECT_TRUE(again.payload.xpBonusNewRankList.Count() == 0);
        // The player's key is the last part of the character path in lower case, so
        // Characters/Hero1 becomes hero1.
        const auto entry = program::saveGame->get_or_create_stage_results(String("challenge_t0_s1_d0"))->get_results(String("hero1"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->score, rankB);
        EXPECT_EQ(entry->time, 4000);
    });
}

TEST(StageSummary, ANewCharacterOrPlayerCountEarnsItsBonusOnce)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.tuning().xpBonusForNewCharacterOrMultiplayer = 500;
        w.world.root->add_texts("en", {{"HERO_NAME", "Hero"}});
        auto character = std::make_shared<CharacterData>();
        character->displayName = String("HERO_NAME");
        test_support::put_asset("Characters/Hero0", character);  // replaces the nameless one
        SummaryWorld::player(0);
        const Summary solo;
        EXPECT_EQ(solo.payload.xpBonusNewCharacter, 500);
        EXPECT_EQ(solo.payload.xpBonusNewCharacterId, "Hero");
        // The first summary recorded a result for this character on this stage, so the bonus is
        // not paid again.
        const Summary soloAgain;
        EXPECT_EQ(soloAgain.payload.xpBonusNewCharacter, 0);
        EXPECT_TRUE(soloAgain.payload.xpBonusNewCharacterId.is_null());
        SummaryWorld::player(1, 1);
        const Summary pair;
        // Two players count as a new entry of their own, named by the player count and not by a
        // character.
        EXPECT_EQ(pair.payload.xpBonusNewCharacterId, "2P");
        // A character whose key ends in "p" still shows its name.
        online::GlobalState()->playerArray[1].unassign();
        // The key becomes bishop, which ends in p like the keys for player counts such as 1p. A
        // test of the last letter alone would take it for a player count and show no name.
        w.world.root->metaGameConfig->playableCharacterArray[0]->characterRef.set_Path(String("Characters/Bishop"));
        test_support::put_asset("Characters/Bishop", character);
        const Summary bishop;
        EXPECT_EQ(bishop.payload.xpBonusNewCharacterId, "Hero");
    });
}

TEST(StageSummary, ArcadeBeforeItsLastStageScoresOnlyWhatTheStageAdded)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.mode->mode = Campaign::ModeEnum::arcade;
        w.mode->stageId = 0;
        // The score carried in from earlier stages, whose experience must not be paid a second
        // time.
        w.mode->arcadePreviousTotalScore = 400;
        w.stage(0, 0).timePar = 3600, w.mode->stageTime = 3000, w.tuning().timeBonusPerFrameUnderPar = 2.5f;
        w.tuning().continueBonus = 100, w.tuning().lifeBonus = 10, w.tuning().noDamageBonus = 1000;
        w.tuning().starBonus = 100, w.tuning().xpPerScorePoint = 1.0f;
        w.tuning().xpBonusForNewCharacterOrMultiplayer = 500;
        w.tuning().xpByNewRankArray = Array<int32_t>{10, 20, 30, 40, 50};
        PlayerState_s& p = SummaryWorld::player(0);
        // Time, continues, rank and new character are all set up to pay something, so the zeros
        // below show that the arcade rule holds them back, not the tuning.
        p.score = 600, p.life = Fix::from_int(10), p.continues = 3, p.starCount = 2, p.didTakeDamage = false;
        const Summary summary;
        const auto& result = *summary.payload.playerResultList[0];
        EXPECT_TRUE(summary.isArcadeNotLastStage);
        EXPECT_EQ(result.timeBonus, 0);
        EXPECT_EQ(result.lifeBonus, 100 + 1000);  // no continue bonus
        EXPECT_EQ(result.starBonus, 200);
        EXPECT_EQ(result.continues, 3);
        // 600 + 100 for life + 1000 for no damage + 200 for stars. The time bonus would have added
        // 1500 and the continues 300.
        EXPECT_EQ(result.score, 1900);
        EXPECT_EQ(summary.payload.totalRank, -1);
        // At one point of experience per score point, only the 1500 gained on this stage count.
        EXPECT_EQ(summary.payload.xpBonusScore, 1900 - 400);
        EXPECT_EQ(summary.payload.xpBonusNewRank, 0);
        EXPECT_EQ(summary.payload.xpBonusNewCharacter, 0);
        EXPECT_FALSE(program::saveGame->contains_result(String("arcade")));
        EXPECT_EQ(online::GlobalState()->playerArray[0].score, 1900);  // the master carries the score on
    });
}

TEST(StageSummary, TheArcadesLastStageMultipliesTheNewCharacterAndRankExperience)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.mode->mode = Campaign::ModeEnum::arcade;
        // The tier has three stages, so index 2 is the last one.
        w.mode->stageId = 2;
        w.tuning().xpBonusForNewCharacterOrMultiplayer = 500;
        w.tuning().xpByNewRankArray = Array<int32_t>{10, 20, 30, 40, 50};
        SummaryWorld::player(0).score = 1;  // rank D only
        const Summary summary;
        EXPECT_FALSE(summary.isArcadeNotLastStage);
        EXPECT_EQ(summary.payload.totalRank, 0);
        // The difficulty's xpMultiplier is 1, so the factors come from the arcade rule alone: 500
        // becomes 6000 for the new character, and the 10 of the lowest rank becomes 30.
        EXPECT_EQ(summary.payload.xpBonusNewCharacter, 12 * 500);
        EXPECT_EQ(summary.payload.xpBonusNewRank, 10 * 3);
    });
}

TEST(StageSummary, ExperienceOpensOnePackAtATime)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        auto& packs = w.world.root->metaGameConfig->unlockablePackArray;
        packs = Array<std::shared_ptr<Config::UnlockablePack>>(3);
        for (int32_t i = 0; i < 3; ++i) {
            packs[i] = std::make_shared<Config::UnlockablePack>();
            packs[i]->requiredXp = 100 * (i + 1);
        }
        // The packs need 100, 200 and 300. 250 is enough for the first two, yet one summary opens
        // just one of them; the third summary finds 300 out of reach and reports -1.
        program::saveGame->accumulatedXp = 250;
        SummaryWorld::player(0);
        const Summary first;
        EXPECT_EQ(first.payload.unlockedPackId, 0);
        const Summary second;
        EXPECT_EQ(second.payload.unlockedPackId, 1);
        const Summary third;
        EXPECT_EQ(third.payload.unlockedPackId, -1);
        EXPECT_EQ(program::saveGame->nextUnlockablePackId, 2);
    });
}

TEST(StageSummary, TheStorySlotMovesOnAndIsEmptiedAfterTheLastStage)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.mode->storySaveSlotId = 1;
        // Set to 0 so that the -1 after the last stage is visibly a change.
        program::saveGame->storySaveSlotArray[1]->difficultyId = 0;
        SummaryWorld::player(0);
        w.mode->stageId = 1;
        // The second call returns the same player; the score set here is the one looked for in the
        // file.
        SummaryWorld::player(0).score = 1234;
        { const Summary summary; }
        EXPECT_EQ(program::saveGame->storySaveSlotArray[1]->stageId, 2);
        // The file as written, read into a new record.
        const auto written = unbox<std::shared_ptr<SaveGame>>(reflection::bin_deserialize_from_file(
            platform::get_save_file_path("Save.bin"), type_of<std::shared_ptr<SaveGame>>()));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->storySaveSlotArray[1]->stageId, 2);
        const auto best = written->get_or_create_stage_results(String("challenge_t0_s2_d0"))->get_results(String("hero0"));
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->score, 1234);
        // Index 2 is the last of the three stages, so there is no next one and the slot is
        // emptied.
        w.mode->stageId = 2;
        { const Summary summary; }
        EXPECT_EQ(program::saveGame->storySaveSlotArray[1]->stageId, -1);
        EXPECT_EQ(program::saveGame->storySaveSlotArray[1]->difficultyId, -1);
    });
}

TEST(StageSummary, AStateWithoutPlayersGivesNoBonusAndLogsADataError)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        // A time bonus is due but has nobody to be shared by, so the player count of zero must not
        // break the division.
        w.stage(0, 0).timePar = 3600, w.tuning().timeBonusPerFrameUnderPar = 2.5f;
        const LogLinesSince log;
        const Summary summary;
        EXPECT_EQ(summary.payload.playerResultList.Count(), 0);
        EXPECT_EQ(summary.payload.totalScore, 0);
        bool logged = false;
        for (const auto& line : log.lines()) logged = logged || line.find("no player holds a character") != std::string::npos;
        EXPECT_TRUE(logged);
    });
}

TEST(StageSummary, APlayableIndexOutsideTheConfigurationScoresWithoutACharacter)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        // The configuration has three playable characters. The score still counts, and the result
        // list keeps its entry.
        SummaryWorld::player(0, 40).score = 90;  // a damaged replicated state
        const Summary summary;
        ASSERT_EQ(summary.payload.playerResultList.Count(), 1);
        EXPECT_TRUE(summary.payload.playerResultList[0]->character.IsNull());
        EXPECT_EQ(summary.payload.totalScore, 90);
        // Without a character there is no key for one, but the result is still kept under the
        // player count.
        EXPECT_NE(program::saveGame->get_or_create_stage_results(String("challenge_t0_s1_d0"))->get_results(String("1p")), nullptr);
    });
}

// Granted when first asked, whatever the store answers: a second stage
// without damage neither grants nor logs it again.
TEST(StageSummary, NoDamageIsGrantedOncePerPlayerForTheProcess)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        SummaryWorld::player(0).didTakeDamage = false;
        const LogLinesSince since;
        { const Summary first; }
        { const Summary second; }
        const auto lines = since.lines();
        // Only the start of the line is compared, because the controller number follows it. The
        // count covers both summaries.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("[ACHIEVEMENT] no_damage playerId:0"); }),
                  1);
        EXPECT_TRUE(program::achievementIdSet.contains("no_damage0"));
    });
}

TEST(StageSummary, AnotherModeIsRefused)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        online::GlobalState()->gameMode = nullptr;
        // The summary needs a challenge or campaign mode and refuses to be built without one.
        EXPECT_THROW(Summary(), InvalidCastException);
    });
}

TEST(StageSummary, AClientBuildsItsOwnSummaryWhenTheHostShowsOneAndLeavesTheReplicatedStateAlone)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        online::set_GlobalMode(online::GlobalModeEnum::client);
        w.mode->mode = Campaign::ModeEnum::arcade;
        w.tuning().xpPerScorePoint = 1.0f;
        w.tuning().timeBonusPerFrameUnderPar = 1.0f;
        w.stage(0, 0).timePar = 100;  // not on the arcade's last stage: no time bonus
        SummaryWorld::player(0).score = 250;
        online::GlobalState()->currentMenu = std::make_shared<MetaGameGlobalState::Menu::StageSummary>();
        // Taken before the screen opens, so the later comparison shows that building it published
        // no menu.
        const int32_t menuId = online::GlobalState()->menuId;
        program::follow_host_menu();
        const auto summary = MenuWorld::top<Summary>();
        ASSERT_NE(summary, nullptr);
        EXPECT_TRUE(summary->isClient);
        EXPECT_EQ(summary->payload.playerResultList[0]->score, 250);
        EXPECT_EQ(program::saveGame->accumulatedXp, 250);  // into the client's own save game
        EXPECT_EQ(online::GlobalState()->menuId, menuId);  // only the master publishes
        // Following the same host menu again must keep the open screen. A second summary would
        // compute its results anew.
        program::follow_host_menu();
        EXPECT_EQ(MenuWorld::top<Summary>(), summary);
        EXPECT_EQ(program::get_StageSummaryScreenPayload(), &summary->displayedPayload);
        program::mainMenu.remove_all_screens();
        // The local pointer still keeps the screen alive here, so the null comes from its leaving
        // the menu, not from its destruction.
        EXPECT_EQ(program::get_StageSummaryScreenPayload(), nullptr);
    });
}

// A host's mode naming a tier and stage this machine's configuration lacks:
// the client scores the stage clamped into its own, never an index fault.
TEST(StageSummary, AClientScoresAHostsStageOutsideItsConfigurationClamped)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        online::set_GlobalMode(online::GlobalModeEnum::client);
        // The configuration has two tiers of three stages each, so both indices lie far outside
        // it.
        w.mode->tierId = 9;
        w.mode->stageId = 40;
        SummaryWorld::player(0).score = 250;
        const Summary summary;
        ASSERT_EQ(summary.payload.playerResultList.Count(), 1);
        EXPECT_EQ(summary.payload.playerResultList[0]->score, 250);
    });
}

// Each step's length without input: a step that ran its time leaves a
// 30-frame pause; skipped steps pass one a frame; the experience step waits
// 180 frames.
TEST(StageSummarySteps, WithoutInputEachStepRunsItsTime)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.mode->stageTime = 4321;
        w.tuning().xpPerScorePoint = 1.0f;
        w.tuning().xpBonusForNewCharacterOrMultiplayer = 7;
        SummaryWorld::player(0).score = 100;
        const auto summary = SummaryWorld::open();
        struct Row {
            Step step;
            int32_t frame;  // the frame that enters it
        };
        // Running totals of frames. From starBonus at 180, 30 frames of pause and one to skip the
        // step lead to 211. The next two steps have nothing to do for a lone story player and take
        // one frame each. The experience step takes 30 + 180 = 210, from 363 to 573.
        const std::vector<Row> rows = {{Step::timeBonus, 30},    {Step::lifeBonus, 90},  {Step::starBonus, 180},
                                       {Step::playerNewLife, 211}, {Step::playerScore, 212}, {Step::totalScore, 213},
                                       {Step::rank, 273},          {Step::xpUp, 363},      {Step::xpUpWait, 573}};
        int32_t frame = 0;
        for (const auto& row : rows) {
            SCOPED_TRACE(static_cast<int32_t>(row.step));
            // run_until counts from the step before, so the sum is the frame since the screen
            // opened.
            frame += w.run_until(*summary, row.step);
            EXPECT_EQ(frame, row.frame);
            if (row.step == Step::timeBonus) { EXPECT_EQ(summary->displayedPayload.totalTime, 4321); }
            if (row.step == Step::totalScore) { EXPECT_EQ(summary->displayedPayload.playerResultList[0]->score, 100); }
        }
        EXPECT_EQ(summary->displayedPayload.xpBonusScore, 100);
        EXPECT_EQ(summary->displayedPayload.xpBonusNewCharacter, 7);
        // The 100 for the score and the 7 for the new character have been counted into the shown
        // total.
        EXPECT_EQ(summary->displayedPayload.previousXp, 107);
        EXPECT_EQ(summary->displayedPayload.totalRank, summary->payload.totalRank);
        // Far longer than the 30-frame pause, so the step is seen to wait for the button and not
        // for time.
        w.world.ticks(100);
        EXPECT_EQ(summary->currentStep, Step::xpUpWait);  // waits for select
        EXPECT_EQ(summary->aMenuAction, "*BTN_CONTINUE");
        w.tap(&Pad::a);
        w.world.tick();
        EXPECT_EQ(summary->currentStep, Step::finished);
    });
}

TEST(StageSummarySteps, SelectAtEveryStepReachesTheEndWithoutTheExperienceWaitAndHandsOver)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        const TempFolder data;  // no videos between stages
        // An empty data folder, so that handing over to the next stage finds no video to play.
        platform::set_data_folder_for_tests(data.path().string());
        w.mode->state = Campaign::StateEnum::summary;
        SummaryWorld::player(0).score = 100;
        const auto summary = SummaryWorld::open();
        std::vector<Step> visited{summary->currentStep};
        // The frame limit ends the loop if a step ignores the button; the checks after it then
        // fail instead of hanging.
        for (int32_t frame = 0; frame < 400 && summary->currentStep < Step::unlock; ++frame) {
            w.tap(&Pad::a);
            // Notes the step seen after each tap, once per change.
            if (visited.back() != summary->currentStep) visited.push_back(summary->currentStep);
        }
        w.world.ticks(2);  // the unlock step, then the first frame of the last step
        EXPECT_EQ(summary->currentStep, Step::finished);
        // Pressing select during the experience count leads past the waiting step, which is
        // entered only when the count runs out by itself.
        EXPECT_EQ(std::find(visited.begin(), visited.end(), Step::xpUpWait), visited.end());
        EXPECT_FALSE(summary->waitingForOtherPlayers);
        EXPECT_EQ(summary->yMenuAction, "*BTN_CHANGE_PLAYERS");
        w.tap(&Pad::y);  // continue, and change players before the next stage
        // The summary must have left the top of the menu, whatever has taken its place.
        EXPECT_TRUE(program::mainMenu.IsEmpty() || program::mainMenu.TopScreen() != summary);
        EXPECT_EQ(w.mode->state, Campaign::StateEnum::loading);
        EXPECT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
    });
}

TEST(StageSummarySteps, ArcadeWithoutStarsSkipsStraightIntoTheExtraContinueStep)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        w.mode->mode = Campaign::ModeEnum::arcade;
        SummaryWorld::player(0).score = 100;
        const auto summary = SummaryWorld::open();
        w.run_until(*summary, Step::playerNewLife);
        // The star step was skipped on its first frame, so this step's first frame sees timer 2.
        EXPECT_EQ(summary->timer, 1);
        int32_t frames = 0;
        while (summary->currentStep == Step::playerNewLife) {
            // The score stays hidden during the whole step; it belongs to the step after it.
            EXPECT_EQ(summary->displayedPayload.playerResultList[0]->score, -1);
            w.world.tick();
            ++frames;
        }
        // The timer goes from 1 to 60, which takes 59 frames.
        EXPECT_EQ(frames, 59);  // up to timer 60
        // A step that ran its time sets the timer to -30, and the next step starts when it is back
        // at 0.
        EXPECT_EQ(summary->timer, -30);
        EXPECT_EQ(summary->displayedPayload.playerResultList[0]->continues, -1);
    });
}

TEST(StageSummarySteps, PlacingsAreRevealedFromTheLastToTheFirst)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        SummaryWorld::player(0, 0).score = 500;
        SummaryWorld::player(1, 1).score = 900;
        // Ties with slot 1 for first place, so no player holds the second place.
        SummaryWorld::player(2, 2).score = 900;
        const auto summary = SummaryWorld::open();
        w.run_until(*summary, Step::playerScore);
        std::vector<std::vector<float>> reveals;
        std::vector<int32_t> placings;
        while (summary->currentStep == Step::playerScore) {
            placings.push_back(summary->currentPlayerScoreRank);
            // A limit of 1 runs a single frame, the one that reveals the current placing.
            w.run_until(*summary, Step::totalScore, 1);
            // Read before the pause is run off, so each entry is the display right after one
            // placing was shown.
            reveals.push_back(scores(summary->displayedPayload, &Summary::Payload::PlayerResult::score));
            while (summary->timer < 0) w.world.tick();
        }
        EXPECT_EQ(placings, (std::vector<int32_t>{3, 2, 1}));
        // Placing 3 reveals the 500, placing 2 has no holder and changes nothing, and placing 1
        // reveals both scores of 900 together.
        EXPECT_EQ(reveals, (std::vector<std::vector<float>>{{500, -1, -1}, {500, -1, -1}, {500, 900, 900}}));
    });
}

TEST(StageSummarySteps, TheStepsAllocateNothingOnceWarm)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        // The button labels get real texts, so showing them is part of what is measured.
        w.world.root->add_texts("en", {{"BTN_CONTINUE", "Continue"}, {"BTN_HI_SCORES", "Scores"}, {"BTN_CHANGE_PLAYERS", "Change"}});
        w.tuning().lifeBonus = 10, w.tuning().starBonus = 100, w.tuning().xpPerScorePoint = 1.0f;
        for (int32_t slot : {0, 1}) {
            PlayerState_s& p = SummaryWorld::player(slot, slot);
            // Two players with life, stars and different scores make the bonus and placing steps
            // run; a skipped step would prove nothing.
            p.score = 300 * (slot + 1), p.life = Fix::from_int(40), p.starCount = 2;
        }
        const auto summary = SummaryWorld::open();
        // The first frames may allocate while the screen warms up and are left out of the count.
        w.world.ticks(3);
        const AllocationCounter steps;
        w.run_until(*summary, Step::xpUpWait);
        EXPECT_EQ(steps.count(), 0u);
        w.world.ticks(32);  // the pause after the experience step, then its labels once
        // A counter of its own for each stretch, so the allocations allowed when the labels first
        // appear fall between two of them.
        const AllocationCounter waiting;
        w.world.ticks(10);
        EXPECT_EQ(waiting.count(), 0u);
        w.tap(&Pad::a);
        w.world.ticks(2);
        ASSERT_EQ(summary->currentStep, Step::finished);
        const AllocationCounter finished;
        w.world.ticks(10);
        EXPECT_EQ(finished.count(), 0u);
    });
}

TEST(StageSummarySteps, AnOpenedPackIsAnnouncedUnlessItIsTheLast)
{
    // With two packs the opened pack 0 has a successor and is announced. With one it is itself the
    // last, and no announcement appears.
    for (const int32_t packCount : {2, 1}) {
        SCOPED_TRACE(packCount);
        run_in_fresh_process([packCount] {
            SummaryWorld w;
            auto& packs = w.world.root->metaGameConfig->unlockablePackArray;
            packs = Array<std::shared_ptr<Config::UnlockablePack>>(packCount);
            for (auto& pack : packs) pack = std::make_shared<Config::UnlockablePack>();
            SummaryWorld::player(0);
            const auto summary = SummaryWorld::open();
            ASSERT_EQ(summary->payload.unlockedPackId, 0);
            // Jumps straight to the step under test; the payload was complete when the screen was
            // built.
            summary->currentStep = Step::unlock;
            w.world.tick();
            const auto pack = MenuWorld::top<program::PackUnlockScreen>();
            if (packCount == 1) {
                EXPECT_EQ(pack, nullptr);
                // Leaves only the function run in the fresh process; the loop over the pack counts
                // goes on.
                return;
            }
            ASSERT_NE(pack, nullptr);
            EXPECT_EQ(pack->packId, 0);
            // The summary has already moved on beneath the announcement, so closing it does not
            // open it a second time.
            EXPECT_EQ(summary->currentStep, Step::finished);
            w.tap(&Pad::a);  // too early: the announcement stays for 60 frames
            EXPECT_EQ(MenuWorld::top<program::PackUnlockScreen>(), pack);
            w.world.ticks(60);
            // After the 60 frames a button closes the announcement and the summary is on top
            // again.
            w.tap(&Pad::b);
            EXPECT_EQ(program::mainMenu.TopScreen(), summary);
        });
    }
}

}  // namespace

namespace {

TEST(StageSummarySteps, TheRankStepPlaysTheLayoutsFirstCutsceneFromItsStart)
{
    run_in_fresh_process([] {
        SummaryWorld w;
        auto reveal = std::make_shared<GuiCutsceneData>();
        reveal->name = "rank_reveal";
        // Long enough that the cutscene cannot end within the frames this test runs.
        reveal->cutsceneGlobalDuration = 600;
        reveal->startPaused = true;
        auto layout = std::make_shared<GuiContainerData>();
        layout->name = "stage_result";
        layout->childArray = {std::static_pointer_cast<GuiNodeData>(reveal)};
        // The layout has to be in place before the summary opens, because the screen takes its
        // nodes from it.
        w.world.root->globals->guiStageResult.set_Path(String("GUI/StageResult"));
        test_support::put_asset("GUI/StageResult", std::static_pointer_cast<GuiNodeData>(layout));
        SummaryWorld::player(0).score = 100;
        const auto summary = SummaryWorld::open();
        // Without a rank there would be nothing for the cutscene to reveal.
        ASSERT_GE(summary->payload.totalRank, 0);
        w.run_until(*summary, Step::rank);
        const auto* node = dynamic_cast<GuiCutsceneInstance*>(summary->find_gui_node("rank_reveal"));
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isPaused);  // held at its start until the rank shows
        EXPECT_EQ(node->accumulatedTime, 0.0f);
        // Entering the step does not start the cutscene: the timer is still in its 30-frame pause,
        // and the 31st frame is the first that plays.
        w.world.ticks(31);  // the pause after the total, then the rank's first frame
        EXPECT_FALSE(node->isPaused);
        EXPECT_GT(node->accumulatedTime, 0.0f);
    });
}

}  // namespace
