#pragma once
// The survival family's types by group, for the family's registration and the
// files that define their descriptors (one translation unit per group keeps
// each of them small to compile). Every type is in exactly one list.

// The two event families: data and run-time instances.
#define KEX_SURVIVAL_EVENT_TYPES \
    SurvivalEnemyId_s, SurvivalEventData, SEvDataSpawnEnemy, SEvDataCountEnemies, SEvDataCheckEnemyLife, \
    SEvDataPlayFeedback, SEvDataFocusOnEnemies, SurvivalDestroyableInstance, SurvivalEventInstance, \
    SEvInstSpawnEnemy, SEvInstCountEnemies, SEvInstCheckEnemyLife, SEvInstSpawnBonusTvs, SEvInstWaitForBonus, \
    SEvInstSpawnPlayers, SEvInstSpawnDestroyables, SEvInstSetSimulationSpeedFactor, SEvInstSpawnPortal, \
    SEvInstWaitForPortal, SEvInstPlayFeedback, SEvInstFocusOnEnemies

// The run-time campaign.
#define KEX_SURVIVAL_CAMPAIGN_TYPES \
    SurvivalDynamicEvent_s, SurvivalWaveInstance, SurvivalLevel, SurvivalEnemyIdList, SurvivalBiomeInstance, \
    SurvivalBiomeInstance::BiomeBackground_s, SurvivalCampaign

// The configuration.
#define KEX_SURVIVAL_CONFIG_TYPES \
    SurvivalBuffEnum, SurvivalWaveData, SurvivalEnemy, SurvivalEnemyCategoryData, SurvivalBiomeLevel, \
    SurvivalBiome, SurvivalBonus, SurvivalDifficulty, SurvivalDestroyable, SurvivalPickupOverride, \
    SurvivalItemCount, SurvivalHealingItemCount, SurvivalTotalEnemyRankPerLevelIncPerLevel, \
    SurvivalAltMusicProbability, SurvivalReward, SurvivalAllyTier, SurvivalConfigData

#define KEX_SURVIVAL_TYPES KEX_SURVIVAL_EVENT_TYPES, KEX_SURVIVAL_CAMPAIGN_TYPES, KEX_SURVIVAL_CONFIG_TYPES
