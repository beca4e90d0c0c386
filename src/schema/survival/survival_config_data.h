/*
 * Describes the survival mode as a tree of records with public fields, rooted in
 * SurvivalConfigData, which holds its nested records through shared pointers and refers to other
 * assets by reference. The KEX list after each record gives its fields the numbers they are stored
 * under, so a new stored field needs both a member and an entry there. Array entries can be null,
 * and an empty entry must keep its place because other data counts on the indexes. After a load,
 * on_root_asset_modified has to run before enemies are looked up by path, while the searches by
 * name and reward id read the arrays directly.
 */
#pragma once
// The survival configuration ("SurvivalConfig"): the data asset that tunes
// the survival mode (waves and their events, enemy categories and enemies,
// biomes and their levels, bonuses, difficulties, destroyables, item counts,
// rewards, ally tiers, music) and the records nested in it. Data: read by
// the asset cache, never changed afterwards. The order of the arrays is
// significant: run-time records and the save game name biomes, biome
// levels, waves, bonuses and enemies by index.
//
// The one piece of run-time state, _enemyIdByPath (the id of each enemy by
// its character's asset path), is rebuilt by on_root_asset_modified after
// every load; it is never stored, copied or compared. Durations are frames.

#include "core/array.h"
#include "core/dictionary.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/utils_checks.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "persistence/root_asset_events.h"
#include "schema/activable_data.h"
#include "schema/character_data.h"
#include "schema/character_hit.h"
#include "schema/damage_area_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/difficulty_settings.h"
#include "schema/level_data.h"
#include "schema/move_vocabulary.h"
#include "schema/pickup_data.h"
#include "schema/projectile_data.h"
#include "schema/sprite_data.h"
#include "schema/survival/survival_events.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The kinds of effect a bonus can carry in its buff field. The values are written out, so adding a
// name does not shift the others. The KEX_ENUM list below repeats each name by hand, and a new one
// has to be added in both places.
enum class SurvivalBuffEnum : int32_t {
    none = 0,
    damage = 1,
    defense = 2,
    walkSpeed = 3,
    toxic = 4,
    fire = 5,
    electric = 6,
    specialCostDown = 7,
    specialNoRecover = 8,
    moreDamageAllAround = 9,
    oneLessJumpDamageDefenseSpeedUp = 10,
    oneMoreJump = 11,
    lifeRegenNoHeal = 12,
    starMoveAllElementsLessDamages = 13,
    comboDamageMultiplierLessDamages = 14,
    weaponsDurability = 15,
    score = 16,
    starMoveRocket = 17,
    ally = 18,
};
KEX_ENUM(SurvivalBuffEnum, none, damage, defense, walkSpeed, toxic, fire, electric, specialCostDown, specialNoRecover,
         moreDamageAllAround, oneLessJumpDamageDefenseSpeedUp, oneMoreJump, lifeRegenNoHeal,
         starMoveAllElementsLessDamages, comboDamageMultiplierLessDamages, weaponsDurability, score, starMoveRocket, ally)

class SurvivalWaveData {
public:
    String name;
    Array<std::shared_ptr<SurvivalEventData>> eventArray;  // in order
    bool isBoss = false;
    int32_t minLevel = 0;  // the survival levels at which the wave may be chosen
    // The large default leaves a wave without a practical upper limit until the data sets one.
    int32_t maxLevel = 999999;
};
KEX_CLASS(SurvivalWaveData,
    KEX_FIELD(1, name),
    KEX_FIELD(2, eventArray),
    KEX_FIELD(3, isBoss),
    KEX_FIELD(4, minLevel),
    KEX_FIELD(5, maxLevel))

class SurvivalEnemy {
public:
    // The path of this reference is the key of the enemy in _enemyIdByPath. An enemy whose
    // reference is null still holds its index but cannot be found by path.
    AssetRef_s<CharacterData> characterDataRef;  // not loaded together with the configuration
    AssetRef_s<PickupData> weapon;
    int32_t exclusiveToBiomeId = -1;  // -1: no biome
    // Can be negative: a character with a maxLife of 120 and a bias of -20 has rank 100. It has no
    // effect when the character's data cannot be had, as the rank is then 0.
    int32_t rankBias = 0;             // added to the rank of the character
    int32_t minLevel = 0;
    int32_t maxLevel = 999999;
};
KEX_CLASS(SurvivalEnemy,
    KEX_FIELD(1, characterDataRef).label("character"),
    KEX_FIELD(2, weapon),
    KEX_FIELD(3, exclusiveToBiomeId),
    KEX_FIELD(4, rankBias),
    KEX_FIELD(5, minLevel),
    KEX_FIELD(6, maxLevel))

