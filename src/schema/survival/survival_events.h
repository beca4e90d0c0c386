#pragma once
// The events of a survival wave, in two parallel families with concrete
// roots: SurvivalEventData, the events of a wave in the survival
// configuration (data), and SurvivalEventInstance, the events of a generated
// wave (run-time state, written only into game dumps). An event is stored as
// its kind's sub-message under the kind's number (the tag of each
// declaration); a plain root writes an empty message, and a message without
// a kind part reads as a plain root. Also the two records that run-time
// events hold: one destroyable of a destroyable-spawning event, and the
// two-part id of a survival enemy (which the save game holds too).
// Durations are frames.

#include "core/array.h"
#include "core/fix.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/feedback_data.h"
#include "schema/pickup_data.h"

#include <cstdint>
#include <memory>

// An enemy of the survival configuration: the index of its category in
// enemyCategoryArray and its index in that category's enemyArray.
struct SurvivalEnemyId_s {
    uint8_t categoryId = 0;
    uint16_t enemyId = 0;

    static const SurvivalEnemyId_s Invalid;

    constexpr bool operator==(const SurvivalEnemyId_s&) const = default;
};
inline constexpr SurvivalEnemyId_s SurvivalEnemyId_s::Invalid{255, 0};
KEX_STRUCT(SurvivalEnemyId_s,
    KEX_FIELD(1, categoryId),
    KEX_FIELD(2, enemyId))

class SurvivalEventData {
public:
    virtual ~SurvivalEventData() = default;
};
KEX_CLASS(SurvivalEventData, KEX_PROTO_ROOT)

class SEvDataSpawnEnemy final : public SurvivalEventData {
public:
    String categoryName;  // the name of an enemy category of the configuration
    int32_t count = 1;
    // Events of one wave with the same category and group id spawn the same enemy.
    int32_t groupId = 0;
    int32_t timeBeforeNext = 20;
};
KEX_SUBCLASS(SEvDataSpawnEnemy, SurvivalEventData, 1,
    KEX_FIELD(1, categoryName),
    KEX_FIELD(2, count),
    KEX_FIELD(3, groupId).label("group id"),
    KEX_FIELD(4, timeBeforeNext))

class SEvDataCountEnemies final : public SurvivalEventData {
public:
    int32_t lesserOrEqualTo = 0;
};
KEX_SUBCLASS(SEvDataCountEnemies, SurvivalEventData, 2,
    KEX_FIELD(1, lesserOrEqualTo))

class SEvDataCheckEnemyLife final : public SurvivalEventData {
public:
    Fix referenceFactor;  // a share of the maximum life
    String categoryFilter;
    int32_t groupIdFilter = 0;
    bool oneIsEnough = false;  // false: every filtered character must be below the factor
};
KEX_SUBCLASS(SEvDataCheckEnemyLife, SurvivalEventData, 3,
    KEX_FIELD(1, referenceFactor).label("lesser to factor"),
    KEX_FIELD(2, categoryFilter).label("category filter"),
    KEX_FIELD(3, groupIdFilter).label("group id filter"),
    KEX_FIELD(4, oneIsEnough))

class SEvDataPlayFeedback final : public SurvivalEventData {
public:
    AssetRef_s<FeedbackData> feedbackDataRef;
    int32_t timeBeforeNext = 160;
};
KEX_SUBCLASS(SEvDataPlayFeedback, SurvivalEventData, 4,
    KEX_FIELD(1, feedbackDataRef),
    KEX_FIELD(2, timeBeforeNext))

class SEvDataFocusOnEnemies final : public SurvivalEventData {
public:
    bool active = true;
    int32_t timeBeforeNext = 60;
};
KEX_SUBCLASS(SEvDataFocusOnEnemies, SurvivalEventData, 5,
    KEX_FIELD(1, active),
    KEX_FIELD(2, timeBeforeNext))

// One destroyable that a destroyable-spawning event places.
class SurvivalDestroyableInstance {
public:
    AssetRef_s<DestroyableObjectData> destroyableRef;
    int32_t positionId = 0;
    AssetRef_s<PickupData> pickupDataRef;  // the pickup the destroyable holds
};
KEX_CLASS(SurvivalDestroyableInstance,
    KEX_FIELD(1, destroyableRef),
    KEX_FIELD(2, positionId),
    KEX_FIELD(3, pickupDataRef))

