#pragma once
// The level objects of the sample game's stages, with their animated
// sprites on the painted props (textures_props.h):
//   "Destroyables/StreetCrate"  a crate: three hits break it ("Idle",
//                               "Damaged1".."Damaged3", "Destroyed");
//   "Pickups/Chicken"           big food: 40 life, 300 score (what a crate drops);
//   "Pickups/StreetApple"       small food: 10 life, 100 score;
//   "Pickups/Bat"               the weapon: a bat that hits for 14, breaks
//                               after its life, can be thrown;
//   "Hazards/BurningDrum"       a drum that bursts into flame ("Burst", hit
//                               box on frames 6 to 20) on its spawner's cycle;
//   "AnimatedSprites/Props/..." their sprites;
//   "Feedbacks/FxDestroyableDestroyed", "Feedbacks/FxWeaponBreak",
//   "Feedbacks/FxWeaponBounce"  the effects those objects play by default
//                               (sound events only).
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/level_object.h"

namespace levels {

inline constexpr const char* cratePath = "Destroyables/StreetCrate";
inline constexpr const char* chickenPath = "Pickups/Chicken";
inline constexpr const char* applePath = "Pickups/StreetApple";
inline constexpr const char* batPath = "Pickups/Bat";
inline constexpr const char* drumPath = "Hazards/BurningDrum";

std::vector<sample_stage::Asset> object_assets();

// A crate at (x, y) of the level that drops `pickup` when it breaks.
std::shared_ptr<LevelObject> crate_spawner(const char* name, int32_t x, int32_t y, const char* pickup);
// A pickup lying at (x, y) from the scene's start.
std::shared_ptr<LevelObject> pickup_spawner(const char* name, int32_t x, int32_t y, const char* pickup);
// A burning drum at (x, y) bursting every `period` frames, from frame `phase` of it.
std::shared_ptr<LevelObject> drum_spawner(const char* name, int32_t x, int32_t y, int32_t period, int32_t phase);

}  // namespace levels