class SurvivalEnemyCategoryData {
public:
    // Compared exactly by get_enemy_category_id, which stops at the first match, so a second
    // category with the same name cannot be reached by name.
    String name;  // how spawn events choose the category
    // The index of an enemy here is the second part of its id. That part has 16 bits, so indexes 0
    // to 65535 can be named. Moving an entry changes which enemy an existing id means.
    Array<std::shared_ptr<SurvivalEnemy>> enemyArray;
    bool trackAndRotateSpawns = false;
};
KEX_CLASS(SurvivalEnemyCategoryData,
    KEX_FIELD(1, name),
    KEX_FIELD(2, enemyArray),
    KEX_FIELD(3, trackAndRotateSpawns))

class SurvivalBiomeLevel {
public:
    // SurvivalLevel::LevelRef hands this reference out for a pair of biome and biome level
    // indexes, and HazardGroupName reads the level's groups through it.
    AssetRef_s<LevelData> levelRef;  // not loaded together with the configuration
    int32_t decorStateStepCount = 1;
    Array<AssetRef_s<DestroyableObjectData>> destroyableDataRefArray;
};
KEX_CLASS(SurvivalBiomeLevel,
    KEX_FIELD(1, levelRef),
    KEX_FIELD(2, decorStateStepCount),
    KEX_FIELD(3, destroyableDataRefArray).label("destroyables"))

class SurvivalBiome {
public:
    // Indexed by the biomeLevelId of a generated level, so an entry inserted before others shifts
    // what existing levels point to.
    Array<std::shared_ptr<SurvivalBiomeLevel>> levelArray;
    // The default of -1 matches no entry of levelArray, whose indexes start at 0.
    int32_t forceLevelIdIfBoss = -1;
    bool onlyExclusiveEnemies = false;
    bool onlyExclusiveWeapons = false;
    bool canBeBoss = true;
    bool canSpawnDestroyables = true;
    String biomeAudioState;
    Array<AssetRef_s<PickupData>> weaponDataRefArray;
    Array<AssetRef_s<DestroyableObjectData>> destroyableDataRefArray;
};
// The numbers do not follow the order of the members: forceLevelIdIfBoss is second in the class
// but has number 9. Members may be reordered, but changing a number would make stored data land in
// another field or in none.
KEX_CLASS(SurvivalBiome,
    KEX_FIELD(1, levelArray),
    KEX_FIELD(9, forceLevelIdIfBoss),
    KEX_FIELD(2, onlyExclusiveEnemies),
    KEX_FIELD(8, onlyExclusiveWeapons),
    KEX_FIELD(3, canBeBoss),
    KEX_FIELD(7, canSpawnDestroyables),
    KEX_FIELD(4, biomeAudioState),
    KEX_FIELD(5, weaponDataRefArray).label("weapons"),
    KEX_FIELD(6, destroyableDataRefArray).label("destroyables"))

