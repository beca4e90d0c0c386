// GUI values of results and experience: the stage summary's malus, the
// survival placings, the summary's step, the experience gauge with its pack
// markers, the announced pack, the stage captions and the end-of-game banner;
// the summary's texts, asked every tick, made again only when they change.
#include "gameplay/game.h"
#include "gui/gui_component_instance.h"
#include "gui/gui_context.h"
#include "platform/online/global_state.h"
#include "schema/meta_game_global_state.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/stand_in_game_mode.h"

#include "gui_value_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using V = GuiValueEnum;
using G = GuiComponentInstance;

// Checks the texts, numbers and flags that GUI values give for results and experience. A test
// fills the inputs, which are a summary, a survival result, a screen, a game mode or a save, and
// then asks the static getters for a value. These inputs are reached through global or static
// pointers, so a test can edit an object already in place and ask again. SetUp installs the texts
// and a fresh global state, and TearDown puts back the saved state, player id and save.
class GuiResultValues : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        root = std::make_unique<InstalledRootContent>();
        root->add_texts("en", {{"RESULT_SCORE_MALUS", "Malus {0}%"},
                               {"RESULT_RANK_1", "1st"},
                               {"RESULT_RANK_3", "3rd"},
                               {"UNLOCK_PACK_TOVIN", "Tovin pack"},
                               {"PACK_B", "Pack B"},
                               {"TRN_LESSON_CLEARED", "Lesson cleared"},
                               {"STAGE_3", "Stage three"},
                               {"STAGE_W_NUMBER", "Stage {0}"},
                               {"SAVE_DESCIRPTION", "{0}, {1}"},
                               {"NEW_GAME", "New game"},
                               {"HARD", "Hard"}});
        saved = online::GlobalState();
        online::set_GlobalState(std::make_shared<MetaGameGlobalState>());
        // The player id is global and selects whose rank is asked, so it starts at 0 in each test
        // and is set back in TearDown.
        gui_context::playerId = 0;
    }
    void TearDown() override
    {
        online::set_GlobalState(saved);
        gui_context::playerId = 0;
        program::saveGame = savedSave;
    }

    // Needs the global state made in SetUp, since the mode is stored in it.
    void set_mode(std::shared_ptr<StandInGameMode> mode) { online::GlobalState()->gameMode = std::move(mode); }
    // Packs 0 .. n-1 needing the given experience.
    void set_packs(const std::vector<int32_t>& required)
    {
        // A pack's id is its index in this array, so the order of the given thresholds matters.
        root->metaGameConfig->unlockablePackArray = Array<std::shared_ptr<MetaGameConfigData::UnlockablePack>>(static_cast<int32_t>(required.size()));
        for (size_t i = 0; i < required.size(); ++i) {
            auto pack = std::make_shared<MetaGameConfigData::UnlockablePack>();
            pack->requiredXp = required[i];
            root->metaGameConfig->unlockablePackArray[static_cast<int32_t>(i)] = pack;
        }
    }

    std::unique_ptr<InstalledRootContent> root;
    std::shared_ptr<MetaGameGlobalState> saved;
    // Read when the fixture is constructed, before a test body can replace the save, so TearDown
    // has the original to put back.
    std::shared_ptr<SaveGame> savedSave = program::saveGame;
    ShownProgram shown;
};

