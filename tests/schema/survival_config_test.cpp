// The survival configuration: its records round-trip, the documented
// constructor values come back from empty messages, arrays with non-empty
// defaults read their default back after being written empty, and the
// enemy ids by character path are rebuilt after every load.
#include "persistence/reflection.h"
#include "schema/survival/survival_config_data.h"
#include "support/asset_test_records.h"
#include "support/log_capture.h"
#include "support/proto_bytes.h"
#include "support/record_populator.h"
#include "support/record_round_trip.h"

#include <gtest/gtest.h>

namespace {

// The asset record model is installed before each test, since the configuration holds asset
// references as well as plain values.
class SurvivalConfig : public testing::Test {
protected:
    void SetUp() override { test_support::install_asset_record_model(); }
};

// A null path leads to a default String, while a blank one such as "  " is passed on as text. The
// id test uses both to show that neither gets an id.
std::shared_ptr<SurvivalEnemy> enemy(const char* path)
{
    auto result = std::make_shared<SurvivalEnemy>();
    result->characterDataRef = AssetRef_s<CharacterData>(path ? String(path) : String());
    return result;
}

// Null entries in the vector are kept in place, because an enemy's position in this array becomes
// the second half of its id.
std::shared_ptr<SurvivalEnemyCategoryData> category(const char* name, std::vector<std::shared_ptr<SurvivalEnemy>> enemies)
{
    auto result = std::make_shared<SurvivalEnemyCategoryData>();
    result->name = name;
    result->enemyArray = Array<std::shared_ptr<SurvivalEnemy>>::from(enemies);
    return result;
}

TEST_F(SurvivalConfig, EveryRecordAsConstructedAndPopulated)
{
    for (const Type* type :
         {type_of<SurvivalConfigData>(), type_of<SurvivalWaveData>(), type_of<SurvivalEnemyCategoryData>(),
          type_of<SurvivalEnemy>(), type_of<SurvivalBiome>(), type_of<SurvivalBiomeLevel>(), type_of<SurvivalBonus>(),
          type_of<SurvivalDifficulty>(), type_of<SurvivalDestroyable>(), type_of<SurvivalPickupOverride>(),
          type_of<SurvivalItemCount>(), type_of<SurvivalHealingItemCount>(),
          type_of<SurvivalTotalEnemyRankPerLevelIncPerLevel>(), type_of<SurvivalAltMusicProbability>(),
          type_of<SurvivalReward>(), type_of<SurvivalAllyTier>()}) {
        // Each record goes through twice, once with just its constructor values and once
        // populated, so that a field lost in storage cannot hide behind a default.
        expect_round_trip(reflection::create_instance(type), type);
        expect_round_trip(populated_record(type, 3), type);
    }
}

TEST_F(SurvivalConfig, EmptyMessagesGiveTheConstructorsValues)
{
    const auto config = proto_read<std::shared_ptr<SurvivalConfigData>>("");
    EXPECT_EQ(config->progressionIncreaseStep, 2);
    EXPECT_EQ(config->totalEnemyRankPerLevel, 400);
    EXPECT_EQ(config->totalEnemyRankForFirstLevel, 200);
    EXPECT_EQ(config->maxWavesPerLevel, 99);
    EXPECT_EQ(config->maxBonusCount, 4);
    EXPECT_EQ(config->bossBonusCount, 3);
    EXPECT_EQ(config->bossLevelPercentage, 40);
    EXPECT_EQ(config->biomeWeaponPercentage, 30);
    EXPECT_EQ(config->levelsByLayer, 4);
    EXPECT_EQ(config->levelsBeforeLayers, 1);
    EXPECT_EQ(config->scoreForExtraStar, 2000);
    EXPECT_EQ(config->scoreForExtraStarInc, 500);
    EXPECT_EQ(config->starRocketBonusDelay, 60);
    EXPECT_EQ(config->fireBuffDuration, 120);
    // The raw representation is compared, so no conversion or rounding comes between the stored
    // value and the expected one.
    EXPECT_EQ(config->starPickupPerLevel.raw, 0x8000);
    EXPECT_EQ(config->jumpVerticalSpeedMalusMultiplier.raw, 0x8000);
    // The ten durations are compared by position, so a change in the order of one list needs the
    // same change in the other. For example, the eighth member, waitDurationAfterPortal, belongs
    // to 30.
    EXPECT_EQ((std::vector<int32_t>{config->waitDurationBeforeFirstEnemy, config->waitDurationBeforeFirstEnemyBoss,
                                    config->waitDurationBeforeFirstEnemyFirstLevelInLayer,
                                    config->waitDurationBetweenWaves, config->waveEndSlowdownDuration,
                                    config->waitDurationBeforeSpawnBonuses, config->waitDurationBeforeSpawnPortal,
                                    config->waitDurationAfterPortal,
                                    config->waitDurationBeforeMusicOnStateAfterSurvivalDecor,
                                    config->waitDurationBeforeMusicOnStateAfterSurvivalDecorBoss}),
              (std::vector<int32_t>{270, 370, 470, 120, 120, 120, 90, 30, 120, 240}));
    // Empty, not null, where the constructor makes them; null where it does not.
    EXPECT_EQ(config->totalEnemyRankPerLevelIncPerLevelArray.Length(), 0);
    EXPECT_EQ(config->healingItemCountArray.Length(), 0);
    EXPECT_EQ(config->healingPickupOverrideArray.Length(), 0);
    EXPECT_TRUE(config->waveArray.is_null());

    EXPECT_EQ(proto_read<std::shared_ptr<SurvivalWaveData>>("")->maxLevel, 999999);
    const auto readEnemy = proto_read<std::shared_ptr<SurvivalEnemy>>("");
    // The default is -1 and not 0, so a stored 0 differs from an absent field. A writer that
    // dropped zeros would turn id 0 into -1 on the next load.
    EXPECT_EQ(readEnemy->exclusiveToBiomeId, -1);
    EXPECT_EQ(readEnemy->maxLevel, 999999);
    const auto biome = proto_read<std::shared_ptr<SurvivalBiome>>("");
    EXPECT_EQ(biome->forceLevelIdIfBoss, -1);
    // Both flags start as true, so a false has to be written out; left off, it would read back as
    // true.
    EXPECT_TRUE(biome->canBeBoss);
    EXPECT_TRUE(biome->canSpawnDestroyables);
    EXPECT_EQ(proto_read<std::shared_ptr<SurvivalBiomeLevel>>("")->decorStateStepCount, 1);
    const auto bonus = proto_read<std::shared_ptr<SurvivalBonus>>("");
    EXPECT_EQ(bonus->pickupSoundEvent, "survival_bonus_pickup");
    // This is the largest signed 32-bit value, so code that adds to it would overflow.
    EXPECT_EQ(bonus->maxOccurrences, 2147483647);
    EXPECT_EQ(bonus->pickupCount, 1);
    EXPECT_EQ(bonus->lifeComparisonReferencePercentage, 50);
    EXPECT_EQ(bonus->idForRandomNoSpecial, -1);
    EXPECT_EQ(bonus->idForRandomNoWeapon, -1);
    EXPECT_TRUE(bonus->consideredNoWeaponIfCanInteract);
}

TEST_F(SurvivalConfig, TheDamageAreasDefaultToTwoReferencesEach)
{
    // Turns the references into plain path strings, which can be compared as a whole list, order
    // included.
    const auto paths = [](const Array<AssetRef_s<DamageAreaData>>& areas) {
        std::vector<std::string> result;
        for (const auto& area : areas) result.push_back(area.Path().str());
        return result;
    };
    const auto config = proto_read<std::shared_ptr<SurvivalConfigData>>("");
    // Both default references have to be present and in this order. The case with field 11 further
    // down then shows that a single stored element replaces the pair instead of being added to it.
    EXPECT_EQ(paths(config->fireDamageAreaData),
              (std::vector<std::string>{"Objects/area_buff_fire", "Objects/area_buff_fire_low"}));
    EXPECT_EQ(paths(config->electricDamageArea),
              (std::vector<std::string>{"Objects/area_electric_bonus", "Objects/area_electric_bonus_low"}));
    // One field 11 replaces the fire references.
    EXPECT_EQ(paths(proto_read<std::shared_ptr<SurvivalConfigData>>(proto_bytes({0x5A, 0x03, 0x0A, 0x01, 'f'}))
                        ->fireDamageAreaData),
              std::vector<std::string>{"f"});
    // A reference without a path is still written, with an empty one.
    auto weapons = std::make_shared<SurvivalConfigData>();
    weapons->weaponDataRefArray = Array<AssetRef_s<PickupData>>{AssetRef_s<PickupData>()};
    // The key DA 01 is 218, which is field 27 with a length. Its two bytes, 0A 00, are the path
    // with length 0. An element without a path therefore still keeps its place in the array.
    EXPECT_NE(proto_write(weapons).find(proto_bytes({0xDA, 0x01, 0x02, 0x0A, 0x00})), std::string::npos);
}

TEST_F(SurvivalConfig, ArraysWithDefaultsReadTheirDefaultBackAfterBeingWrittenEmpty)
{
    // An array is stored as one field per element, so an empty one leaves nothing in the message
    // and looks the same as an absent field. The reader then keeps what the constructor made.
    auto config = std::make_shared<SurvivalConfigData>();
    config->healingItemCountArray = {};
    config->totalEnemyRankPerLevelIncPerLevelArray = {};
    config->fireDamageAreaData = Array<AssetRef_s<DamageAreaData>>(0);
    const auto back = proto_read<std::shared_ptr<SurvivalConfigData>>(proto_write(config));
    EXPECT_FALSE(back->healingItemCountArray.is_null());
    EXPECT_FALSE(back->totalEnemyRankPerLevelIncPerLevelArray.is_null());
    // The array was written with no elements and comes back with the two default references. An
    // empty fire list therefore cannot be kept through a save.
    EXPECT_EQ(back->fireDamageAreaData.Length(), 2);
}

TEST_F(SurvivalConfig, UndeclaredBuffsFail)
{
    // 0x10 is field 2 as a varint. The value 19 is refused, while 18, one below it, is ally and is
    // accepted on the next line.
    EXPECT_THROW(proto_read<std::shared_ptr<SurvivalBonus>>(proto_bytes({0x10, 0x13})), FormatException);
    EXPECT_EQ(proto_read<std::shared_ptr<SurvivalBonus>>(proto_bytes({0x10, 0x12}))->buff, SurvivalBuffEnum::ally);
}

TEST_F(SurvivalConfig, EnemyIdsByPathAreRebuiltAfterEveryLoad)
{
    auto config = std::make_shared<SurvivalConfigData>();
    // Ids are positions, so the null category and the entries without a usable path still take up
    // their places. The category "bosses" is number 2 because of the null before it, and
    // Characters/b in "thugs" would have had {0, 3}.
    config->enemyCategoryArray = Array<std::shared_ptr<SurvivalEnemyCategoryData>>{
        category("thugs", {enemy("Characters/a"), enemy(nullptr), enemy("  "), enemy("Characters/b")}),
        nullptr,
        category("bosses", {enemy("Characters/b"), nullptr, enemy("Characters/c")}),
    };
    // An entry from before the rebuild, put in to show that the map is cleared first. If it
    // stayed, the count below would be 4.
    config->_enemyIdByPath.Add(String("stale"), SurvivalEnemyId_s{});
    config->on_root_asset_modified("SurvivalConfig");
    // The result of TryGetValue is not looked at, so a path without an entry shows up only through
    // the id that is compared.
    const auto id = [&](const char* path) {
        SurvivalEnemyId_s found = SurvivalEnemyId_s::Invalid;
        config->_enemyIdByPath.TryGetValue(String(path), found);
        return found;
    };
    // Three distinct paths remain out of seven slots that hold an enemy or a null: one null enemy,
    // one missing path and one blank path add nothing, and Characters/b occurs twice.
    EXPECT_EQ(config->_enemyIdByPath.Count(), 3);
    EXPECT_EQ(id("Characters/a"), (SurvivalEnemyId_s{0, 0}));
    EXPECT_EQ(id("Characters/b"), (SurvivalEnemyId_s{2, 0}));  // the later one wins
    // The null enemy at position 1 keeps its number, so this one has 2 and not 1.
    EXPECT_EQ(id("Characters/c"), (SurvivalEnemyId_s{2, 2}));
    // The name lookup has to cope with the null category at position 1; an unknown name gives -1.
    EXPECT_EQ(config->get_enemy_category_id("bosses"), 2);
    EXPECT_EQ(config->get_enemy_category_id("thugs"), 0);
    EXPECT_EQ(config->get_enemy_category_id("nobody"), -1);
}

// An id has one byte for the category and two for the enemy, and category 255 is taken by Invalid.
// The usable positions are therefore 0 to 254 and 0 to 65535, and each limit is tested with the
// last position that fits and the first that does not.
TEST_F(SurvivalConfig, EnemiesThatNoIdCanNameAreLeftOut)
{
    auto config = std::make_shared<SurvivalConfigData>();
    // The slots start as null, so the rebuild has to pass over hundreds of empty categories and
    // tens of thousands of empty enemies here.
    std::vector<std::shared_ptr<SurvivalEnemyCategoryData>> categories(256);
    categories[254] = category("last", {enemy("Characters/last")});
    categories[255] = category("invalid", {enemy("Characters/invalid")});
    std::vector<std::shared_ptr<SurvivalEnemy>> many(65537);
    many[65535] = enemy("Characters/highest");
    // Position 65536 does not fit in 16 bits; cut down to them it would be 0 and would name the
    // first enemy of the category.
    many[65536] = enemy("Characters/beyond");
    categories[0] = category("crowd", many);
    config->enemyCategoryArray = Array<std::shared_ptr<SurvivalEnemyCategoryData>>::from(categories);
    // Capturing starts just before the rebuild, so that only its own lines are counted. Two are
    // expected, matching the two enemies left out.
    const LogLinesSince log;
    config->on_root_asset_modified("SurvivalConfig");
    EXPECT_EQ(config->_enemyIdByPath.Count(), 2);
    EXPECT_TRUE(config->_enemyIdByPath.ContainsKey(String("Characters/last")));
    EXPECT_TRUE(config->_enemyIdByPath.ContainsKey(String("Characters/highest")));
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
