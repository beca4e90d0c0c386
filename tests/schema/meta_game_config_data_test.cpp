/*
 * Checks the game's main configuration record, from its stored bytes to the rules that the game
 * asks it for. The first tests read small hand-made messages or write single records, covering
 * defaults, records stored under a kind tag and repeated runs of elements. The later ones fill the
 * installed root configuration with a few modes, stages or characters and query it for pars,
 * ranks, unlock order, names and videos. Stages and characters find their data through global
 * state, so these tests change the shared configuration, the save game or the asset cache instead
 * of passing them in.
 */
#include "schema/meta_game_config_data.h"

#include "core/exceptions.h"
#include "persistence/attributes.h"
#include "persistence/reflection.h"
#include "schema/save_game.h"
#include "support/asset_test_records.h"
#include "support/proto_bytes.h"
#include "support/root_content.h"

#include <gtest/gtest.h>

namespace {

using Config = MetaGameConfigData;

// The root content is a member and so exists before SetUp installs the record model. Each test
// gets its own copy, and changes to its configuration end with the test.
class MetaGameConfig : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }

    // The caller names the record, which lets the same helper read the whole configuration as well
    // as a nested record such as a stage.
    template <class T>
    static std::shared_ptr<T> read(const std::string& bytes)
    {
        return proto_read<std::shared_ptr<T>>(bytes, nullptr);
    }

    // A difficulty mode whose S par multiplier is `multiplier`.
    static std::shared_ptr<Config::CampaignDifficultyMode> mode(float multiplier)
    {
        auto result = std::make_shared<Config::CampaignDifficultyMode>();
        result->settings = std::make_shared<DifficultySettings>();
        result->settings->sRankMultiplier = multiplier;
        return result;
    }

    // Stage methods take a difficulty index but no configuration. They find the modes in the
    // installed one, so tests set those up through this member.
    InstalledRootContent root;
};

TEST_F(MetaGameConfig, AnEmptyMessageReadsAsTheDefaults)
{
    const auto config = read<Config>("");
    ASSERT_NE(config, nullptr);
    // The array is present and empty after reading nothing, so it can be walked without a null
    // check.
    EXPECT_EQ(config->playableCharacterArray.Length(), 0);
    EXPECT_TRUE(config->onlineEnabled);
    EXPECT_EQ(config->globalAssets.Path(), "GlobalAssets");
    EXPECT_EQ(config->spriteDrawer.Path(), "Shader/SpriteDrawer");
    EXPECT_EQ(config->gameplayConfig.Path(), "GameplayConfig");
    EXPECT_EQ(config->graphicsConfig.Path(), "GraphicsConfig");
    EXPECT_EQ(config->extrasScreen.Path(), "ExtrasScreen");
    EXPECT_EQ(config->survivalConfig.Path(), "SurvivalConfig");
    // In contrast to the references above, this one has no built-in path, and null tells that no
    // stage was configured.
    EXPECT_TRUE(config->freeTrainingStage.path.is_null());
    const auto stage = read<Config::Stage>("");
    // The par tests below build on these two defaults: 36000 for the time and 10000 for the S rank
    // score.
    EXPECT_EQ(stage->timePar, 36000);
    EXPECT_EQ(stage->sRankPar, 10000);
    EXPECT_TRUE(stage->activeInRetail);
}