TEST_F(GuiResultValues, TheScoreMalusOfTheMultiplier)
{
    // Without a summary: no malus, and the neutral numbers.
    EXPECT_EQ(G::get_text(V::stageScoreMalus), String("Malus 0%"));
    EXPECT_EQ(G::get_cursor(V::stageScoreMalus), 1.0f);
    EXPECT_EQ(G::get_cursor(V::stageScoreMalusScore), 1.0f);

    StageSummaryPayload summary;
    summary.totalScore = 1000;
    // The getters read the local summary through this pointer, so the changes made in the loop
    // show up without setting it again.
    ShownProgram::summary = &summary;
    const struct {
        float multiplier;
        const char* text;
    } cases[] = {{0.85f, "Malus 15%"}, {1.0f, "Malus 0%"}, {0.5f, "Malus 50%"}, {0.0f, "Malus 100%"}};
    // The text is the share lost, (1 - multiplier) * 100, so 0.85 reads 15%, while the cursor is
    // the multiplier itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        summary.scoreMultiplier = c.multiplier;
        EXPECT_EQ(G::get_text(V::stageScoreMalus), String(c.text));
        EXPECT_EQ(G::get_cursor(V::stageScoreMalus), c.multiplier);
    }
    summary.scoreMultiplier = 0.85f;
    // The total already includes the multiplier: 1000 / 0.85 is about 1176.5 before it, so the
    // value is about -176.5.
    EXPECT_FLOAT_EQ(G::get_cursor(V::stageScoreMalusScore), 1000.0f * (1.0f - 1.0f / 0.85f));
    // A zero multiplier loses an unbounded score: its text is still defined.
    summary.scoreMultiplier = 0.0f;
    EXPECT_FALSE(G::get_text(V::stageScoreMalusScore).is_null());
}

TEST_F(GuiResultValues, SurvivalPlacingsShareTheBetterPlaceAndALonePlayerHasNone)
{
    auto survival = std::make_shared<SurvivalResult>();
    ShownProgram::survival = survival;
    // A rank is one more than the number of better scores. For 50, 80, 80 the player with 50 has
    // two above and is 3rd, and both players with 80 are 1st, so nobody is 2nd.
    const struct {
        std::vector<int32_t> scores;
        int32_t player;
        float rank;
        const char* text;  // none for nullptr
    } cases[] = {
        {{50}, 0, 0, nullptr},
        {{50, 80, 80}, 0, 3, "3rd"},
        {{50, 80, 80}, 1, 1, "1st"},
        {{50, 80, 80}, 2, 1, "1st"},
        {{50, 80, 80}, 7, 1, "1st"},  // clamped to the last player
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        // A new array for each case, so no score of the previous case remains.
        survival->playerArray = Array<SurvivalResultPlayer_s>(static_cast<int32_t>(c.scores.size()));
        for (size_t i = 0; i < c.scores.size(); ++i) survival->playerArray[static_cast<int32_t>(i)].score = c.scores[i];
        gui_context::playerId = c.player;
        EXPECT_EQ(G::get_cursor(V::playerRank), c.rank);
        if (c.text) EXPECT_EQ(G::get_text(V::playerRank), String(c.text));
        else EXPECT_TRUE(G::get_text(V::playerRank).is_null());
    }
    // Reads the three players left by the last case.
    EXPECT_EQ(G::get_cursor(V::totalPlayerCount), 3.0f);
}

TEST_F(GuiResultValues, TheSummarysStepShowsTheExperienceBar)
{
    EXPECT_EQ(G::get_cursor(V::stageResultStep), -1.0f);  // no summary, no survival result
    // A screen whose step is not set does not count as the summary, so the answer stays at -1.
    KindOfScreen other;
    ShownProgram::topMenuStack = &other;
    EXPECT_EQ(G::get_cursor(V::stageResultStep), -1.0f);
    ShownProgram::survival = std::make_shared<SurvivalResult>();
    // With no summary screen on top, a survival result gives the fixed step 200.
    EXPECT_EQ(G::get_cursor(V::stageResultStep), 200.0f);

    KindOfScreen summaryScreen;
    // The survival result is still set here, so these checks also show that the summary screen's
    // step takes precedence over it.
    ShownProgram::topMenuStack = &summaryScreen;
    // The values 7 and 10 lie just outside the two steps that show the bar, and so pin both of its
    // ends.
    for (const int32_t step : {0, 7, 8, 9, 10, 11}) {
        summaryScreen.step = step;
        EXPECT_EQ(G::get_cursor(V::stageResultStep), static_cast<float>(step));
        EXPECT_EQ(G::is_true(V::xpShowBar), step == 8 || step == 9) << step;
    }
    ShownProgram::topMenuStack = nullptr;  // before the screen goes
}

