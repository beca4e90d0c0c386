/*
 * Derives ranks, asset references and layer positions from the ids stored in generated levels and
 * waves. The results are not cached: each call fetches the current survival configuration and
 * looks the ids up again. Missing configuration or ids out of range lead to neutral results such
 * as 0, an unset reference or -1, not to an exception.
 */
#include "gameplay/survival/survival_level_properties.h"

#include "core/utils_collections.h"
#include "core/wrapping.h"
#include "gameplay/survival/survival_config_queries.h"
#include "schema/main_root_content.h"
#include "schema/survival/survival_config_data.h"

namespace survival {

int32_t total_rank(const SurvivalWaveInstance& wave)
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    int32_t total = 0;
    if (!config) return total;
    for (const auto& event : wave.eventList) {
        const auto* spawn = dynamic_cast<const SEvInstSpawnEnemy*>(event.get());
        // Events that spawn no enemy, and spawns with the Invalid id, add nothing to the total.
        if (!spawn || spawn->enemyId == SurvivalEnemyId_s::Invalid) continue;
        const std::shared_ptr<SurvivalEnemy> enemy = get_enemy(*config, spawn->enemyId);
        if (enemy) total = wrapping_add(total, rank(*enemy));
    }
    return total;
}

int32_t total_rank(const SurvivalLevel& level)
{
    int32_t total = 0;
    for (const auto& wave : level.waveList)
        if (wave) total = wrapping_add(total, total_rank(*wave));
    return total;
}

AssetRef_s<LevelData> level_ref(const SurvivalLevel& level)
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    // Both ids are checked against their arrays before use, negative values included, so a level
    // without a valid choice gets an unset reference.
    if (!config || level.biomeId < 0 || level.biomeId >= utils::get_count(config->biomeArray)) return {};
    const auto& biome = config->biomeArray[level.biomeId];
    if (!biome || level.biomeLevelId < 0 || level.biomeLevelId >= utils::get_count(biome->levelArray)) return {};
    const auto& biomeLevel = biome->levelArray[level.biomeLevelId];
    return biomeLevel ? biomeLevel->levelRef : AssetRef_s<LevelData>();
}

String hazard_group_name(const SurvivalLevel& level)
{
    if (level.activeGroupId < 0) return String("");
    AssetRef_s<LevelData> ref = level_ref(level);
    const std::shared_ptr<LevelData> data = ref.get();
    if (!data || level.activeGroupId >= utils::get_count(data->groupArray) || !data->groupArray[level.activeGroupId])
        return String("");
    return data->groupArray[level.activeGroupId]->Name();
}

// With levelsBeforeLayers 3 and levelsByLayer 5, level 2 gives -1, levels 3 to 7 give 0 and level
// 8 gives 1. The test for levelsByLayer below 1 also keeps the division from dividing by zero.
int32_t layer_id(const SurvivalLevel& level)
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    if (!config || config->levelsByLayer < 1 || level.levelId < config->levelsBeforeLayers) return -1;
    return (level.levelId - config->levelsBeforeLayers) / config->levelsByLayer;
}

// With the same numbers, level 9 gives (9 - 3) % 5 = 1, while level 2 gives its own id, 2. Level 0
// ahead of the layers therefore also returns 0, which is why is_first_level_in_layer tests
// layer_id as well.
int32_t level_in_layer(const SurvivalLevel& level)
{
    const std::shared_ptr<SurvivalConfigData> config = main_::get_SurvivalConfig();
    if (!config || config->levelsByLayer < 1 || level.levelId < config->levelsBeforeLayers) return level.levelId;
    return (level.levelId - config->levelsBeforeLayers) % config->levelsByLayer;
}

}  // namespace survival