TEST_F(MetaGameConfig, ADefaultPlayableCharacterWritesItsNeighboursAsMinusOne)
{
    // -1 is written as a 64-bit varint: nine FF bytes and a final 01.
    const std::string minusOne = proto_bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    // An unset reference without its key: a length of 2, then an empty path (0A 00). The key is
    // left to the caller because it differs from member to member.
    const std::string unset = proto_bytes({0x02, 0x0A, 0x00});
    // The -1 values stand in fields 4, 5, 7 and 8. A zero there would be a valid index, so "no
    // neighbour" has to be written explicitly. Fields 6 and 12 do not appear, and the last key, D0
    // 01, is field 26.
    EXPECT_EQ(proto_write(std::make_shared<Config::PlayableCharacter>()),
              proto_bytes({0x0A}) + unset + proto_bytes({0x12}) + unset + proto_bytes({0x18, 0x00, 0x20}) + minusOne +
                  proto_bytes({0x28}) + minusOne + proto_bytes({0x38}) + minusOne + proto_bytes({0x40}) + minusOne +
                  proto_bytes({0x48, 0x00, 0x52}) + unset + proto_bytes({0x58, 0x01, 0x6A}) + unset +
                  proto_bytes({0xD0, 0x01, 0x00}));
}

TEST_F(MetaGameConfig, SpawnablesAreStoredUnderTheirKindsTag)
{
    auto config = std::make_shared<Config>();
    auto weapon = std::make_shared<Config::FreeTrainingSpawnable::Weapon>();
    weapon->dataRef.set_Path("W");
    config->freeTrainingSpawnableArray = Array<std::shared_ptr<Config::FreeTrainingSpawnable>>{weapon};
    const std::string bytes = proto_write(config);
    // AA 07 is field 117 with seven bytes. Inside it, 12 05 is the weapon's tag, field 2, followed
    // by dataRef in field 1, whose own field 1 is the path "W".
    const std::string element = proto_bytes({0xAA, 0x07, 0x07, 0x12, 0x05, 0x0A, 0x03, 0x0A, 0x01, 'W'});
    EXPECT_NE(bytes.find(element), std::string::npos);
    // The element alone is a complete message, since the other members may be absent. It has to
    // give the same element again when written.
    const auto back = read<Config>(element);
    ASSERT_EQ(back->freeTrainingSpawnableArray.Length(), 1);
    EXPECT_EQ(proto_write(back).find(element) != std::string::npos, true);
    // No kind tag, or an unknown field first: no instance can be made.
    EXPECT_ANY_THROW(read<Config>(proto_bytes({0xAA, 0x07, 0x00})));
    EXPECT_ANY_THROW(read<Config>(proto_bytes({0xAA, 0x07, 0x02, 0x30, 0x01})));
}

TEST_F(MetaGameConfig, ConditionsAreStoredUnderTheirKindsTag)
{
    auto config = std::make_shared<Config>();
    // Two different kinds are put into two members of the same base type, so the trip shows that
    // the tag, and not the member, decides which class is made.
    config->arcadeUnlockCondition = std::make_shared<GameCondition::Constant>(true, "LOCKED");
    config->bioUnlockCondition = std::make_shared<GameCondition::AllStagesAverageMinimumRank>();
    const auto back = read<Config>(proto_write(config));
    const auto constant = std::dynamic_pointer_cast<GameCondition::Constant>(back->arcadeUnlockCondition);
    ASSERT_NE(constant, nullptr);
    EXPECT_TRUE(constant->value);
    EXPECT_EQ(constant->lockedReason, "LOCKED");
    EXPECT_NE(std::dynamic_pointer_cast<GameCondition::AllStagesAverageMinimumRank>(back->bioUnlockCondition), nullptr);
    // field 102 {8: {1: "r"}}: a survival reward.
    const auto reward = read<Config>(proto_bytes({0xB2, 0x06, 0x05, 0x42, 0x03, 0x0A, 0x01, 'r'}));
    const auto survival = std::dynamic_pointer_cast<GameCondition::SurvivalReward>(reward->arcadeUnlockCondition);
    ASSERT_NE(survival, nullptr);
    EXPECT_EQ(survival->rewardId, "r");
    EXPECT_ANY_THROW(read<Config>(proto_bytes({0xB2, 0x06, 0x00})));  // a condition without its kind
}

