#pragma once
// The sample stage's level objects (sample_stage.h): a crate that breaks
// under a press and drops an apple.
//
//   "AnimatedSprites/Crate"   the crate: "Idle" (its hurt box), "Damaged1"
//                             to "Damaged3" and "Destroyed";
//   "AnimatedSprites/Press"   the press: "Idle" and "Slam", whose frames 8
//                             to 12 hold its hit box;
//   "AnimatedSprites/Apple"   the apple: "OnGround";
//   "Destroyables/Crate"      three hits break it, one life each;
//   "Hazards/Press"           slams on its spawner's cycle and hits for 1.0;
//   "Pickups/Apple"           food: 10 life, 100 score.
// The level holds the crate's spawner (dropping the apple, active off
// screen) and the press's spawner (period 120, phase 60) at the same point:
// the third slam, about frame 310, breaks the crate.
//
// Builds fresh records at each call; no shared state. Any thread.

#include "data_folder/sample_stage.h"
#include "schema/level_object.h"

#include <memory>
#include <vector>

namespace sample_stage {

inline constexpr const char* crateSpritePath = "AnimatedSprites/Crate";
inline constexpr const char* pressSpritePath = "AnimatedSprites/Press";
inline constexpr const char* appleSpritePath = "AnimatedSprites/Apple";
inline constexpr const char* cratePath = "Destroyables/Crate";
inline constexpr const char* pressPath = "Hazards/Press";
inline constexpr const char* applePath = "Pickups/Apple";
// Where the crate and the press stand, in level space.
inline constexpr int32_t crateX = 9;
inline constexpr int32_t crateY = 6;

// The records of the objects, the ones others refer to first.
std::vector<Asset> object_assets();
// The spawners the level's scene holds.
std::vector<std::shared_ptr<LevelObject>> object_spawners();

}  // namespace sample_stage
