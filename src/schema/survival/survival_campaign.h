#pragma once
// The generated state of a survival run: the campaign (its own generator,
// the levels generated so far with their waves and events, and the
// bookkeeping later levels depend on). Run-time state, written only into game
// dumps; ids are indexes into the arrays of the survival configuration. Main
// thread, with the game state.

#include "core/dictionary.h"
#include "core/fix.h"
#include "core/list.h"
#include "core/random_generator.h"
#include "core/string.h"
#include "core/record.h"
#include "persistence/asset_ref.h"
#include "schema/survival/survival_events.h"

#include <cstdint>
#include <memory>

class LevelData;

// One of the level's survival-event timelines to run, and when.
struct SurvivalDynamicEvent_s {
    int32_t eventId = 0;  // its rank among the level's timelines that carry a survival event
    int32_t waitDurationBefore = 0;  // frames
};
KEX_STRUCT(SurvivalDynamicEvent_s,
    KEX_FIELD(1, eventId),
    KEX_FIELD(2, waitDurationBefore))

class SurvivalWaveInstance {
public:
    // The summed Rank of the enemies its spawn events name (survival
    // configuration of the root content).
    int32_t TotalRank() const;

    int32_t waveId = 0;  // index into waveArray; -1 for a wave the generator makes itself
    List<std::shared_ptr<SurvivalEventInstance>> eventList = List<std::shared_ptr<SurvivalEventInstance>>::make();
    List<SurvivalDynamicEvent_s> dynamicEventList = List<SurvivalDynamicEvent_s>::make();
};
KEX_CLASS(SurvivalWaveInstance,
    KEX_FIELD(1, waveId),
    KEX_FIELD(2, eventList),
    KEX_FIELD(3, dynamicEventList))

// The properties read the survival configuration of the root content; a
// configuration without layers (levelsByLayer below 1) puts every level
// outside them (LayerId -1), where generation would have refused it.
class SurvivalLevel {
public:
    // The biome level's level reference; unset when the configuration lacks it.
    AssetRef_s<LevelData> LevelRef() const;
    int32_t TotalRank() const;
    // The Name of the level asset's active root group; "" without one.
    String HazardGroupName() const;
    // -1 before the first layer, else which layer the level is in.
    int32_t LayerId() const;
    // Its index inside its layer (before the layers: levelId).
    int32_t LevelInLayer() const;
    bool IsFirstLevelInLayer() const { return LayerId() != -1 && LevelInLayer() == 0; }

    int32_t levelId = 0;  // its index in the campaign's survivalLevelList
    List<std::shared_ptr<SurvivalWaveInstance>> waveList = List<std::shared_ptr<SurvivalWaveInstance>>::make();
    int32_t biomeId = 0;
    int32_t biomeLevelId = 0;
    int32_t decorStateStep = 0;
    bool isBoss = false;
    int32_t leftoverRank = 0;  // the rank reserve left once the waves were generated
    bool isAtLeastSecondLevelOfBiome = false;
    int32_t activeGroupId = -1;  // the root group of the level data that this level uses
    int32_t bonusRandom = 0;     // the level's fixed draw for picking replacement bonuses
    bool altMusic = false;
};
KEX_CLASS(SurvivalLevel,
    KEX_FIELD(9, levelId),
    KEX_FIELD(1, waveList),
    KEX_FIELD(2, biomeId),
    KEX_FIELD(3, biomeLevelId),
    KEX_FIELD(8, decorStateStep),
    KEX_FIELD(4, isBoss),
    KEX_FIELD(5, leftoverRank),
    KEX_FIELD(6, isAtLeastSecondLevelOfBiome),
    KEX_FIELD(7, activeGroupId),
    KEX_FIELD(10, bonusRandom),
    KEX_FIELD(11, altMusic))

// The enemies of one category already chosen (indexes into its enemyArray).
class SurvivalEnemyIdList {
public:
    List<int32_t> idList = List<int32_t>::make();
};
KEX_CLASS(SurvivalEnemyIdList,
    KEX_FIELD(1, idList))

class SurvivalBiomeInstance {
public:
    struct BiomeBackground_s {
        int32_t levelId = 0;    // index into the biome's levelArray
        int32_t decorStep = 0;  // below that level's decorStateStepCount
    };

    // The backgrounds still to come, first the next one.
    List<BiomeBackground_s> nextBackgroundList = List<BiomeBackground_s>::make();
};
KEX_STRUCT(SurvivalBiomeInstance::BiomeBackground_s,
    KEX_FIELD(1, levelId),
    KEX_FIELD(2, decorStep))
KEX_CLASS(SurvivalBiomeInstance,
    KEX_FIELD(1, nextBackgroundList))

class SurvivalCampaign {
public:
    SurvivalCampaign() = default;  // a stored campaign: the generator stays unseeded
    explicit SurvivalCampaign(int32_t seed_) : seed(seed_) { randomGenerator->init(seed_); }

    // How one generated wave keys its enemy choices: spawn events with the
    // same category name (compared exactly) and group share one enemy.
    struct EnemyInWaveId_s {
        String categoryName;
        int32_t groupId = 0;
        bool operator==(const EnemyInWaveId_s& other) const
        {
            return categoryName.view_or_empty() == other.categoryName.view_or_empty() &&
                   categoryName.is_null() == other.categoryName.is_null() && groupId == other.groupId;
        }
    };

    int32_t seed = 0;
    std::shared_ptr<RandomGenerator> randomGenerator = std::make_shared<RandomGenerator>();  // unseeded
    List<std::shared_ptr<SurvivalLevel>> survivalLevelList = List<std::shared_ptr<SurvivalLevel>>::make();
    List<int32_t> nextBiomeIdList = List<int32_t>::make();  // the next one first
    int32_t totalRankReserve = 0;  // the enemy rank budget not yet spent
    Fix starItemAccumulator;
    // By category name, for the categories that track and rotate their spawns.
    Dictionary<String, std::shared_ptr<SurvivalEnemyIdList>> spawnedEnemiesByCategory =
        Dictionary<String, std::shared_ptr<SurvivalEnemyIdList>>::make();
    Dictionary<int32_t, int32_t> spawnCountByBonusId = Dictionary<int32_t, int32_t>::make();  // offers so far
    List<std::shared_ptr<SurvivalBiomeInstance>> biomeById = List<std::shared_ptr<SurvivalBiomeInstance>>::make();
    List<int32_t> _tempIdList = List<int32_t>::make();
};
KEX_CLASS(SurvivalCampaign,
    KEX_FIELD(1, seed),
    KEX_FIELD(2, randomGenerator),
    KEX_FIELD(3, survivalLevelList),
    KEX_FIELD(4, nextBiomeIdList),
    KEX_FIELD(5, totalRankReserve),
    KEX_FIELD(6, starItemAccumulator),
    KEX_FIELD(7, spawnedEnemiesByCategory),
    KEX_FIELD(8, spawnCountByBonusId),
    KEX_FIELD(9, biomeById))
