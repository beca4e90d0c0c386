/*
 * Checks the questions a save game answers about progress: best scores, open stages, cleared
 * campaigns, ranks, play time, lessons and survival records. The fixture installs a small
 * configuration and an empty save; each test adds results or changes the configuration, then asks
 * the save. The answers depend on both, because stage and character counts come from the
 * configuration while scores and times come from the save. Several lookups also change the save,
 * by creating entries, growing arrays or lower-casing ids, so the order of the calls inside a test
 * matters.
 */
#include "schema/save_game.h"

#include "core/exceptions.h"
#include "schema/character_data.h"
#include "schema/meta_game_config_data.h"
#include "schema/survival_global_stats.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/cached_assets.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

namespace {

using Config = MetaGameConfigData;

class SaveGameQueries : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::install_asset_record_model();
        // Three difficulties, one tier of three stages and two characters: the tests count on
        // these sizes and on Hero having index 0 and Rival index 1.
        root.metaGameConfig->campaignDifficultyModeArray = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(3);
        // The new array holds null pointers, so each slot is filled through a reference.
        for (auto& mode : root.metaGameConfig->campaignDifficultyModeArray) {
            mode = std::make_shared<Config::CampaignDifficultyMode>();
            mode->settings = std::make_shared<DifficultySettings>();
        }
        set_story_stages(3);
        root.metaGameConfig->playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>{
            playable("Characters/Hero"), playable("Characters/Rival")};
    }

    // Replaces the whole tier list with a single tier 0, so values set on the earlier stages, such
    // as their pars, are gone. It can be const because it changes the configuration that root
    // points to, not root itself.
    void set_story_stages(int32_t count) const
    {
        auto tier = std::make_shared<Config::ChallengeTier>();
        tier->stageArray = Array<std::shared_ptr<Config::Stage>>(count);
        for (auto& stage : tier->stageArray) stage = std::make_shared<Config::Stage>();
        root.metaGameConfig->challengeTierArray = Array<std::shared_ptr<Config::ChallengeTier>>{tier};
    }

    static std::shared_ptr<Config::PlayableCharacter> playable(const char* path)
    {
        auto result = std::make_shared<Config::PlayableCharacter>();
        result->characterRef.set_Path(String(path));
        return result;
    }

    // A best result of `score` for "hero" under the id.
    void record(const String& id, int32_t score)
    {
        // The flag is needed only for the call. A second record under the same id overwrites the
        // score, even with a lower one.
        bool created = false;
        save.get_or_create_stage_results(id)->get_or_create_results(String("hero"), created)->score = score;
    }

    // The save is never handed this configuration; its queries follow changes made through
    // root.metaGameConfig, even in the middle of a test.
    InstalledRootContent root;
    SaveGame save;
};

TEST_F(SaveGameQueries, ANewSaveHasNoResultsOnlyTheFirstStageOpenAndTheFirstCharacterMostPlayed)
{
    for (int32_t d = 0; d < 3; ++d) {
        // -1 means no result, which differs from a result of 0. The arguments are tier,
        // difficulty, stage.
        for (int32_t s = 0; s < 3; ++s) EXPECT_EQ(save.get_challenge_best_score(0, d, s), -1);
        EXPECT_TRUE(save.is_stage_unlocked_in_stage_select(d, 0));
        EXPECT_FALSE(save.is_stage_unlocked_in_stage_select(d, 1));
        EXPECT_FALSE(save.cleared_campaign(d));
    }
    // Asking for best scores and open stages has created no entries.
    EXPECT_EQ(save.stageResultList.Count(), 0);
    EXPECT_EQ(save.get_arcade_rank(1), -1);
    // Asking for an arcade rank does create one: the answer is still -1, but the save now holds a
    // result list for "arcade_d1".
    ASSERT_EQ(save.stageResultList.Count(), 1);
    EXPECT_EQ(save.stageResultList[0]->leaderboardId, "arcade_d1");
    EXPECT_EQ(save.get_most_played_character_index(), 0);
    EXPECT_FALSE(save.is_lesson_completed(0));
}

