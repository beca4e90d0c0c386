#pragma once
// The sample survival configuration: a small "SurvivalConfig" that a
// survival run can start from, with the level assets and characters it
// names, as records. The data-folder tool writes them beside the sample
// stage; the survival tests put the very same records into the asset cache.
//
//   "SurvivalConfig"            three biomes (biome 2 cannot hold a boss),
//                               each with one level asset; two enemy
//                               categories: "thug", rotating its spawns, the
//                               sample fighter three times (ranks 50, 80
//                               only in biome 1, and 100), and "boss", the
//                               boss (rank 300);
//                               six wave templates (two for boss levels);
//                               six bonuses (two weapon-related); default
//                               timing and layers; destroyables only in
//                               biome 2;
//   "Levels/Survival0".."2"     the sample stage's decor, a scene group of
//                               weight 10 (start grid at (4, 3), AI positions
//                               "spawn_a" (36, 2), "spawn_b" (40, 6),
//                               "bonus_left" (10, 4), "bonus_right" (20, 4),
//                               "portal" (24, 4) and the survival-event
//                               timeline "hazards") and an empty permanent
//                               group of weight 5;
//   "Characters/SurvivalBoss"   the sample fighter as a boss, maxLife 300;
//   "Objects/SurvivalBonus", "Objects/SurvivalPortal",
//   "Objects/SurvivalBossPortal" the dispenser and the two portals;
//   "Objects/SurvivalCrate", "Objects/SurvivalChicken",
//   "Objects/SurvivalStar", "Objects/SurvivalPipe" the destroyable and the
//                               healing, star and weapon pickups;
//   "Objects/area_electric_bonus", "Objects/area_buff_fire" and their
//   "_low" variants             the bonuses' damage areas, at the paths the
//                               configuration names by default.
//
// Needs the record model installed and the sample stage's records beside it.
// Builds fresh records at each call; no shared state. Any thread.

#include "data_folder/sample_stage.h"
#include "schema/survival/survival_config_data.h"

#include <memory>
#include <vector>

namespace survival_sample {

inline constexpr const char* configPath = "SurvivalConfig";
inline constexpr const char* bossPath = "Characters/SurvivalBoss";
inline constexpr int32_t biomeCount = 3;
inline constexpr int32_t bossMaxLife = 300;

std::shared_ptr<SurvivalConfigData> config();
// The configuration, the level assets, the boss and the objects, in the
// order the asset cache files them.
std::vector<sample_stage::Asset> assets();

}  // namespace survival_sample
