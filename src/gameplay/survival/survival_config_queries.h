#pragma once
// Look-ups into the survival configuration that the generator, the
// sequencer and the program's survival screens share: enemies by id and by
// character path, an enemy's rank, the enemy rank budget of a level, the
// rewards by cleared levels, and the id's hash. Pure reads of data; any
// thread.

#include "schema/survival/survival_config_data.h"

#include <cstdint>
#include <memory>

namespace survival {

// `enemyId` x 256 + `categoryId`.
constexpr int32_t hash_code(SurvivalEnemyId_s id) { return int32_t{id.enemyId} * 256 + id.categoryId; }
// The integer part of the enemy's character's maximum life plus rankBias; 0
// while the character is unset or not loaded.
int32_t rank(const SurvivalEnemy& enemy);
// The id of the enemy whose character has this path; (0, 0) without one.
SurvivalEnemyId_s get_enemy_id(const SurvivalConfigData& config, const String& path);
// The enemy at (category, enemy), both clamped into range; none when an
// array is missing or empty.
std::shared_ptr<SurvivalEnemy> get_enemy(const SurvivalConfigData& config, SurvivalEnemyId_s id);
// That enemy's character path; "" without one.
String get_enemy_character_data_path(const SurvivalConfigData& config, SurvivalEnemyId_s id);
// The enemy rank budget of a level: totalEnemyRankForFirstLevel for level 0,
// else totalEnemyRankPerLevel plus, for each level 2..levelId, the increase
// of the last table entry starting at or below it (levels below the table's
// first start add nothing; the generator refuses them).
int32_t get_target_total_rank(const SurvivalConfigData& config, int32_t levelId);
// The levelToClearCount of the first reward, in array order, with a
// non-empty text and more levels to clear than `count`; -1 without one.
int32_t get_next_reward_at(const SurvivalConfigData& config, int32_t count);

}  // namespace survival
