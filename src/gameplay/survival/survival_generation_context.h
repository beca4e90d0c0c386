#pragma once
// What the steps of one level's generation share: the campaign, its
// generator, the configuration, the level under construction with its biome
// and level asset, and the configuration error raised when a step cannot go
// on. Internal to the generator's files.

#include "core/exceptions.h"
#include "core/random_generator.h"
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

// Steps of generate_next_level, in the order they run.
void choose_biome(GenerationContext& context);
void choose_background(GenerationContext& context);
void generate_waves(GenerationContext& context);
void add_destroyables_and_items(GenerationContext& context);
void add_bonus_wave(GenerationContext& context);

}  // namespace survival
