#pragma once
// The sample survival configuration: a small "SurvivalConfig" that a
// survival run can start from, with the level assets and characters it
// names, as records. The data-folder tool writes them beside the sample
// stage; the survival tests put the very same records into the asset cache.
//
//   "SurvivalConfig"            three biomes (biome 2 cannot hold a boss),
//                               each with one level asset; two enemy
//                               categories: "thug", rotating its spawns, the
//                               cast's three thugs (ranks 50, 80 only in
//                               biome 1, and 100), and "boss", the cast's
//                               boss (rank 300);
//                               six wave templates (two for boss levels);
//                               eight bonuses (two weapon-related; the
//                               elemental ones toxic, fire and electric); default
//                               timing and layers; destroyables only in
//                               biome 2; one reward, "survival_5" at level
//                               5, naming its picture at reward_sprite_path
//                               (the sample game paints it,
//                               levels_survival_reward_pictures.h);
//   "Levels/Survival0".."2"     the cast's decor, a scene group of
//                               weight 10 (start grid at (4, 3), AI positions
//                               "spawn_a" and "spawn_b" where the cast puts
//                               them,
//                               "bonus_left" (10, 4), "bonus_right" (20, 4),
//                               "portal" (24, 4) and the survival-event
//                               timeline "hazards") and an empty permanent
//                               group of weight 5;
//   "Characters/SurvivalBoss"   the sample fighter as a boss, maxLife 300
//                               (when the cast's boss is this one);
//   "Objects/SurvivalBonus", "Objects/SurvivalPortal",
//   "Objects/SurvivalBossPortal" the dispenser and the two portals, drawn
//                               as the sample switch; a dispenser is taken
//                               with the pickup button, a portal used by
//                               standing on it: taking one bonus takes the
//                               other dispensers away, a portal moves the
//                               run on;
//   the global assets' bonus sprites, "AnimatedSprites/Kex4/Bonuses/SprBonus2":
//                               one looping animation per bonus named after
//                               its icon, drawing "Sprites/Bonuses/<icon>"
//                               (`bonusIconSide` sprite pixels square,
//                               centred half its height above its point;
//                               the sample game paints them,
//                               levels_survival_bonus_icons.h);
//   "Objects/SurvivalCrate", "Objects/SurvivalChicken",
//   "Objects/SurvivalStar", "Objects/SurvivalPipe" the destroyable and the
//                               healing, star and weapon pickups;
//   "Objects/area_electric_bonus", "Objects/area_buff_fire" and their
//   "_low" variants             the bonuses' damage areas, at the paths the
//                               configuration names by default.
//
// The sample cast is the sample stage's: its decor and fighter, the enemies
// spawning at (36, 4) and (40, 6), clear of its pillars. The survival tests
// play it; the data folder's survival plays the sample game's own cast
// (levels_survival.h).
//
// Needs the record model installed and the cast's records beside it.
// Builds fresh records at each call; no shared state. Any thread.

#include "data_folder/sample_stage.h"
#include <string>
#include "schema/survival/survival_config_data.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace survival_sample {

// The bonuses' icon sprites: their path, and their side in sprite pixels.
inline std::string bonus_icon_sprite_path(const std::string& icon) { return "Sprites/Bonuses/" + icon; }
inline constexpr int32_t bonusIconSide = 96;
// A reward's picture: its path by reward id, and its side in sprite pixels.
inline std::string reward_sprite_path(const std::string& rewardId) { return "Sprites/Rewards/" + rewardId; }
inline constexpr int32_t rewardPictureSide = 200;

inline constexpr const char* configPath = "SurvivalConfig";
inline constexpr const char* bossPath = "Characters/SurvivalBoss";
inline constexpr int32_t biomeCount = 3;
inline constexpr int32_t bossMaxLife = 300;

// The run's pickups of this file's own: records without a sprite.
inline constexpr const char* chickenPath = "Objects/SurvivalChicken";
inline constexpr const char* starPath = "Objects/SurvivalStar";
inline constexpr const char* pipePath = "Objects/SurvivalPipe";

// Who fights a run, and on which decor.
struct Cast {
    std::string decorPath;
    std::array<std::string, 3> thugs;  // the "thug" category's characters, in rank order
    std::string boss;                  // bossPath: made from the sample fighter
    FixVec2 spawnA;
    FixVec2 spawnB;
    // What a run drops: the healing pickup, the star and the weapon. Those
    // named by the paths above are written here; others come with the cast.
    std::string healingPickup = chickenPath;
    std::string starPickup = starPath;
    std::string weaponPickup = pipePath;
};
Cast sample_cast();

std::shared_ptr<SurvivalConfigData> config(const Cast& cast = sample_cast());
// The configuration, the level assets, the boss and the objects, in the
// order the asset cache files them.
std::vector<sample_stage::Asset> assets(const Cast& cast = sample_cast());

}  // namespace survival_sample