TEST_F(SaveGameQueries, ResultIdsAndClearing)
{
    // The id takes tier, stage, difficulty, unlike the score query, which takes the difficulty
    // second. Stages are numbered from 1 in the text, so stage 2 gives s3. The tier 0 id carries
    // the difficulty, the tier 2 id does not.
    EXPECT_EQ(SaveGame::challenge_result_id(0, 2, 3), "challenge_t0_s3_d3");
    EXPECT_EQ(SaveGame::challenge_result_id(2, 4, 1), "challenge_t2_s5");
    EXPECT_EQ(SaveGame::arcade_result_id(0), "arcade_d0");

    // A record whose only entry scored 0 counts as cleared.
    record(SaveGame::challenge_result_id(0, 0, 2), 0);
    EXPECT_EQ(save.get_challenge_best_score(0, 2, 0), 0);
    EXPECT_TRUE(save.is_stage_unlocked_in_stage_select(1, 1));   // a harder difficulty opens an easier one
    // Stage 2 stays closed because stage 1 has no result yet; only stage 0 was cleared, at
    // difficulty 2.
    EXPECT_FALSE(save.is_stage_unlocked_in_stage_select(1, 2));
    EXPECT_FALSE(save.cleared_all_stages(0, 2));
    record(SaveGame::challenge_result_id(0, 1, 2), 10);
    record(SaveGame::challenge_result_id(0, 2, 2), 10);
    EXPECT_TRUE(save.cleared_campaign(2));
    // A clear at difficulty 2 opens stages at easier difficulties but does not clear the campaign
    // there.
    EXPECT_FALSE(save.cleared_campaign(0));
    // An arcade result alone clears the campaign of its difficulty, with no stage results at
    // difficulty 0.
    record(SaveGame::arcade_result_id(0), 5);
    EXPECT_TRUE(save.cleared_campaign(0));
    // A tier without stages is cleared; one outside the configuration too.
    EXPECT_TRUE(save.cleared_all_stages(7, 0));
}

TEST_F(SaveGameQueries, EntriesAreFoundByTheirLowerCasedKeyAndStoredBackLowerCased)
{
    auto results = save.get_or_create_stage_results(String("challenge_t1_s1"));
    bool created = false;
    const auto fresh = results->get_or_create_results(String("rival"), created);
    EXPECT_TRUE(created);
    EXPECT_EQ(fresh->score, 0);
    // A new entry starts with score 0 and the largest int32 as its time. Its 0 already counts as a
    // best score, so creating an entry is enough to turn "no result" into a result.
    EXPECT_EQ(fresh->time, 2147483647);
    EXPECT_EQ(results->get_best_score(), 0);

    auto old = std::make_shared<SaveGame::CharacterOrMultiplayerBestResults>();
    old->id = String("Hero");
    results->characterOrMultiplayerResultList.Add(old);
    // The lookup lower-cases the stored ids but compares them with the key as given. "Hero"
    // therefore finds nothing, yet leaves the stored id as "hero", which the next lookup matches.
    // Callers have to pass lower-cased keys.
    EXPECT_EQ(results->get_results(String("Hero")), nullptr);
    EXPECT_EQ(old->id, "hero");
    EXPECT_EQ(results->get_results(String("hero")), old);
    // The flag still holds true from the first call, so the method must set it to false itself
    // when the entry exists.
    results->get_or_create_results(String("hero"), created);
    EXPECT_FALSE(created);
    EXPECT_EQ(save.get_or_create_stage_results(String("challenge_t1_s1")), results);
    // An id has to match in full; the beginning of an existing one is not enough.
    EXPECT_FALSE(save.contains_result(String("challenge_t1_s")));
}

