#pragma once
// What the steps of one level's generation share: the campaign, its
// generator, the configuration, the level under construction with its biome
// and level asset, and the configuration error raised when a step cannot go
// on. Internal to the generator's files.

#include "core/exceptions.h"
#include "core/random_choice.h"
#include "core/random_generator.h"
#include "core/utils_collections.h"
#include "schema/level_data.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"

#include <memory>
#include <string>

namespace survival {

struct GenerationContext {
    SurvivalCampaign& campaign;
    RandomGenerator& random;
    const SurvivalConfigData& config;
    SurvivalLevel& level;
    std::shared_ptr<SurvivalBiome> biome;
    std::shared_ptr<SurvivalBiomeLevel> biomeLevel;
    std::shared_ptr<LevelData> levelData;  // none when the level asset is not loaded

    [[noreturn]] void fail(const std::string& what) const
    {
        throw InvalidOperationException("Survival configuration: " + what + " for level " +
                                        std::to_string(level.levelId));
    }
};

// How one generated wave keys its enemy choices: spawn events with the same
// category name (compared exactly) and group share one enemy.
struct EnemyInWaveId_s {
    String categoryName;
    int32_t groupId = 0;
    bool operator==(const EnemyInWaveId_s& other) const
    {
        return categoryName.is_null() == other.categoryName.is_null() &&
               categoryName.view_or_empty() == other.categoryName.view_or_empty() && groupId == other.groupId;
    }
};

// A weighted draw over records by their `probability`: none, drawing
// nothing, when the weights do not add up to a positive total; else one
// Next(0, total). A missing record weighs nothing.
template <class Record>
std::shared_ptr<Record> draw_weighted(const Array<std::shared_ptr<Record>>& records, RandomGenerator& random)
{
    utils::im_get_random_begin();
    for (int32_t i = 0; i < utils::get_count(records); ++i)
        utils::im_get_random_add(i, records[i] ? records[i]->probability : 0);
    const int32_t chosen = utils::im_get_random_end(random);
    return chosen < 0 ? nullptr : records[chosen];
}

// Steps of generate_next_level, in the order they run.
void choose_biome(GenerationContext& context);
void choose_background(GenerationContext& context);
void generate_waves(GenerationContext& context);
void add_destroyables_and_items(GenerationContext& context);
void add_bonus_wave(GenerationContext& context);

}  // namespace survival