// The texts (title*, description*) are keys of localised texts.
class SurvivalBonus {
public:
    String iconAnim;  // the bonus's animation in the bonus icon sprite
    SurvivalBuffEnum buff = SurvivalBuffEnum::none;
    MoveTypeEnum buffOnMove = MoveTypeEnum::all;
    Fix buffAmount;
    Array<Fix> subsequentBuffAmountArray;
    // This amount and the next are labelled as not scaling, unlike buffAmount, and fill their own
    // places in the description.
    Fix buffAmount2;
    Fix buffAmount3;
    utils::ComparisonEnum lifeComparison = utils::ComparisonEnum::none;
    // In whole percent, so the default stands for one half.
    int32_t lifeComparisonReferencePercentage = 50;
    AssetRef_s<PickupData> pickupToSpawn;
    int32_t pickupCount = 1;
    int32_t continueCount = 0;
    bool resuscitatePlayers = false;
    bool weaponRelated = false;
    // The largest int32_t, so with the default no count of occurrences can ever exceed the limit.
    int32_t maxOccurrences = 2147483647;
    bool randomNoSpecial = false;
    int32_t idForRandomNoSpecial = -1;
    bool randomNoWeapon = false;
    int32_t idForRandomNoWeapon = -1;
    bool consideredNoWeaponIfCanInteract = true;
    String title;
    String titleNoSpecial;
    String titleNoWeapon;
    // May hold {0} amount, {1} amount 2, {2} amount 3, {3} previous amount,
    // {4} the life reference percentage, {5} whether other elemental effects go.
    String description;
    String descriptionHasOne;
    String descriptionNoSpecial;
    String descriptionNoSpecialHasOne;
    String descriptionNoWeapon;
    // A new bonus starts with this event name, unlike the texts above, which have no default of
    // their own.
    String pickupSoundEvent = "survival_bonus_pickup";
};
// Number 1 is not used in this list and the highest is 30, so 31 is the first number above those
// taken. The order of the entries has no bearing on the numbers.
KEX_CLASS(SurvivalBonus,
    KEX_FIELD(7, iconAnim),
    KEX_FIELD(2, buff),
    KEX_FIELD(5, buffOnMove),
    KEX_FIELD(4, buffAmount).label("buff amount"),
    KEX_FIELD(13, subsequentBuffAmountArray).label("subsequent buff amounts"),
    KEX_FIELD(14, buffAmount2).label("buff amount 2 (do not scale)"),
    KEX_FIELD(15, buffAmount3).label("buff amount 3 (do not scale)"),
    KEX_FIELD(21, lifeComparison),
    KEX_FIELD(22, lifeComparisonReferencePercentage),
    KEX_FIELD(3, pickupToSpawn),
    KEX_FIELD(20, pickupCount),
    KEX_FIELD(6, continueCount),
    KEX_FIELD(19, resuscitatePlayers),
    KEX_FIELD(16, weaponRelated),
    KEX_FIELD(17, maxOccurrences),
    KEX_FIELD(24, randomNoSpecial),
    KEX_FIELD(25, idForRandomNoSpecial),
    KEX_FIELD(26, randomNoWeapon),
    KEX_FIELD(27, idForRandomNoWeapon),
    KEX_FIELD(30, consideredNoWeaponIfCanInteract),
    KEX_FIELD(8, title),
    KEX_FIELD(23, titleNoSpecial),
    KEX_FIELD(28, titleNoWeapon),
    KEX_FIELD(9, description),
    KEX_FIELD(10, descriptionHasOne),
    KEX_FIELD(11, descriptionNoSpecial),
    KEX_FIELD(12, descriptionNoSpecialHasOne),
    KEX_FIELD(29, descriptionNoWeapon),
    KEX_FIELD(18, pickupSoundEvent))

class SurvivalDifficulty {
public:
    int32_t startLevelId = 0;
    // Made together with the record, so a new difficulty has settings that can be read at once.
    // Each new record gets its own object, but a plain copy of a record shares the settings of its
    // source.
    std::shared_ptr<DifficultySettings> settings = std::make_shared<DifficultySettings>();
};
KEX_CLASS(SurvivalDifficulty,
    KEX_FIELD(1, startLevelId),
    KEX_FIELD(2, settings))

class SurvivalDestroyable {
public:
    AssetRef_s<DestroyableObjectData> dataRef;
    int32_t probability = 0;
};
KEX_CLASS(SurvivalDestroyable,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, probability))

class SurvivalPickupOverride {
public:
    AssetRef_s<PickupData> pickup;
    int32_t probability = 0;
};
KEX_CLASS(SurvivalPickupOverride,
    KEX_FIELD(1, pickup),
    KEX_FIELD(2, probability))

class SurvivalItemCount {
public:
    int32_t count = 0;
    int32_t probability = 0;
};
KEX_CLASS(SurvivalItemCount,
    KEX_FIELD(1, count),
    KEX_FIELD(2, probability))

