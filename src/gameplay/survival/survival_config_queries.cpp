/*
 * Answers questions about the survival configuration by indexing or scanning its arrays, without
 * changing it. get_enemy_id turns a character path into an id, get_enemy turns an id into a
 * record, and get_enemy_character_data_path builds on get_enemy to lead back to a path. Missing
 * records give neutral results instead of errors.
 */
#include "gameplay/survival/survival_config_queries.h"

#include "core/utils_collections.h"
#include "core/wrapping.h"

namespace survival {

int32_t rank(const SurvivalEnemy& enemy)
{
    AssetRef_s<CharacterData> character = enemy.characterDataRef;
    const std::shared_ptr<CharacterData> data = character.get();
    return data ? data->maxLife.to_int() + enemy.rankBias : 0;
}

int32_t get_next_reward_at(const SurvivalConfigData& config, int32_t count)
{
    for (int32_t i = 0; i < utils::get_count(config.survivalRewardArray); ++i) {
        const auto& reward = config.survivalRewardArray[i];
        if (reward && !String::IsNullOrEmpty(reward->text) && reward->levelToClearCount > count)
            return reward->levelToClearCount;
    }
    return -1;
}

SurvivalEnemyId_s get_enemy_id(const SurvivalConfigData& config, const String& path)
{
    SurvivalEnemyId_s id;
    return config._enemyIdByPath.TryGetValue(path, id) ? id : SurvivalEnemyId_s{};
}

std::shared_ptr<SurvivalEnemy> get_enemy(const SurvivalConfigData& config, SurvivalEnemyId_s id)
{
    // Because of the clamping, an id beyond the arrays still yields a real enemy, so a caller must
    // test for an invalid id first.
    const auto category = utils::try_get_or_clamp_index_at(config.enemyCategoryArray, id.categoryId);
    return category ? utils::try_get_or_clamp_index_at(category->enemyArray, id.enemyId) : nullptr;
}

String get_enemy_character_data_path(const SurvivalConfigData& config, SurvivalEnemyId_s id)
{
    const auto enemy = get_enemy(config, id);
    return enemy && !enemy->characterDataRef.path.is_null() ? enemy->characterDataRef.path : String("");
}

int32_t get_target_total_rank(const SurvivalConfigData& config, int32_t levelId)
{
    if (levelId == 0) return config.totalEnemyRankForFirstLevel;
    int32_t total = config.totalEnemyRankPerLevel;
    const auto& table = config.totalEnemyRankPerLevelIncPerLevelArray;
    const int32_t count = utils::get_count(table);
    // The inner scan runs from the end, so entries must be sorted by ascending startLevelId. With
    // a base of 100, +10 from level 2 and +20 from level 5, level 6 gives 100 + 3 x 10 + 2 x 20 =
    // 170.
    for (int32_t level = 2; level <= levelId; ++level) {
        for (int32_t i = count - 1; i >= 0; --i) {
            if (table[i] && table[i]->startLevelId <= level) {
                total = wrapping_add(total, table[i]->incPerLevel);
                break;
            }
        }
    }
    return total;
}

}  // namespace survival