TEST_F(MetaGameConfig, ALaterRunOfCharactersReplacesTheEarlierOne)
{
    // Field 1 of the configuration, holding a character whose field 6 is "ABC".
    const std::string character = proto_bytes({0x0A, 0x05, 0x32, 0x03, 'A', 'B', 'C'});
    // Two characters come first, then the unrelated field 61, then one more. The separator starts
    // a new run, which discards the first two: the result is one character, neither two nor three.
    const auto config = read<Config>(character + character + proto_bytes({0xE8, 0x03, 0x00}) + character);
    EXPECT_EQ(config->playableCharacterArray.Length(), 1);
}

TEST_F(MetaGameConfig, MarksAreDeclarationDataThatToolsCanQuery)
{
    // The attribute is passed for its type alone. As a by-value parameter it loses its const, so
    // decltype names the plain attribute class to look for.
    const auto marked = [](const Type* type, const char* member, auto attribute) {
        const MemberInfo* info = reflection::get_member_by_name(type, String(member)).memberInfo;
        return reflection::has_attribute<decltype(attribute)>(info, true);
    };
    const NoAssetLoadingDependencyAttribute noDependency;
    const WwiseBankAttribute bank;
    EXPECT_TRUE(marked(type_of<GlobalAssetsData>(), "coreSoundBank", bank));
    EXPECT_TRUE(marked(type_of<GlobalAssetsData>(), "secondarySoundBank", bank));
    // The negative cases matter as much as the positive ones: a query that answered true for every
    // member would pass the others.
    EXPECT_FALSE(marked(type_of<GlobalAssetsData>(), "inGameHud", bank));
    EXPECT_TRUE(marked(type_of<GlobalAssetsData>(), "policeAttackHd", noDependency));
    EXPECT_FALSE(marked(type_of<GlobalAssetsData>(), "shadowSprite", noDependency));
    EXPECT_TRUE(marked(type_of<Config>(), "extrasScreen", noDependency));
    EXPECT_FALSE(marked(type_of<Config>(), "globalAssets", noDependency));
    EXPECT_TRUE(marked(type_of<Config::PlayableCharacter>(), "characterRef", noDependency));
    EXPECT_TRUE(marked(type_of<Config::Stage>(), "endCutsceneArray", noDependency));
    EXPECT_TRUE(marked(type_of<Config::FreeTrainingSpawnable::Destroyable>(), "dataRef", noDependency));
    EXPECT_TRUE(marked(type_of<Config::AlternateSkin>(), "skin", noDependency));
    EXPECT_FALSE(marked(type_of<Config::AlternateSkin>(), "portrait", noDependency));
}

TEST_F(MetaGameConfig, StageParsAndRanksFollowTheDifficulty)
{
    root.metaGameConfig->campaignDifficultyModeArray =
        Array<std::shared_ptr<Config::CampaignDifficultyMode>>{mode(1.0f), mode(1.25f)};
    Config::Stage stage;
    // The par is the stage's 10000 times the mode's multiplier, so the second mode gives 10000 *
    // 1.25 = 12500. An index beyond the last mode uses the last one, and -1 gives the same par as
    // 0.
    EXPECT_EQ(stage.get_s_rank_par(0), 10000);
    EXPECT_EQ(stage.get_s_rank_par(1), 12500);
    EXPECT_EQ(stage.get_s_rank_par(7), 12500);  // the last mode
    EXPECT_EQ(stage.get_s_rank_par(-1), 10000);
    EXPECT_EQ(stage.get_rank_for_score(0, 1), 0);
    // The top rank, 4, starts exactly at the par, and one point less gives 3.
    EXPECT_EQ(stage.get_rank_for_score(12500, 1), 4);
    EXPECT_EQ(stage.get_rank_for_score(12499, 1), 3);
    // Rank 2 begins at two thirds of the par: 10000 * 2 / 3 = 6666.67, given as 6667. Rounded
    // down, the score would fall just short of that share.
    EXPECT_EQ(stage.get_score_for_rank(2, 0), 6667);

    // With no modes there is nothing to fall back on, and the call throws instead of returning an
    // unscaled par.
    root.metaGameConfig->campaignDifficultyModeArray = Array<std::shared_ptr<Config::CampaignDifficultyMode>>(0);
    EXPECT_THROW(stage.get_s_rank_par(0), InvalidOperationException);
}

