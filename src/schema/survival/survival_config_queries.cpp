// The survival configuration's look-ups: enemies by id and path, the enemy
// rank budget of a level and the rewards by cleared levels.
#include "schema/survival/survival_config_data.h"

#include "core/utils_collections.h"
#include "core/wrapping.h"

#include <algorithm>

int32_t SurvivalEnemy::Rank() const
{
    // A copy is used, so resolving the character leaves the member of this const object untouched.
    AssetRef_s<CharacterData> character = characterDataRef;
    const std::shared_ptr<CharacterData> data = character.get();
    // Without character data the rank is 0, and the bias is dropped as well.
    return data ? data->maxLife.to_int() + rankBias : 0;
}

int32_t SurvivalConfigData::get_next_reward_at(int32_t count) const
{
    if (survivalRewardArray.is_null()) return -1;
    // The comparison is strict, so a reward at exactly count is taken as reached and the search
    // moves on.
    for (const auto& reward : survivalRewardArray)
        if (reward && !String::IsNullOrEmpty(reward->text) && reward->levelToClearCount > count)
            return reward->levelToClearCount;
    return -1;
}

SurvivalEnemyId_s SurvivalConfigData::get_enemy_id(const String& path) const
{
    SurvivalEnemyId_s id;
    // An unknown path gives (0, 0), not Invalid, and (0, 0) also names the first enemy of the
    // first category.
    return _enemyIdByPath.TryGetValue(path, id) ? id : SurvivalEnemyId_s{};
}

std::shared_ptr<SurvivalEnemy> SurvivalConfigData::get_enemy(SurvivalEnemyId_s id) const
{
    const auto category = utils::try_get_or_clamp_index_at(enemyCategoryArray, id.categoryId);
    return category ? utils::try_get_or_clamp_index_at(category->enemyArray, id.enemyId) : nullptr;
}

String SurvivalConfigData::get_enemy_character_data_path(SurvivalEnemyId_s id) const
{
    const auto enemy = get_enemy(id);
    // A missing enemy and a null path both give an empty string, so the result is not null.
    return enemy && !enemy->characterDataRef.path.is_null() ? enemy->characterDataRef.path : String("");
}

int32_t SurvivalConfigData::get_target_total_rank(int32_t levelId) const
{
    if (levelId == 0) return totalEnemyRankForFirstLevel;
    int32_t total = totalEnemyRankPerLevel;
    const auto& table = totalEnemyRankPerLevelIncPerLevelArray;
    const int32_t count = utils::get_count(table);
    for (int32_t level = 2; level <= levelId; ++level) {
        // Searched from the last row down, so that the latest row already started wins.
        for (int32_t i = count - 1; i >= 0; --i) {
            if (table[i] && table[i]->startLevelId <= level) {
                // With a base of 400 and rows (0, 50) and (5, 100), level 6 adds 50 for levels 2
                // to 4 and 100 for levels 5 and 6, which gives 750.
                total = wrapping_add(total, table[i]->incPerLevel);
                break;
            }
        }
    }
    return total;
}
