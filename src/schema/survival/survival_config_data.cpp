/*
 * Turns the loaded enemy arrays into a map from character path to enemy id, and finds categories
 * and rewards by scanning their arrays from the front. An id is a pair of array indexes, so the
 * map is right only for the arrays it was built from and has to be rebuilt when they change.
 */
#include "schema/survival/survival_config_data.h"

#include "core/utils_log.h"

#include <string>

void SurvivalConfigData::on_root_asset_modified(const String& path)
{
    // Cleared before the null check, so that a configuration without categories leaves no ids from
    // earlier content behind.
    _enemyIdByPath.Clear();
    if (enemyCategoryArray.is_null()) return;
    for (int32_t categoryId = 0; categoryId < enemyCategoryArray.Length(); ++categoryId) {
        const std::shared_ptr<SurvivalEnemyCategoryData>& category = enemyCategoryArray[categoryId];
        if (!category || category->enemyArray.is_null()) continue;
        for (int32_t enemyId = 0; enemyId < category->enemyArray.Length(); ++enemyId) {
            const std::shared_ptr<SurvivalEnemy>& enemy = category->enemyArray[enemyId];
            // A skipped entry still uses up its index: with entry 2 empty, the enemy at index 3
            // keeps id 3.
            if (!enemy || enemy->characterDataRef.IsNull()) continue;
            // Category 255 is the invalid id's; wrapping either part would name another enemy.
            if (categoryId >= SurvivalEnemyId_s::Invalid.categoryId || enemyId > 0xFFFF) {
                utils::data_error(std::string(path.view_or_empty()),
                                  "Survival enemy " + std::to_string(categoryId) + "/" + std::to_string(enemyId) +
                                      " cannot be named by an enemy id");
                continue;
            }
            // The casts lose nothing, as the check above leaves categoryId at most 254 and enemyId
            // at most 65535.
            _enemyIdByPath.set_Item(enemy->characterDataRef.path,
                                    SurvivalEnemyId_s{static_cast<uint8_t>(categoryId), static_cast<uint16_t>(enemyId)});
        }
    }
}

int32_t SurvivalConfigData::get_enemy_category_id(std::string_view name) const
{
    if (enemyCategoryArray.is_null()) return -1;
    // The null test on the name keeps an unnamed category from answering a search for an empty
    // name.
    for (int32_t i = 0; i < enemyCategoryArray.Length(); ++i)
        if (enemyCategoryArray[i] && enemyCategoryArray[i]->name.view_or_empty() == name &&
            !enemyCategoryArray[i]->name.is_null())
            return i;
    return -1;
}

std::shared_ptr<SurvivalReward> SurvivalConfigData::get_reward(const String& rewardId) const
{
    if (survivalRewardArray.is_null()) return nullptr;
    for (const auto& reward : survivalRewardArray)
        if (reward && reward->rewardId == rewardId) return reward;
    return nullptr;
}