class SurvivalHealingItemCount {
public:
    int32_t startLevelId = 0;
    int32_t healingItemCount = 0;
};
KEX_CLASS(SurvivalHealingItemCount,
    KEX_FIELD(1, startLevelId),
    KEX_FIELD(2, healingItemCount))

class SurvivalTotalEnemyRankPerLevelIncPerLevel {
public:
    // The first level at which the row applies. A row stays in force until the start of a later
    // row is reached, and get_target_total_rank searches from the end of the table, so the rows
    // have to be sorted by rising startLevelId.
    int32_t startLevelId = 0;
    // Added once for each level at which the row is in force, not once for the row, so the budget
    // grows steadily between two starts. A negative value makes it shrink.
    int32_t incPerLevel = 0;
};
KEX_CLASS(SurvivalTotalEnemyRankPerLevelIncPerLevel,
    KEX_FIELD(1, startLevelId),
    KEX_FIELD(2, incPerLevel))

class SurvivalAltMusicProbability {
public:
    int32_t startLevelId = 0;
    int32_t altMusicProbability = 0;
};
KEX_CLASS(SurvivalAltMusicProbability,
    KEX_FIELD(1, startLevelId),
    KEX_FIELD(2, altMusicProbability))

class SurvivalReward {
public:
    // get_next_reward_at returns the first count above the given one, not the smallest, so the
    // rewards have to be sorted by this field. With 10 placed before 5, a count of 3 would give
    // 10.
    int32_t levelToClearCount = 0;
    // A reward with a null or empty text is passed over by get_next_reward_at, though get_reward
    // still finds it by its id.
    String text;
    Array<AssetRef_s<PickupData>> pickupArray;
    // Should be unique: get_reward stops at the first match, so a later reward with the same id is
    // hidden.
    String rewardId;
    String achievementId;
    AssetRef_s<SpriteData> sprite;  // the picture of a weapon or artwork pack reward
};
KEX_CLASS(SurvivalReward,
    KEX_FIELD(1, levelToClearCount),
    KEX_FIELD(2, text),
    KEX_FIELD(3, pickupArray),
    KEX_FIELD(4, rewardId),
    KEX_FIELD(5, achievementId),
    KEX_FIELD(6, sprite))

class SurvivalAllyTier {
public:
    Array<AssetRef_s<CharacterData>> characterArray;
};
KEX_CLASS(SurvivalAllyTier,
    KEX_FIELD(1, characterArray))