TEST_F(SaveGameQueries, TheMostPlayedCharacterIsNamedInThePlayersLanguageTheFirstOnATie)
{
    for (const auto& [path, key] : {std::pair{"Characters/Hero", "CHR_HERO"}, std::pair{"Characters/Rival", "CHR_RIVAL"}}) {
        auto character = std::make_shared<CharacterData>();
        character->displayName = String(key);
        test_support::put_asset(path, character);
    }
    root.add_texts("en", {{"CHR_HERO", "Hero"}, {"CHR_RIVAL", "Rival"}});
    EXPECT_EQ(save.get_most_played_character_localized_name(), "Hero");  // nobody played yet
    // Rival leads by 1 second to 0. One second for Hero then makes it 1 to 1, and the lower index
    // wins.
    save.increase_seconds_played(1);
    EXPECT_EQ(save.get_most_played_character_localized_name(), "Rival");
    save.increase_seconds_played(0);
    EXPECT_EQ(save.get_most_played_character_localized_name(), "Hero");  // a tie
    root.metaGameConfig->playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>();
    EXPECT_EQ(save.get_most_played_character_localized_name(), "");
    // The fixture has no tear-down that drops these assets, so the test removes them itself.
    test_support::drop_asset<CharacterData>("Characters/Hero");
    test_support::drop_asset<CharacterData>("Characters/Rival");
}

TEST_F(SaveGameQueries, PerCharacterDataGrowsWithTheConfigurationAndKeepsOldEntries)
{
    // The first write sizes the array to the two configured characters, not just up to the index
    // used.
    save.set_alternative_moves_progression(1, 40);
    save.increase_seconds_played(1);
    ASSERT_EQ(save.playableInfoByPlayableId.Length(), 2);
    EXPECT_EQ(save.get_most_played_character_index(), 1);
    // The choices per controller stay null until one is stored for that character.
    EXPECT_TRUE(save.playableInfoByPlayableId[1].altMoveConfigByController.is_null());

    root.metaGameConfig->playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>{
        playable("a"), playable("b"), playable("c")};
    // Even this read grows the array, from 2 to 3 entries, because the configuration now has three
    // characters. Entry 1 must keep its 40 and its one second.
    EXPECT_EQ(save.get_alternative_moves_progression(2), 0);
    ASSERT_EQ(save.playableInfoByPlayableId.Length(), 3);
    EXPECT_EQ(save.get_alternative_moves_progression(1), 40);
    EXPECT_EQ(save.playableInfoByPlayableId[1].secondsPlayed, 1u);

    save.set_alternative_move_selection(4, 2, AlternateMoveEnum::starMove, true);
    EXPECT_TRUE(save.get_alternative_move_selection(4, 2, AlternateMoveEnum::starMove));
    EXPECT_FALSE(save.get_alternative_move_selection(0, 2, AlternateMoveEnum::blitz));
    // Storing a choice for controller 4 gives five controller entries, and the one used has six
    // moves.
    EXPECT_EQ(save.playableInfoByPlayableId[2].altMoveConfigByController.Length(), 5);
    EXPECT_EQ(save.playableInfoByPlayableId[2].altMoveConfigByController[4].altMoveByMoveId.Length(), 6);
    // Controller 5 and character 3 are each one past the end and throw instead of growing the
    // arrays.
    EXPECT_THROW(save.get_alternative_move_selection(5, 0, AlternateMoveEnum::blitz), IndexOutOfRangeException);
    EXPECT_THROW(save.get_alternative_moves_progression(3), IndexOutOfRangeException);
}

TEST_F(SaveGameQueries, TheAverageRankFloorsTheMeanOfTheStagesRanks)
{
    // Pars of 1000 at every difficulty; a stage without a result ranks 0.
    for (auto& stage : root.metaGameConfig->challengeTierArray[0]->stageArray) stage->sRankPar = 1000;
    // A score of 1000000 against a par of 1000 ranks 4. The mean 8 / 3 is about 2.67, which floors
    // to 2; rounding would give 3.
    record(SaveGame::challenge_result_id(0, 0, 0), 1000000);
    record(SaveGame::challenge_result_id(0, 1, 0), 1000000);
    EXPECT_EQ(save.get_average_rank(0, 0), 2);  // (4 + 4 + 0) / 3
    // With no stages there is nothing to divide by, and the average must come out as 0.
    set_story_stages(0);
    EXPECT_EQ(save.get_average_rank(0, 0), 0);
}