TEST_F(GuiResultValues, TheExperienceGaugeShowsTheSegmentHoldingTheExperience)
{
    // Segments end at packs 2, 6, 11 and 12.
    set_packs({20, 50, 100, 150, 200, 250, 300, 340, 360, 380, 390, 400, 500});
    StageSummaryPayload summary;
    ShownProgram::summary = &summary;
    // Progress and markers are fractions of the current segment. At 150 the segment is 100 to 300,
    // so progress is 50 / 200 = 0.25 and the packs at 150, 200 and 250 sit at 0.25, 0.5 and 0.75.
    // At exactly 100 the first segment is still shown, full. Markers without a pack of their own
    // in the segment stay at 1.
    const struct {
        float xp;
        float progress;
        float markers[5];
    } cases[] = {
        {40, 0.4f, {0.2f, 0.5f, 1, 1, 1}},
        {100, 1.0f, {0.2f, 0.5f, 1, 1, 1}},
        {150, 0.25f, {0.25f, 0.5f, 0.75f, 1, 1}},
        {320, 0.2f, {0.4f, 0.6f, 0.8f, 0.9f, 1}},
        {450, 0.5f, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp);
        summary.previousXp = c.xp;
        EXPECT_FLOAT_EQ(G::get_cursor(V::xpProgress), c.progress);
        // The five markers are reached by adding to the first one's enum value, so their
        // enumerators must stay consecutive.
        for (int32_t m = 0; m < 5; ++m)
            EXPECT_FLOAT_EQ(G::get_cursor(static_cast<V>(static_cast<int32_t>(V::xpPack01_unlock) + m)), c.markers[m]) << m;
        // The progress is shown up to 400, the end of the third segment, and no longer in the last
        // one.
        EXPECT_EQ(G::is_true(V::xpShowProgress), c.xp <= 400);
    }
    // The text is the experience itself with its fraction dropped, not the share of the segment
    // that the cursor gives.
    summary.previousXp = 40.7f;
    EXPECT_EQ(G::get_text(V::xpProgress), String("40"));

    // Without a summary each getter falls back to a fixed value: no progress and no text, but
    // markers and bonus rank at 1.
    ShownProgram::summary = nullptr;
    EXPECT_EQ(G::get_cursor(V::xpProgress), 0.0f);
    EXPECT_TRUE(G::get_text(V::xpProgress).is_null());
    EXPECT_EQ(G::get_cursor(V::xpPack02_unlock), 1.0f);
    EXPECT_EQ(G::get_cursor(V::xpBonusRank), 1.0f);
    EXPECT_FALSE(G::is_true(V::xpShowProgress));
}