TEST_F(MetaGameConfig, TheArcadeRunIsTheFirstTier)
{
    root.metaGameConfig->campaignDifficultyModeArray = Array<std::shared_ptr<Config::CampaignDifficultyMode>>{mode(1.0f)};
    Config& config = *root.metaGameConfig;
    // The arcade run is made of the first tier's stages, so without a tier there is no run to
    // measure.
    EXPECT_THROW(config.get_arcade_time_par(), InvalidOperationException);
    auto tier = std::make_shared<Config::ChallengeTier>();
    tier->stageArray = Array<std::shared_ptr<Config::Stage>>{std::make_shared<Config::Stage>(), std::make_shared<Config::Stage>()};
    tier->stageArray[1]->levelRefArray = Array<AssetRef_s<LevelData>>{AssetRef_s<LevelData>(String("a")),
                                                                       AssetRef_s<LevelData>(String("Levels/b"))};
    config.challengeTierArray = Array<std::shared_ptr<Config::ChallengeTier>>{tier};
    // Both stages keep their defaults, so the sums are 2 * 36000 for the time and 2 * 10000 for
    // the score of rank 4.
    EXPECT_EQ(config.get_arcade_time_par(), 72000);
    EXPECT_EQ(config.get_arcade_score_for_rank(4, 0), 20000);
    EXPECT_EQ(config.get_arcade_rank_for_score(20000, 0), 4);
    EXPECT_EQ(config.get_arcade_rank_for_score(0, 0), 0);

    // The search passes the first stage, which was given no levels, and finds the path as the
    // second level of the second stage. The three numbers count from 0.
    const Config::LevelIds found = config.get_level_ids("Levels/b");
    EXPECT_EQ(found.tier, 0);
    EXPECT_EQ(found.stage, 1);
    EXPECT_EQ(found.level, 1);
    // A level that is not found is reported by a tier one past the last, here 1 with a single
    // tier. Callers have to check this before using the number as an index.
    EXPECT_EQ(config.get_level_ids("Levels/none").tier, 1);
}

TEST_F(MetaGameConfig, PlayableCharactersAreFoundByPathAnyCapitals)
{
    Config& config = *root.metaGameConfig;
    auto hero = std::make_shared<Config::PlayableCharacter>();
    hero->characterRef.set_Path("Characters/Hero");
    auto other = std::make_shared<Config::PlayableCharacter>();
    other->characterRef.set_Path("Characters/Villain");
    config.playableCharacterArray = Array<std::shared_ptr<Config::PlayableCharacter>>{hero, other};
    // The array was replaced directly, so the configuration is told about the change before it is
    // asked for characters.
    config.on_root_asset_modified("MetaGameConfig");
    EXPECT_EQ(config.get_playable("characters/HERO"), hero);
    // Part of the path is enough, in any capitals: "VILL" finds "Characters/Villain". A name that
    // matches nothing gives null.
    EXPECT_EQ(config.get_playable("VILL"), other);
    EXPECT_EQ(config.get_playable("nobody"), nullptr);

    hero->isKex4Tovin = true;
    // The lock depends on the flag in the character and on the global save game together. A fresh
    // save has not shown the unlock yet, so the character starts locked.
    program::saveGame = std::make_shared<SaveGame>();
    EXPECT_TRUE(hero->IsStoryLocked());
    program::saveGame->didShowTovinUnlocked = true;
    EXPECT_FALSE(hero->IsStoryLocked());
    // The save game is global and must not stay behind for other tests.
    program::saveGame = nullptr;
}

