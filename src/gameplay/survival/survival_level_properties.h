#pragma once
// The derived properties of generated survival levels and waves, read
// against the survival configuration of the root content. A configuration
// without layers (levelsByLayer below 1) puts every level outside them
// (LayerId -1), where generation would have refused it. Pure reads; the
// thread that owns the campaign.

#include "persistence/asset_ref.h"
#include "schema/level_data.h"
#include "schema/survival/survival_campaign.h"

#include <cstdint>

namespace survival {

// The summed rank of the enemies its spawn events name.
int32_t total_rank(const SurvivalWaveInstance& wave);
int32_t total_rank(const SurvivalLevel& level);
// The biome level's level reference; unset when the configuration lacks it.
AssetRef_s<LevelData> level_ref(const SurvivalLevel& level);
// The Name of the level asset's active root group; "" without one.
String hazard_group_name(const SurvivalLevel& level);
// -1 before the first layer, else which layer the level is in.
int32_t layer_id(const SurvivalLevel& level);
// Its index inside its layer (before the layers: levelId).
int32_t level_in_layer(const SurvivalLevel& level);
inline bool is_first_level_in_layer(const SurvivalLevel& level)
{
    return layer_id(level) != -1 && level_in_layer(level) == 0;
}

}  // namespace survival