TEST_F(GuiResultValues, EqualThresholdsGiveDefinedTexts)
{
    // Thirteen packs, as in the gauge test, but all at zero, so each segment has no length.
    set_packs({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    StageSummaryPayload summary;
    ShownProgram::summary = &summary;
    // 0 / 0 at every marker and for the progress: read through the
    // saturating conversion, never an undefined one.
    EXPECT_EQ(G::get_text(V::xpProgress), String("0"));
    EXPECT_EQ(G::get_text(V::xpPack01_unlock), String("0"));
}

TEST_F(GuiResultValues, TheAnnouncedPack)
{
    set_packs({10, 20});
    // Only pack 1 gets a name, so the two captions show whether a pack was found or the fallback
    // text was used.
    root->metaGameConfig->unlockablePackArray[1]->displayName = "PACK_B";
    EXPECT_EQ(G::get_text(V::xpPack), String("Tovin pack"));  // off the pack screen
    EXPECT_EQ(G::get_cursor(V::xpPack), -1.0f);
    KindOfScreen packScreen;
    ShownProgram::top = &packScreen;
    EXPECT_EQ(G::get_text(V::xpPack), String("Tovin pack"));  // a screen of another kind
    // Setting a pack id is what makes this screen count as the pack screen.
    packScreen.packId = 1.0f;
    EXPECT_EQ(G::get_text(V::xpPack), String("Pack B"));
    EXPECT_EQ(G::get_cursor(V::xpPack), 1.0f);
    packScreen.packId = 9.0f;  // clamped to the last pack
    EXPECT_EQ(G::get_text(V::xpPack), String("Pack B"));
    // A negative id is not clamped to pack 0; it gives the fallback caption, unlike an id that is
    // too high.
    packScreen.packId = -1.0f;
    EXPECT_EQ(G::get_text(V::xpPack), String("Tovin pack"));
}

TEST_F(GuiResultValues, ATrainingLessonHidesTheVersusBannerUntilItIsCleared)
{
    game::state = std::make_shared<GameState>();
    // The result is set from the start, so the null text below comes from the unfinished lesson
    // and not from a missing result.
    game::state->versusResult = 1;
    auto lesson = std::make_shared<StandInGameMode>(GameModeEnum::Training);
    set_mode(lesson);
    EXPECT_TRUE(G::get_text(V::versusResultText).is_null());
    lesson->isLessonOver = true;
    EXPECT_EQ(G::get_text(V::versusResultText), String("Lesson cleared"));
    // Without a game state there is no result to read, even in versus mode.
    game::state = nullptr;
    set_mode(std::make_shared<StandInGameMode>(GameModeEnum::Versus));
    EXPECT_TRUE(G::get_text(V::versusResultText).is_null());  // no result yet
}

TEST_F(GuiResultValues, StageCaptionsByMode)
{
    EXPECT_TRUE(G::get_text(V::stageName).is_null());
    EXPECT_EQ(G::get_cursor(V::stageName), 1.0f);
    EXPECT_EQ(G::get_cursor(V::retryBonusId), 0.0f);
    auto story = std::make_shared<StandInGameMode>(GameModeEnum::ChallengeOrCampaign);
    // Stage and help ids count from 0 and the shown numbers from 1: stage 2 gives the text STAGE_3
    // and the cursor 3, and help 4 gives 5.
    story->stageId = 2;
    story->helpId = 4;
    set_mode(story);
    EXPECT_EQ(G::get_text(V::stageName), String("Stage three"));
    EXPECT_EQ(G::get_cursor(V::stageName), 3.0f);
    EXPECT_EQ(G::get_cursor(V::retryBonusId), 5.0f);
    EXPECT_FALSE(G::is_true(V::isYIslandUnlocked));
    story->stageId = 11;
    EXPECT_TRUE(G::is_true(V::isYIslandUnlocked));
    ShownProgram::survival = std::make_shared<SurvivalResult>();
    // The level of the survival result is shown as it is, without adding one.
    ShownProgram::survival->levelIdAttained = 7;
    EXPECT_EQ(G::get_cursor(V::stageName), 7.0f);  // the survival result comes first
}

TEST_F(GuiResultValues, TheSaveSlotsDescription)
{
    program::saveGame = std::make_shared<SaveGame>();
    auto campaign = std::make_shared<StandInGameMode>(GameModeEnum::ChallengeOrCampaign);
    set_mode(campaign);
    auto hard = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
    hard->name = "HARD";
    // The first difficulty is null, so the cases use index 1, and index 7 lies beyond the array.
    root->metaGameConfig->campaignDifficultyModeArray = Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>{nullptr, hard};
    // A reference into the save, so the edits in the loop are what the getter reads.
    auto& slots = program::saveGame->storySaveSlotArray;
    slots = Array<std::shared_ptr<SaveGame::StorySaveSlot>>{std::make_shared<SaveGame::StorySaveSlot>()};
    // The description joins the stage number, 4 + 1 = 5, with the difficulty's name. A difficulty
    // or stage of -1, or a slot id out of range, reads as a new game, but an unknown difficulty
    // gives no text at all.
    const struct {
        int32_t slotId;
        int32_t difficultyId;
        int32_t stageId;
        const char* text;  // none for nullptr
    } cases[] = {
        {0, 1, 4, "Stage 5, Hard"},
        {0, -1, 4, "New game"},
        {0, 1, -1, "New game"},
        {99, 1, 4, "New game"},  // a slot id beyond the slots
        {0, 7, 4, nullptr},      // a difficulty this data does not have
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "none");
        campaign->storySaveSlotId = c.slotId;
        slots[0]->difficultyId = c.difficultyId;
        slots[0]->stageId = c.stageId;
        if (c.text) EXPECT_EQ(G::get_text(V::saveDescription), String(c.text));
        else EXPECT_TRUE(G::get_text(V::saveDescription).is_null());
    }
}

// The summary asks its stage, time and every player's rank each tick: asked
// again unchanged they allocate nothing, and they follow a change of what
// they show and of the language's texts.
TEST_F(GuiResultValues, TheSummarysTextsAskedAgainAllocateNothingAndFollowTheirInputs)
{
    root->add_texts("en", {{"STAGE_W_NUMBER_DIFFICULTY", "Stage {0} ({1})"},
                           {"TIME_M_S", "{0}m {1}s"},
                           {"CHALLENGE_NAME_1_4", "The docks"}});
    auto hard = std::make_shared<MetaGameConfigData::CampaignDifficultyMode>();
    hard->name = "HARD";
    root->metaGameConfig->campaignDifficultyModeArray = Array<std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode>>{hard};
    auto story = std::make_shared<StandInGameMode>(GameModeEnum::ChallengeOrCampaign);
    story->stageId = 2;
    story->difficultyId = 0;
    set_mode(story);
    StageSummaryPayload summary;
    // At 60 ticks a second, 3725 ticks are 62 whole seconds, and the 5 ticks left over are
    // dropped.
    summary.totalTime = 3725;  // 1 minute 2 seconds
    for (const float rank : {1.0f, 3.0f}) {
        auto player = std::make_shared<StageSummaryPayload::PlayerResult>();
        player->rankAmongPlayers = rank;
        summary.playerResultList.Add(player);
    }
    ShownProgram::summary = &summary;

    const auto ask = [](std::vector<String>& texts) {
        texts.clear();
        texts.push_back(G::get_text(V::stageWithNumber));
        texts.push_back(G::get_text(V::stageTime));
        // Asking for two players in turn means that both ranks must be kept: a single remembered
        // text would be made again on each call.
        for (const int32_t player : {0, 1}) {
            gui_context::playerId = player;
            texts.push_back(G::get_text(V::playerRank));
        }
        gui_context::playerId = 0;
    };
    const std::vector<String> expected{"Stage 3 (Hard)", "1m 2s", "1st", "3rd"};
    std::vector<String> texts;
    // Room is reserved up front and clear() keeps it, so filling the list does not allocate while
    // the counter runs.
    texts.reserve(expected.size());
    // The first round may allocate, since it makes the texts; only the second round is counted.
    ask(texts);
    EXPECT_EQ(texts, expected);
    const AllocationCounter counter;
    ask(texts);
    // Checked before the texts are compared, so nothing the comparison does can add to the count.
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(texts, expected);

    summary.totalTime = 7325;  // 2 minutes 2 seconds
    EXPECT_EQ(G::get_text(V::stageTime), String("2m 2s"));
    // Time and stage stay the same here, so only the changed language texts can cause the new
    // results.
    root->add_texts("en", {{"TIME_M_S", "{0}:{1}"}, {"STAGE_W_NUMBER_DIFFICULTY", "{1}, stage {0}"}});
    EXPECT_EQ(G::get_text(V::stageTime), String("2:2"));
    EXPECT_EQ(G::get_text(V::stageWithNumber), String("Hard, stage 3"));
    story->stageId = 3;
    EXPECT_EQ(G::get_text(V::stageWithNumber), String("Hard, stage 4"));
    // With a tier set, the name found under tier 1 and stage 4 replaces the numbered caption. Both
    // numbers go into the key as they are, without adding one.
    story->tierId = 1;
    story->stageId = 4;
    EXPECT_EQ(G::get_text(V::stageWithNumber), String("The docks"));
    // The summary is a local object, so the pointer is cleared before it goes.
    ShownProgram::summary = nullptr;
}

}  // namespace
