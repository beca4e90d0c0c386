#pragma once
// The decor stage: a level whose decor uses every kind the decor knows, as
// records. The data-folder tool writes them into the data folder it makes,
// and the decor's tests put the very same records into the asset cache.
//
//   "Decors/DecorStage"                 the decor (below);
//   "Levels/DecorStage"                 the level: that decor, one player
//                                       start grid at (4, 3);
//   "Sprites/DecorStage/Tile"           one world-unit square of the
//                                       "blank" texture, drawn by every
//                                       decor sprite;
//   "AnimatedSprites/DecorStage/Prop"   props and flags: "Idle", "Start",
//                                       "Roll" (rolling 0.05 a frame),
//                                       "Active", "Flag1", "Flag2" and
//                                       "QuakeShake", each frame drawing the
//                                       tile, the flags' first frames
//                                       carrying a level command;
//   "Feedbacks/DecorStage/Flash"        the lamps' blink feedback: a gameplay
//                                       quake and a sprite effect whose
//                                       emission starts at a random phase.
//
// The decor: three parallax planes (z -3, -1 and +1) of sprites with every
// procedural animation (Scroll, Blink with the flash feedback, BlinkSmooth,
// BlinkSmoothColor, Rotate, BackAndForth, Quake); groups carrying every
// modifier (Visibilty, Survival, Displacement, Elevator with its shaft and
// cabin, ScrollerSpeed, MusicSyncEvent, SelfVisibilty, BlinkSmoothColor);
// two scrollers; an emitter on the gameplay plane; two lights; flags that
// cycle their animations and restart on music cue 3; four interactive cans
// beside the start grid that fall into holes; zones: the walkable floor
// (x 0..48, level y 0..8), a hole (x 8..11, y 1..5), a ceiling, a
// no-shadow and a camera zone.
//
// Needs the record model installed (program::install_serializer_delegates).
// Builds fresh records at each call; no shared state. Any thread.

#include "persistence/type.h"

#include <string>
#include <vector>

namespace decor_stage {

inline constexpr const char* decorPath = "Decors/DecorStage";
inline constexpr const char* levelPath = "Levels/DecorStage";
inline constexpr const char* tilePath = "Sprites/DecorStage/Tile";
inline constexpr const char* propPath = "AnimatedSprites/DecorStage/Prop";
inline constexpr const char* flashPath = "Feedbacks/DecorStage/Flash";
// The decor's sound bank, which loads with the decor.
inline constexpr const char* audioBankName = "DecorStage.bnk";
// The texture every tile draws; the folder's texture containers hold it.
inline constexpr const char* texturePath = "blank";

// One record of the stage as the asset cache files it: under its path and
// its asset kind.
struct Asset {
    std::string path;
    const Type* kind = nullptr;
    Object record;
};

// Every record of the stage, the ones others refer to first.
std::vector<Asset> assets();

}  // namespace decor_stage
