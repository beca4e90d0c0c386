// The derived properties of generated survival levels and waves, read
// against the survival configuration of the root content.
#include "schema/survival/survival_campaign.h"

#include "core/utils_collections.h"
#include "core/wrapping.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

int32_t SurvivalWaveInstance::TotalRank() const
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    int32_t total = 0;
    if (!config) return total;
    for (const auto& event : eventList) {
        // The cast gives null for other kinds of event and for a null entry, so both add nothing
        // to the rank.
        const auto* spawn = dynamic_cast<const SEvInstSpawnEnemy*>(event.get());
        if (!spawn || spawn->enemyId == SurvivalEnemyId_s::Invalid) continue;
        const std::shared_ptr<SurvivalEnemy> enemy = config->get_enemy(spawn->enemyId);
        if (enemy) total = wrapping_add(total, enemy->Rank());
    }
    return total;
}

AssetRef_s<LevelData> SurvivalLevel::LevelRef() const
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    // The ids are signed, so both ends of the range are checked before indexing.
    if (!config || biomeId < 0 || biomeId >= utils::get_count(config->biomeArray)) return {};
    const auto& biome = config->biomeArray[biomeId];
    if (!biome || biomeLevelId < 0 || biomeLevelId >= utils::get_count(biome->levelArray)) return {};
    const auto& biomeLevel = biome->levelArray[biomeLevelId];
    return biomeLevel ? biomeLevel->levelRef : AssetRef_s<LevelData>();
}

int32_t SurvivalLevel::TotalRank() const
{
    int32_t total = 0;
    // Missing waves count as 0.
    for (const auto& wave : waveList)
        if (wave) total = wrapping_add(total, wave->TotalRank());
    return total;
}

String SurvivalLevel::HazardGroupName() const
{
    // A negative id means no active group, and returning here avoids resolving the level at all.
    if (activeGroupId < 0) return String("");
    AssetRef_s<LevelData> ref = LevelRef();
    // This pointer keeps the level data alive while its group is read.
    const std::shared_ptr<LevelData> data = ref.get();
    if (!data || activeGroupId >= utils::get_count(data->groupArray) || !data->groupArray[activeGroupId])
        return String("");
    return data->groupArray[activeGroupId]->Name();
}

int32_t SurvivalLevel::LayerId() const
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    // The first test on levelsByLayer prevents a division by zero. The test on levelId is needed
    // because division truncates towards zero: level 0 with one level before the layers would give
    // -1 / 4 = 0 and wrongly land in layer 0.
    if (!config || config->levelsByLayer < 1 || levelId < config->levelsBeforeLayers) return -1;
    // With the default settings, level 6 gives (6 - 1) / 4 = 1.
    return (levelId - config->levelsBeforeLayers) / config->levelsByLayer;
}

int32_t SurvivalLevel::LevelInLayer() const
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    // Outside the layers the level id itself is returned, not -1 as in LayerId, so a caller needs
    // LayerId to tell the cases apart.
    if (!config || config->levelsByLayer < 1 || levelId < config->levelsBeforeLayers) return levelId;
    // Counts from 0 within the layer: by default level 5 gives 4 % 4 = 0, the start of layer 1,
    // and level 6 gives 1.
    return (levelId - config->levelsBeforeLayers) % config->levelsByLayer;
}
