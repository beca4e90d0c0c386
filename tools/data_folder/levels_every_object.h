#pragma once
// A level holding every kind of level object, on the sample stage's decor
// (sample_stage.h), for the runs that check the objects play and stay
// deterministic on the shipped data:
//
//   "Levels/EveryObject"            the level: a player start grid at (4, 3);
//                                   lying pickups (the apple, a grenade, a
//                                   bat to throw); the crate with its apple
//                                   and a barrel, each under a press on its
//                                   cycle; a conveyor belt; the wrecking ball;
//                                   a damage wall; the lever, plate, target and
//                                   dispenser (sample_robots.h); a goon
//                                   holding a bat; and a timeline that spawns a
//                                   fire area, the walker robot and the goon
//                                   in its first 30 frames and at frame 90 has
//                                   whoever holds a weapon throw it;
//   "GameModes/EveryObject"         a GameMode+LevelTest naming the level;
//   "AnimatedSprites/EveryObject/*" the sprites of the objects below;
//   "Projectiles/EveryObject/Shot"  a projectile that flies 120 frames;
//   "DamageAreas/EveryObject/Fire"  burning ground that hits once;
//   "DamageWalls/EveryObject/Wall"  a slanted wall of flames;
//   "Destroyables/EveryObject/Barrel" a barrel that blows 60 frames after
//                                   its first hit, into the fire and a shot;
//                                   a hit on it plays the weapons' bounce
//                                   feedback, its blowing sounds
//                                   barrelBlowsSound;
//   "Hazards/EveryObject/Belt"      a conveyor that moves what stands on it;
//   "Pickups/EveryObject/Grenade"   a grenade that blows into a shot;
//   "Robots/EveryObject/Walker"     a body and a foot joined by one chain,
//                                   with an "Idle" animation that steps.
//
// Builds fresh records at each call; no shared state. Any thread.

#include "data_folder/sample_stage.h"

#include <vector>

namespace levels_every_object {

inline constexpr const char* levelPath = "Levels/EveryObject";
inline constexpr const char* gameModePath = "GameModes/EveryObject";
inline constexpr const char* barrelBlowsSound = "Play_fx_objects_barrel_blows";

// The records, the ones others refer to first.
std::vector<sample_stage::Asset> assets();

}  // namespace levels_every_object
