#pragma once
// The survival level generator: grows a campaign level by level from its own
// generator and the survival configuration of the root content, so one seed
// always gives the same levels, waves, enemies, destroyables, pickups and
// bonus offers. The draw order is part of the contract (a replay or a peer
// regenerates the same levels from the seed alone).
//
// Errors: a configuration that cannot produce the level (no wave template
// of the kind needed, no eligible enemy in a category, no boss-capable biome
// besides biome 0, an empty or zero-weight table that must be drawn from, a
// start-level table beginning above the first level that reads it,
// levelsByLayer or maxWavesPerLevel below 1, a negative timing variance)
// raises InvalidOperationException "Survival configuration: <what> for level
// <n>"; a level index beyond maxSurvivalLevelId raises
// ArgumentOutOfRangeException. Generation then stops where it was: the
// campaign is not to be grown further.
//
// Cost: a level allocates its records; generating levels 0 to 99 of a small
// configuration takes well under a millisecond each (bench/survival_bench.cpp).
// Thread: the thread that owns the campaign (each thread keeps its own).

#include "schema/level_data.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"

#include <cstdint>
#include <memory>

namespace survival {

// The last level index a run may reach. A replicated game mode names the
// level, and reaching level n generates every level before it, so the bound
// keeps a hostile or corrupt index from stalling the step (levels 0 to 2000
// of the sample configuration generate in well under 10 ms: 3 us a level,
// bench/survival_bench.cpp).
inline constexpr int32_t maxSurvivalLevelId = 2000;

// A campaign of that seed, its generator initialised with it.
std::shared_ptr<SurvivalCampaign> new_campaign(int32_t seed);
// Generates levels in order until `index` exists, then returns it; levels are
// never regenerated.
std::shared_ptr<SurvivalLevel> get_level(SurvivalCampaign& campaign, int32_t index);
// Generates the next level and appends it.
void generate_next_level(SurvivalCampaign& campaign);
// The dynamic events of a wave: none for a negative event, else 32 entries
// of that event, the first waiting startTime + Next(0, startTimeVar + 1),
// each other intervalTime + Next(0, intervalTimeVar + 1).
List<SurvivalDynamicEvent_s> generate_dynamic_event_list(const LevelData& levelData, int32_t eventId,
                                                         RandomGenerator& generator, int32_t levelId);
// The timeline name of a wave's first dynamic event; "" without one.
String get_dynamic_events_name(const SurvivalWaveInstance& wave, const LevelData& levelData);

}  // namespace survival