class SurvivalEventInstance {
public:
    virtual ~SurvivalEventInstance() = default;
};
KEX_CLASS(SurvivalEventInstance, KEX_PROTO_ROOT)

class SEvInstSpawnEnemy final : public SurvivalEventInstance {
public:
    SurvivalEnemyId_s enemyId;  // (0, 0) until set, not Invalid
    int32_t timeBeforeNext = 0;
    String soundEvent;        // "survival_spawn_" and the category name
    int32_t positionId = 0;   // drawn from the campaign's generator
};
KEX_SUBCLASS(SEvInstSpawnEnemy, SurvivalEventInstance, 1,
    KEX_FIELD(1, enemyId),
    KEX_FIELD(2, timeBeforeNext),
    KEX_FIELD(3, soundEvent),
    KEX_FIELD(4, positionId))

class SEvInstCountEnemies final : public SurvivalEventInstance {
public:
    int32_t lesserOrEqualTo = 0;
    int32_t timeBeforeNext = 10;
};
KEX_SUBCLASS(SEvInstCountEnemies, SurvivalEventInstance, 2,
    KEX_FIELD(1, lesserOrEqualTo),
    KEX_FIELD(2, timeBeforeNext))

class SEvInstCheckEnemyLife final : public SurvivalEventInstance {
public:
    Fix referenceFactor;
    // The character of the enemy chosen in the same wave for the data
    // event's filters; null when there is none.
    Array<AssetRef_s<CharacterData>> characterFilterArray;
    bool oneIsEnough = false;
};
KEX_SUBCLASS(SEvInstCheckEnemyLife, SurvivalEventInstance, 3,
    KEX_FIELD(1, referenceFactor),
    KEX_FIELD(2, characterFilterArray),
    KEX_FIELD(3, oneIsEnough))

class SEvInstSpawnBonusTvs final : public SurvivalEventInstance {
public:
    Array<int32_t> bonusIdArray;  // indexes into the configuration's bonusArray
    int32_t bonusCount = 0;
};
KEX_SUBCLASS(SEvInstSpawnBonusTvs, SurvivalEventInstance, 4,
    KEX_FIELD(1, bonusIdArray),
    KEX_FIELD(2, bonusCount))

class SEvInstWaitForBonus final : public SurvivalEventInstance {};
KEX_SUBCLASS(SEvInstWaitForBonus, SurvivalEventInstance, 5)

class SEvInstSpawnPlayers final : public SurvivalEventInstance {};
KEX_SUBCLASS(SEvInstSpawnPlayers, SurvivalEventInstance, 6)

class SEvInstSpawnDestroyables final : public SurvivalEventInstance {
public:
    List<std::shared_ptr<SurvivalDestroyableInstance>> destroyableList =
        List<std::shared_ptr<SurvivalDestroyableInstance>>::make();
};
KEX_SUBCLASS(SEvInstSpawnDestroyables, SurvivalEventInstance, 7,
    KEX_FIELD(1, destroyableList))

class SEvInstSetSimulationSpeedFactor final : public SurvivalEventInstance {
public:
    Fix speedFactor;
    int32_t timeBeforeNext = 0;
};
KEX_SUBCLASS(SEvInstSetSimulationSpeedFactor, SurvivalEventInstance, 8,
    KEX_FIELD(1, speedFactor),
    KEX_FIELD(2, timeBeforeNext))

class SEvInstSpawnPortal final : public SurvivalEventInstance {};
KEX_SUBCLASS(SEvInstSpawnPortal, SurvivalEventInstance, 9)

class SEvInstWaitForPortal final : public SurvivalEventInstance {};
KEX_SUBCLASS(SEvInstWaitForPortal, SurvivalEventInstance, 10)

class SEvInstPlayFeedback final : public SurvivalEventInstance {
public:
    AssetRef_s<FeedbackData> feedbackDataRef;
    int32_t timeBeforeNext = 0;
};
KEX_SUBCLASS(SEvInstPlayFeedback, SurvivalEventInstance, 11,
    KEX_FIELD(1, feedbackDataRef),
    KEX_FIELD(2, timeBeforeNext))

// timeBeforeNext is field 3 here, field 2 in the data kind.
class SEvInstFocusOnEnemies final : public SurvivalEventInstance {
public:
    bool active = false;
    int32_t timeBeforeNext = 0;
};
KEX_SUBCLASS(SEvInstFocusOnEnemies, SurvivalEventInstance, 12,
    KEX_FIELD(1, active),
    KEX_FIELD(3, timeBeforeNext))