class SurvivalConfigData final : public IRootAssetEvents {
public:
    Array<std::shared_ptr<SurvivalWaveData>> waveArray;
    // The index of a category here is the first part of an enemy id. Since 255 is kept for the
    // invalid id, only indexes 0 to 254 can be named.
    Array<std::shared_ptr<SurvivalEnemyCategoryData>> enemyCategoryArray;
    // Indexed by the biomeId of a generated level. An index out of range or a null entry gives an
    // empty level reference.
    Array<std::shared_ptr<SurvivalBiome>> biomeArray;
    Array<std::shared_ptr<SurvivalBonus>> bonusArray;
    Array<std::shared_ptr<SurvivalDifficulty>> difficultyArray;
    Fix toxicDamagePerFrame;
    Fix toxicSlowdownAmount;
    FixVec2 electricRadius;
    // Null until the data provides it, whereas the damage areas below have default paths.
    std::shared_ptr<CharacterData::Hit> electricHit;
    // Holds two references by default, the plain area at index 0 and its "_low" variant at index
    // 1. The helper is static, so it can run here while the object is still being built.
    Array<AssetRef_s<DamageAreaData>> electricDamageArea = damage_areas("Objects/area_electric_bonus");
    Array<AssetRef_s<DamageAreaData>> fireDamageAreaData = damage_areas("Objects/area_buff_fire");
    int32_t fireBuffDuration = 120;
    AssetRef_s<ActivableData> bonus;
    AssetRef_s<ActivableData> portal;
    AssetRef_s<ActivableData> bossPortal;
    int32_t progressionIncreaseStep = 2;
    Array<std::shared_ptr<SurvivalDestroyable>> destroyableArray;
    Array<std::shared_ptr<SurvivalItemCount>> destroyableCountArray;
    AssetRef_s<PickupData> healingItemRef;
    // Given a length of 0 explicitly, so an unset table is an empty array, which is_null tells
    // apart from a missing one.
    Array<std::shared_ptr<SurvivalHealingItemCount>> healingItemCountArray =
        Array<std::shared_ptr<SurvivalHealingItemCount>>(0);
    Array<std::shared_ptr<SurvivalPickupOverride>> healingPickupOverrideArray =
        Array<std::shared_ptr<SurvivalPickupOverride>>(0);
    AssetRef_s<PickupData> starPickupRef;
    // The braces take the raw fixed-point value with 16 fractional bits: 0x8000 is 32768, and
    // 32768 / 65536 is 0.5. A raw 1 would be 1/65536, not one.
    Fix starPickupPerLevel{0x8000};  // 0.5
    // The whole rank budget of level 1 and the base of the later ones, to which the table below
    // adds from level 2 on.
    int32_t totalEnemyRankPerLevel = 400;
    // With no rows the budget stays at totalEnemyRankPerLevel for every level from 1 up.
    Array<std::shared_ptr<SurvivalTotalEnemyRankPerLevelIncPerLevel>> totalEnemyRankPerLevelIncPerLevelArray =
        Array<std::shared_ptr<SurvivalTotalEnemyRankPerLevelIncPerLevel>>(0);
    // Used for level 0 alone and outside the growth of the others: with the defaults the budget
    // goes from 200 at level 0 to 400 at level 1.
    int32_t totalEnemyRankForFirstLevel = 200;
    int32_t maxWavesPerLevel = 99;
    int32_t maxBonusCount = 4;
    int32_t bossBonusCount = 3;
    Array<std::shared_ptr<SurvivalReward>> survivalRewardArray;
    int32_t bossLevelPercentage = 40;
    Array<AssetRef_s<PickupData>> weaponDataRefArray;
    int32_t biomeWeaponPercentage = 30;
    Array<std::shared_ptr<SurvivalItemCount>> weaponCountByLevelArray;
    // The divisor of LayerId and LevelInLayer. A value below 1 switches layers off: LayerId then
    // gives -1 and LevelInLayer the plain level id.
    int32_t levelsByLayer = 4;
    // The number of levels that come before the first layer. With the defaults, level 0 belongs to
    // no layer, levels 1 to 4 form layer 0 and levels 5 to 8 form layer 1.
    int32_t levelsBeforeLayers = 1;
    int32_t scoreForExtraStar = 2000;
    int32_t scoreForExtraStarInc = 500;
    AssetRef_s<ProjectileData> starRocketBonus;
    int32_t starRocketBonusDelay = 60;
    Array<std::shared_ptr<SurvivalAllyTier>> allyTierArray;
    Fix jumpVerticalSpeedMalusMultiplier{0x8000};  // 0.5
    Array<std::shared_ptr<SurvivalAltMusicProbability>> altMusicProbabilityArray;
    int32_t waitDurationBeforeFirstEnemy = 270;
    int32_t waitDurationBeforeFirstEnemyBoss = 370;
    int32_t waitDurationBeforeFirstEnemyFirstLevelInLayer = 470;
    int32_t waitDurationBetweenWaves = 120;
    int32_t waveEndSlowdownDuration = 120;
    int32_t waitDurationBeforeSpawnBonuses = 120;
    int32_t waitDurationBeforeSpawnPortal = 90;
    int32_t waitDurationAfterPortal = 30;
    int32_t waitDurationBeforeMusicOnStateAfterSurvivalDecor = 120;
    int32_t waitDurationBeforeMusicOnStateAfterSurvivalDecorBoss = 240;
    // Left out of the field list below because it can be derived from enemyCategoryArray. It is
    // created empty here, so clearing it or searching it works before the first load too.
    Dictionary<String, SurvivalEnemyId_s> _enemyIdByPath = Dictionary<String, SurvivalEnemyId_s>::make();