TEST_F(MetaGameConfig, AlternateMovesSortByPointsThenByKind)
{
    Config::PlayableCharacter character;
    // A move without names has an empty array, not a null one. The tests below use this to mark a
    // move that does not count as available.
    const auto move = [](int32_t points, bool named) {
        auto result = std::make_shared<Config::AlternateMove>();
        result->pointsToUnlock = points;
        result->nameArray = named ? Array<String>{String("x")} : Array<String>(0);
        return result;
    };
    character.blitz = move(5, false);
    character.neutralSpecial = move(30, true);
    character.airSpecial = move(10, true);
    character.starMove = move(10, true);
    // The blitz move is set but has no name, while the forward special was never set. Both are
    // answered with null, so callers need one check for either case.
    EXPECT_EQ(character.get_alternate_move(AlternateMoveEnum::blitz), nullptr);
    EXPECT_EQ(character.get_alternate_move(AlternateMoveEnum::forwardSpecial), nullptr);
    const auto sorted = character.get_sorted_alternate_move_list();
    // Four moves were set, and the unnamed blitz is left out although its 5 points would put it
    // first. The air special and the star move tie at 10 and follow the order of the enumeration,
    // then comes the neutral special with 30.
    ASSERT_EQ(sorted.Count(), 3);
    EXPECT_EQ(sorted[0].moveEnum, AlternateMoveEnum::airSpecial);
    EXPECT_EQ(sorted[1].moveEnum, AlternateMoveEnum::starMove);
    EXPECT_EQ(sorted[2].moveEnum, AlternateMoveEnum::neutralSpecial);
}

TEST_F(MetaGameConfig, IntroVideosTrainingNamesAndSpawnables)
{
    Config& config = *root.metaGameConfig;
    EXPECT_THROW(config.get_intro_video_array(), InvalidOperationException);
    auto console = std::make_shared<Config::IntroVideos>();
    console->platform = PlatformEnum::Switch;
    console->videoNameArray = Array<String>{String("switch")};
    auto computer = std::make_shared<Config::IntroVideos>();
    computer->videoNameArray = Array<String>{String("pc")};
    // The Switch entry stands first, so taking simply the first element would return "switch". The
    // second entry keeps its default platform and is the one chosen in this test.
    config.introVideosArray = Array<std::shared_ptr<Config::IntroVideos>>{console, computer};
    EXPECT_EQ(config.get_intro_video_array()[0], "pc");

    Config::TrainingStage lesson;
    lesson.level.set_Path("Levels/Training/lesson_grab");
    // The name is a text key made from the last part of the path in capitals.
    EXPECT_EQ(lesson.Name(), "LESSON_GRAB");

    Config::FreeTrainingSpawnable::Character blank;
    // A path of blanks counts as no path, just like the untouched reference of the weapon below.
    // Both give the name of the empty choice.
    blank.dataRef.set_Path("  ");
    EXPECT_EQ(blank.Name(), "SPAWNER_NONE");
    EXPECT_TRUE(blank.Sprite().IsNull());
    EXPECT_EQ(Config::FreeTrainingSpawnable::Weapon().Name(), "SPAWNER_NONE");

    auto fighter = std::make_shared<CharacterData>();
    fighter->displayName = "Hero";
    fighter->portraitSpriteRef.set_Path("Portraits/hero");
    // Puts the character into the cache under the path used below, so that the reference finds it
    // without a file on disk.
    asset_cache::add_asset_object(String("Characters/hero"), type_of<CharacterData>(), box(fighter));
    Config::FreeTrainingSpawnable::Character named;
    named.dataRef.set_Path("Characters/hero");
    EXPECT_EQ(named.Name(), "Hero");
    EXPECT_EQ(named.Sprite().Path(), "Portraits/hero");
    // The cache outlives the test, so the entry is taken out under the same path and type it was
    // added with.
    asset_cache::remove_asset_object(String("Characters/hero"), type_of<CharacterData>());
}

}  // namespace
