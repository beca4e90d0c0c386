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
#include "schema/survival/survival_events.h"

#include <cstdint>
#include <memory>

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
    int32_t waveId = 0;  // index into waveArray; -1 for a wave the generator makes itself
    List<std::shared_ptr<SurvivalEventInstance>> eventList = List<std::shared_ptr<SurvivalEventInstance>>::make();
    List<SurvivalDynamicEvent_s> dynamicEventList = List<SurvivalDynamicEvent_s>::make();
};
KEX_CLASS(SurvivalWaveInstance,
    KEX_FIELD(1, waveId),
    KEX_FIELD(2, eventList),
    KEX_FIELD(3, dynamicEventList))

class SurvivalLevel {
public:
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