    // Rebuilds _enemyIdByPath: every enemy whose character path is not blank,
    // category by category, a later enemy with the same path replacing an
    // earlier one. An enemy that an id cannot name (category 255 and up,
    // enemy 65536 and up) is reported as a data error and left out.
    void on_root_asset_modified(const String& path) override;
    // The index of the first category with this name, or -1.
    int32_t get_enemy_category_id(std::string_view name) const;
    // The first reward with this id, or none.
    std::shared_ptr<SurvivalReward> get_reward(const String& rewardId) const;

private:
    // A damage area and its "_low" variant.
    static Array<AssetRef_s<DamageAreaData>> damage_areas(const char* path)
    {
        // The path must not be null, as a std::string is built from it to append the suffix. The
        // order matters to readers that pick an area by index.
        return Array<AssetRef_s<DamageAreaData>>{AssetRef_s<DamageAreaData>(String(path)),
                                                 AssetRef_s<DamageAreaData>(String(std::string(path) + "_low"))};
    }
};
// Numbers 4, 16 to 18, 21 and 40 do not appear in this list, and 59 is the highest, so 60 is the
// first number above those taken.
KEX_CLASS(SurvivalConfigData,
    KEX_FIELD(1, waveArray),
    KEX_FIELD(2, enemyCategoryArray),
    KEX_FIELD(3, biomeArray),
    KEX_FIELD(5, bonusArray),
    KEX_FIELD(6, difficultyArray),
    KEX_FIELD(7, toxicDamagePerFrame),
    KEX_FIELD(8, toxicSlowdownAmount),
    KEX_FIELD(9, electricRadius),
    KEX_FIELD(10, electricHit),
    KEX_FIELD(50, electricDamageArea),
    KEX_FIELD(11, fireDamageAreaData),
    KEX_FIELD(49, fireBuffDuration),
    KEX_FIELD(12, bonus),
    KEX_FIELD(13, portal),
    KEX_FIELD(57, bossPortal),
    KEX_FIELD(14, progressionIncreaseStep),
    KEX_FIELD(15, destroyableArray),
    KEX_FIELD(39, destroyableCountArray),
    KEX_FIELD(43, healingItemRef),
    KEX_FIELD(42, healingItemCountArray),
    KEX_FIELD(48, healingPickupOverrideArray),
    KEX_FIELD(45, starPickupRef),
    KEX_FIELD(44, starPickupPerLevel),
    KEX_FIELD(19, totalEnemyRankPerLevel),
    KEX_FIELD(20, totalEnemyRankPerLevelIncPerLevelArray),
    KEX_FIELD(23, totalEnemyRankForFirstLevel),
    KEX_FIELD(22, maxWavesPerLevel),
    KEX_FIELD(24, maxBonusCount),
    KEX_FIELD(47, bossBonusCount),
    KEX_FIELD(25, survivalRewardArray),
    KEX_FIELD(26, bossLevelPercentage),
    KEX_FIELD(27, weaponDataRefArray).label("weapons"),
    KEX_FIELD(28, biomeWeaponPercentage),
    KEX_FIELD(41, weaponCountByLevelArray),
    KEX_FIELD(29, levelsByLayer),
    KEX_FIELD(30, levelsBeforeLayers),
    KEX_FIELD(46, scoreForExtraStar),
    KEX_FIELD(56, scoreForExtraStarInc),
    KEX_FIELD(51, starRocketBonus),
    KEX_FIELD(52, starRocketBonusDelay),
    KEX_FIELD(53, allyTierArray),
    KEX_FIELD(54, jumpVerticalSpeedMalusMultiplier),
    KEX_FIELD(55, altMusicProbabilityArray),
    KEX_FIELD(31, waitDurationBeforeFirstEnemy),
    KEX_FIELD(32, waitDurationBeforeFirstEnemyBoss),
    KEX_FIELD(33, waitDurationBeforeFirstEnemyFirstLevelInLayer),
    KEX_FIELD(34, waitDurationBetweenWaves),
    KEX_FIELD(35, waveEndSlowdownDuration),
    KEX_FIELD(36, waitDurationBeforeSpawnBonuses),
    KEX_FIELD(37, waitDurationBeforeSpawnPortal),
    KEX_FIELD(38, waitDurationAfterPortal),
    KEX_FIELD(58, waitDurationBeforeMusicOnStateAfterSurvivalDecor),
    KEX_FIELD(59, waitDurationBeforeMusicOnStateAfterSurvivalDecorBoss),
    KEX_PROTO_ROOT)
