#include "schema/survival/survival_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival/survival_events.h"

#define KEX_SURVIVAL_TYPES \
    SurvivalEnemyId_s, SurvivalEventData, SEvDataSpawnEnemy, SEvDataCountEnemies, SEvDataCheckEnemyLife, \
    SEvDataPlayFeedback, SEvDataFocusOnEnemies, SurvivalDestroyableInstance, SurvivalEventInstance, SEvInstSpawnEnemy, \
    SEvInstCountEnemies, SEvInstCheckEnemyLife, SEvInstSpawnBonusTvs, SEvInstWaitForBonus, SEvInstSpawnPlayers, \
    SEvInstSpawnDestroyables, SEvInstSetSimulationSpeedFactor, SEvInstSpawnPortal, SEvInstWaitForPortal, \
    SEvInstPlayFeedback, SEvInstFocusOnEnemies, SurvivalDynamicEvent_s, SurvivalWaveInstance, SurvivalLevel, \
    SurvivalEnemyIdList, SurvivalBiomeInstance, SurvivalBiomeInstance::BiomeBackground_s, SurvivalCampaign, \
    SurvivalBuffEnum, SurvivalWaveData, SurvivalEnemy, SurvivalEnemyCategoryData, SurvivalBiomeLevel, SurvivalBiome, \
    SurvivalBonus, SurvivalDifficulty, SurvivalDestroyable, SurvivalPickupOverride, SurvivalItemCount, \
    SurvivalHealingItemCount, SurvivalTotalEnemyRankPerLevelIncPerLevel, SurvivalAltMusicProbability, SurvivalReward, \
    SurvivalAllyTier, SurvivalConfigData

KEX_DEFINE_TYPES(KEX_SURVIVAL_TYPES)

void register_survival_record_types()
{
    reflection::register_types<KEX_SURVIVAL_TYPES>();
}

void register_survival_proto_types()
{
    register_proto_types<KEX_SURVIVAL_TYPES>();
}
