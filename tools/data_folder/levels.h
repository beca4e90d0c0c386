#pragma once
// The sample game's two story stages, on the street decor (levels_decor.h)
// with the street's objects (levels_objects.h):
//   "Levels/Street"  stage 1 (x 0..64): three scenes. Each waits for the
//                    players to reach a trigger, locks the camera on the
//                    fight, brings its wave in from its spawners, waits
//                    until no enemy stands and releases the camera:
//                    two punks; a punk, a knifer and a lookout beside a
//                    burning drum; a bruiser with two punks. A crate that
//                    drops a chicken and a bat lie near the start; the
//                    objective "OBJECTIVE_CLEAR_STREET" shows until the
//                    first blow lands. The level, and so the stage, ends
//                    once the last fight is won (a last scene that asks
//                    for the transition to the next level).
//   "Levels/Docks"   stage 2 (x 0..72, a dusk sky): knifers and a lookout;
//                    two bruisers past two drums; then the boss, the
//                    foreman, with a punk, in a locked arena in boss
//                    mode; the objective is "OBJECTIVE_BEAT_BOSS"; it
//                    ends as stage 1 does.
// The story's tier plays them in that order (`story_tier`).
//
// Needs the record model installed. Builds fresh records at each call. Any thread.

#include "data_folder/textures_sheets.h"
#include "schema/level_data.h"
#include "schema/level_object.h"
#include "schema/meta_game_config_data.h"
#include "schema/training_move_enum.h"

namespace levels {

inline constexpr const char* stage1Path = "Levels/Street";
inline constexpr const char* stage2Path = "Levels/Docks";
inline constexpr const char* stage1DecorPath = "Decors/Street";
inline constexpr const char* stage2DecorPath = "Decors/Docks";
// Where the street's fights start (their triggers), left to right: its
// decor has a camera zone for each.
inline const std::vector<int32_t> streetFights{18, 36, 50};

// The stages, their decors and objects, and the props' and backgrounds' textures.
textures::Art art();
// The story's tier (tier 0): stage 1, then stage 2.
std::shared_ptr<MetaGameConfigData::ChallengeTier> story_tier();

// Level-building pieces the training arena and the challenges share.
// An enemy of `enemy`'s definition at (x, y), brought in by its scene.
std::shared_ptr<LevelObject> enemy_spawner(const char* enemy, int32_t x, int32_t y);
// A fight: reaching `triggerX` (one of the street decor's fights) locks the
// camera in the fight's zone and brings every enemy of the scene in, then
// runs `onLock`; once none stands the camera is released.
std::shared_ptr<LevelObject::Group> fight(const char* name, int32_t triggerX, std::vector<std::shared_ptr<LevelObject>> enemies,
                                          std::vector<std::shared_ptr<LevelObject>> props = {},
                                          std::shared_ptr<FunctionData> onLock = nullptr);
// A level on `decorPath` playing `groups` (its scenes in order, and permanent groups).
std::shared_ptr<LevelData> level(const char* decorPath, Array<std::shared_ptr<LevelObject::Group>> groups);
// A stage of one level.
std::shared_ptr<MetaGameConfigData::Stage> stage(const char* levelPath);
std::shared_ptr<LevelObject::Group> group(const char* name, std::vector<std::shared_ptr<LevelObject>> children,
                                          LevelObject::Group::GroupTypeEnum type = LevelObject::Group::GroupTypeEnum::scene);
std::shared_ptr<LevelObject> start_grid(int32_t x, int32_t y);
std::shared_ptr<LevelObject::Timeline> timeline(const char* name, std::vector<std::shared_ptr<FunctionData>> steps);
// An objective shown until player 0 lands a blow of `move`.
std::shared_ptr<FunctionData> objective(const char* textId, TrainingMoveEnum move);

}  // namespace levels
