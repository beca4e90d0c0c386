#pragma once
// The world tour: the sample stage (sample_stage.h) made a tour of the
// world passes, as records the data-folder tool writes beside the stage's
// and the world tests and benchmarks put into the asset cache.
//
//   "Decors/WorldTour"     the stage's decor with a slope of 0.25 across
//                          the floor (x 14..17), a hole (x 20..22, depth
//                          0..3), a ceiling 2.0 high (x 24..28, depth 4..8)
//                          and a camera zone around the floor (x 0..48,
//                          depth -3..13);
//   "AnimatedSprites/Belt", "Hazards/Belt"
//                          a conveyor belt whose looping "Run" drifts
//                          grounded walkers 0.02 a frame to the left over
//                          its band across the floor (x 36..40);
//   "Levels/WorldTour"     the stage's level on that decor: its start grid
//                          moved to (10, 2.5), a gameplay arena over the
//                          right half (x 24, width 24), four AI positions,
//                          the belt's spawner and, in place of its
//                          arrival, two character
//                          spawners of goons ("west gate" at (34, 4), and
//                          "east gate", off screen on a random side, on a
//                          band of depth 3.5..4.5 that passes between the
//                          two pillars) that a timeline fires in turn until
//                          each has brought 15;
//                          the crate, press and apple stay;
//   "GameModes/WorldTour"  a GameMode+LevelTest naming the level.
// The level refers to the stage's fighters and objects, which must be in the
// same folder or cache. Builds fresh records at each call. Any thread.

#include "core/fix_vec2.h"
#include "data_folder/sample_stage.h"

#include <cstdint>
#include <vector>

namespace world_tour {

inline constexpr const char* decorPath = "Decors/WorldTour";
inline constexpr const char* levelPath = "Levels/WorldTour";
inline constexpr const char* levelTestPath = "GameModes/WorldTour";

inline constexpr const char* beltSpritePath = "AnimatedSprites/Belt";
inline constexpr const char* beltPath = "Hazards/Belt";

inline constexpr int32_t spawnedPerSpawner = 15;
inline constexpr FixVec2 slopeMin{Fix::from_int(14), Fix::from_int(0)};
inline constexpr FixVec2 slopeMax{Fix::from_int(17), Fix::from_int(8)};
inline constexpr Fix slopeValue{0x4000};  // 0.25
inline constexpr FixVec2 conveyorMin{Fix::from_int(36), Fix::from_int(0)};
inline constexpr FixVec2 conveyorMax{Fix::from_int(40), Fix::from_int(8)};
inline constexpr Fix conveyorSpeedX{-1311};  // 0.02 a frame, to the left
inline constexpr FixVec2 cameraZoneMin{Fix::from_int(0), Fix::from_int(-3)};
inline constexpr FixVec2 cameraZoneMax{Fix::from_int(48), Fix::from_int(13)};

std::vector<sample_stage::Asset> assets();

}  // namespace world_tour