TEST_F(SaveGameQueries, LessonsOutsideTheArrayAreNotCompleted)
{
    // Five lessons make 4 the last index. Unlike the character queries, an index outside the array
    // answers false instead of throwing.
    save.trainingLessonCompletedArray = Array<bool>{true, true, true, true, true};
    EXPECT_TRUE(save.is_lesson_completed(4));
    EXPECT_FALSE(save.is_lesson_completed(7));
    EXPECT_FALSE(save.is_lesson_completed(-1));
}

SurvivalResultPlayer_s player(uint8_t character)
{
    SurvivalResultPlayer_s result;
    result.playableCharacterId = character;
    return result;
}

TEST_F(SaveGameQueries, SurvivalStatisticsKeyOnePlayerRunsByCharacterAndOthersByPlayerCount)
{
    // The week is left at its initial value here, which puts the run among the random ones; the
    // week 5 of the second run makes it a weekly challenge.
    auto solo = std::make_shared<SurvivalResult>();
    solo->levelIdAttained = 12;
    solo->playerArray = Array<SurvivalResultPlayer_s>{player(3)};
    auto duo = std::make_shared<SurvivalResult>();
    duo->levelIdAttained = 20;
    duo->challengeWeekId = 5;
    duo->playerArray = Array<SurvivalResultPlayer_s>{player(3), player(1)};
    auto lesser = std::make_shared<SurvivalResult>();
    lesser->levelIdAttained = 4;
    lesser->playerArray = Array<SurvivalResultPlayer_s>{player(3)};
    save.survivalResultArray = Array<std::shared_ptr<SurvivalResult>>{solo, duo, lesser};

    const SurvivalGlobalStats stats = SurvivalGlobalStats::compute(save);
    EXPECT_EQ(stats.maxLevelIdAttainedRandom, 12);
    // One player is keyed by character, here 3. Two players are keyed by their count made
    // negative, here -2, which cannot collide with a character id. The run of level 4 does not
    // lower the 12.
    EXPECT_EQ(stats.maxLevelIdAttainedRandomByPlayableId, (std::map<int32_t, int32_t>{{3, 12}}));
    EXPECT_EQ(stats.maxLevelIdAttainedWeeklyChallenge, 20);
    EXPECT_EQ(stats.maxLevelIdAttainedWeeklyChallengeByPlayableId, (std::map<int32_t, int32_t>{{-2, 20}}));
    EXPECT_EQ(stats.MaxLevelIdAttained(), 20);

    // The cache holds until reset, and reading it allocates nothing.
    program::saveGame = std::make_shared<SaveGame>(save);
    SurvivalGlobalStats::reset();
    // This read fills the cache, so the counted loop below measures only reads of a filled cache.
    EXPECT_EQ(SurvivalGlobalStats::get_stats().MaxLevelIdAttained(), 20);
    {
        AllocationCounter counter;
        for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(SurvivalGlobalStats::get_stats().maxLevelIdAttainedRandom, 12);
        EXPECT_EQ(counter.count(), 0u);
    }
    program::saveGame->survivalResultArray = Array<std::shared_ptr<SurvivalResult>>(0);
    // The runs are gone but the answer is still 20: whoever changes them must call reset to see
    // the new value, 0.
    EXPECT_EQ(SurvivalGlobalStats::get_stats().MaxLevelIdAttained(), 20);
    SurvivalGlobalStats::reset();
    EXPECT_EQ(SurvivalGlobalStats::get_stats().MaxLevelIdAttained(), 0);
    // The save and the cache are global, so both are cleared to keep them from reaching later
    // tests.
    program::saveGame = nullptr;
    SurvivalGlobalStats::reset();
}

}  // namespace
