/*
 * Exercises how the campaign, survival, training and level test modes are stored, compared and
 * scored. Bytes, either written by the test or spelled out in hex, are read back as the base mode
 * record, so their leading kind part decides which class comes out. From there the tests check
 * defaults, refusals and equality on the concrete classes, and versus joins only to be told apart
 * from the other kinds.
 */
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_versus.h"

#include "core/exceptions.h"
#include "support/proto_bytes.h"
#include "support/record_test.h"

#include <gtest/gtest.h>

namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using Survival = GameMode::Survival;
using Training = GameMode::Training;
using LevelTest = GameMode::LevelTest;

class GameModeKinds : public RecordTest {
protected:
    // The reader is told only the base type; callers downcast the result to check which class the
    // bytes chose.
    std::shared_ptr<GameMode> read_mode(const std::string& bytes)
    {
        return unbox<std::shared_ptr<GameMode>>(read_back(bytes, type_of<GameMode>()));
    }
};

TEST_F(GameModeKinds, EveryKindRoundTripsUnderItsClassTag)
{
    for (const Type* type : {type_of<Campaign>(), type_of<Survival>(), type_of<Training>(), type_of<LevelTest>()})
        expect_default_and_filled_round_trip(type);

    const std::vector<std::pair<std::shared_ptr<GameMode>, int>> tags = {
        {std::make_shared<LevelTest>(), 2},
        {std::make_shared<Survival>(), 4},
        {std::make_shared<Campaign>(), 5},
        {std::make_shared<Training>(), 7},
    };
    for (const auto& [mode, tag] : tags) {
        // Boxing the base pointer makes the kind part come first, ahead of the mode's own fields.
        const std::string bytes = written(box(mode));
        ASSERT_FALSE(bytes.empty());
        // A protobuf key is the field number shifted left by three plus the wire type, 2 for
        // length-delimited: survival's 4 gives 0x22. Numbers below 16 fit in one byte, so the
        // first byte is the whole key.
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), (tag << 3) | 2) << to_hex(bytes);
        EXPECT_EQ(read_mode(bytes)->Kind(), mode->Kind());
    }
}

TEST_F(GameModeKinds, AbsentFieldsKeepTheKindsInitialValues)
{
    // Only the survival part, holding the seed 9.
    const auto survival = std::dynamic_pointer_cast<Survival>(read_mode(hex_bytes("22 02 08 09")));
    ASSERT_NE(survival, nullptr);
    EXPECT_EQ(survival->seed, 9);
    EXPECT_EQ(survival->challengeWeekId, -1);
    EXPECT_EQ(survival->state, Survival::StateEnum::menu);
    for (bool flag : {survival->customHazards, survival->customDestroyables, survival->customHeal,
                      survival->customWeapons, survival->customElementalBonuses, survival->customEnemyScaling,
                      survival->customElementalStacking})
        EXPECT_TRUE(flag);
    EXPECT_FALSE(survival->customBossRush);

    // A kind part of length zero still names the campaign, so an object is made and nothing
    // overwrites its initial values.
    const auto campaign = std::dynamic_pointer_cast<Campaign>(read_mode(hex_bytes("2A 00")));
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->difficultyId, 1);
    EXPECT_EQ(campaign->helpId, -1);
    EXPECT_EQ(campaign->state, Campaign::StateEnum::loading);
}

TEST_F(GameModeKinds, UndeclaredEnumerationValuesAndMissingSpawnablesRefuseToBeRead)
{
    // Campaign state 13, survival bonus 5, training mode 2.
    for (const char* bytes : {"2A 02 30 0D", "22 02 38 05", "3A 02 18 02"})
        EXPECT_ANY_THROW(read_mode(hex_bytes(bytes))) << bytes;

    auto training = std::make_shared<Training>();
    training->spawnableList.Add(std::make_shared<Training::Spawnable::Weapon>());
    // The null entry is refused while writing, so no bytes come out to be read.
    training->spawnableList.Add(nullptr);
    EXPECT_ANY_THROW(written(box(std::shared_ptr<GameMode>(training))));
}

TEST_F(GameModeKinds, ModesCompareTheirKindAndTheFieldsTheirRulesName)
{
    // Different kinds are never equal.
    const std::vector<std::shared_ptr<GameMode>> kinds = {std::make_shared<Campaign>(), std::make_shared<Survival>(),
                                                           std::make_shared<Training>(), std::make_shared<LevelTest>(),
                                                           std::make_shared<GameMode::Versus>()};
    // Both orders of each pair are tried, so equality must be symmetric as well as tell the kinds
    // apart.
    for (size_t a = 0; a < kinds.size(); ++a)
        for (size_t b = 0; b < kinds.size(); ++b) EXPECT_EQ(kinds[a]->is_equal_to(*kinds[b]), a == b);

    auto tested = std::make_shared<LevelTest>();
    tested->levelDataRef.set_Path(String("Levels/a"));
    auto reseeded = std::make_shared<LevelTest>(*tested);
    reseeded->seed = 77;
    // The seed takes no part in a level test's equality, but the level's path does.
    EXPECT_TRUE(tested->is_equal_to(*reseeded));
    reseeded->levelDataRef.set_Path(String("Levels/b"));
    EXPECT_FALSE(tested->is_equal_to(*reseeded));
    EXPECT_TRUE(LevelTest().is_equal_to(LevelTest()));

    Training lesson;
    Training over = lesson;
    over.isLessonOver = true;
    // A new list replaces the one that came with the copy, so the weapon added next cannot also
    // reach the first lesson and hide a difference.
    over.spawnableList = List<std::shared_ptr<Training::Spawnable>>::make();
    over.spawnableList.Add(std::make_shared<Training::Spawnable::Weapon>());
    EXPECT_TRUE(lesson.is_equal_to(over));
    over.placementMode = true;
    EXPECT_FALSE(lesson.is_equal_to(over));

    Campaign story;
    Campaign later = story;
    later.stageTime = 1;
    EXPECT_FALSE(story.is_equal_to(later));

    Survival run;
    Survival stacked = run;
    stacked.customElementalStacking = false;
    EXPECT_FALSE(run.is_equal_to(stacked));
}

TEST_F(GameModeKinds, ResultIds)
{
    // The stage is printed counting from one, so 2 becomes s3, while the tier stays as given. A
    // difficulty of -1 drops the d part, and arcade ignores tier and stage.
    EXPECT_EQ(Campaign::get_leaderboard_id(Campaign::ModeEnum::story, 0, 2, 3), "challenge_t0_s3_d3");
    EXPECT_EQ(Campaign::get_leaderboard_id(Campaign::ModeEnum::challenge, 1, 0, -1), "challenge_t1_s1");
    EXPECT_EQ(Campaign::get_leaderboard_id(Campaign::ModeEnum::arcade, 0, 7, 2), "arcade_d2");
}

TEST_F(GameModeKinds, ALevelTestPlaysWithNineContinues)
{
    const LevelTest mode;
    EXPECT_EQ(mode.get_difficulty_settings()->continues, 9);
    EXPECT_EQ(mode.ScoreForExtraContinue(), 8000);
}

}  // namespace
