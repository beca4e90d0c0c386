#pragma once
// The sample stage: the smallest level a game can be played on, as records.
// The data-folder tool writes them into the data folder it makes, and the
// simulation tests, benchmarks and cross-build checks put the very same
// records into the asset cache, so whatever runs on the shipped folder runs
// on the fixture too.
//
//   "Decors/SampleStage"        a decor: one walkable zone (x 0..48, level y
//                               0..8) and two collision zones (pillars at x
//                               12 and 30) inside it;
//   "Levels/SampleStage"        the level: that decor, one scene group
//                               holding one player start grid at (4, 3), a
//                               players' trigger over the start area (x 0..10),
//                               a fighter spawner at (40, 4) and a timeline
//                               that waits for the trigger, then spawns the
//                               fighter (about frame 11); and a permanent
//                               group "regroup" whose timeline, once that
//                               fighter is down, walks the players back to
//                               the start grid, then spawns a goon from its
//                               spawner at (40, 4), whose spawn action gives
//                               it 60 frames of super armour;
//   "AnimatedSprites/Fighter"   the fighter's sprite: "Stand" (idle, with its
//                               hurt box), "Walk", the jump's "JumpStart",
//                               "Jump" and "Land", one animation per move with
//                               its hit box in front of the body, and the
//                               reactions "StandHitHigh", "AirHit",
//                               "SmallBounce", "HitGround", "StandUp", "Guard"
//                               and "GuardHit",
//                               each frames drawing "Sprites/Fighter";
//   "Sprites/Fighter"           one quad of the "blank" texture;
//   "Characters/Fighter"        the fighter (that sprite, maxLife 120) and its
//                               moves: the chain "Punch1" (X) -> "Punch2" ->
//                               "Punch3" through X links open from frame 3 to
//                               9, the air kick "JumpKick" (X in the air), the
//                               "Special" (Y, life cost 20; replaced by
//                               "SpecialUppercut" for a player who chose the
//                               alternative neutral special; "Punch3" links
//                               into it on Y at half life) and the star move
//                               "Fury" (half the fury gauge); each deals one
//                               hit: 12, 10 and a launching 20 along the
//                               chain, 10 in the air, a slamming 25 that
//                               bounces twice, and a launching 40;
//   "AI/Goon"                   the goon's behaviour tree: a looping random
//                               selector of {attack token: walk in, attack},
//                               {keep a distance, wait} and a small move;
//   "Characters/Goon"           an enemy on the fighter's sprite with the
//                               moves "Punch" (weight 2, cooldown 30) and
//                               "Kick" (weight 1, never first), each with a
//                               detection box and a hit, run by that tree,
//                               and one definition event: down to half its
//                               life, it enters AI phase `goonEnragedPhase`;
//                               the level's regroup timeline spawns one;
//   "GameplayConfig"            the gameplay tuning: free depth movement and
//                               co-op rows at 1.0, the rest at its defaults;
//   "GameModes/SampleStage"     a GameMode+LevelTest naming the level;
//   and the level's crate, press and apple (sample_stage_objects.h).
// The root configuration's four playable characters all play the fighter
// (`playable_characters`), side by side in one row of the selection grid;
// its one story stage plays the level (`story_tier`).
//
// Needs the record model installed (program::install_serializer_delegates).
// Builds fresh records at each call; no shared state. Any thread.

#include "persistence/type.h"
#include "persistence/type_of.h"
#include "schema/meta_game_config_data.h"
#include "schema/sprite_data.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sample_stage {

inline constexpr const char* decorPath = "Decors/SampleStage";
inline constexpr const char* levelPath = "Levels/SampleStage";
inline constexpr const char* fighterSpritePath = "AnimatedSprites/Fighter";
inline constexpr const char* fighterBodyPath = "Sprites/Fighter";
inline constexpr const char* fighterPath = "Characters/Fighter";
inline constexpr const char* goonTreePath = "AI/Goon";
inline constexpr const char* goonPath = "Characters/Goon";
inline constexpr const char* gameplayConfigPath = "GameplayConfig";
inline constexpr const char* levelTestPath = "GameModes/SampleStage";
// The texture the fighter's quad draws; the folder's texture containers hold it.
inline constexpr const char* texturePath = "blank";

inline constexpr int32_t playableCount = 4;
inline constexpr int32_t fighterMaxLife = 120;
inline constexpr int32_t goonPunchDamage = 8;
// The AI phase a goon enters once down to half its life.
inline constexpr int32_t goonEnragedPhase = 1;

// One record of the stage as the asset cache files it: under its path and
// its asset kind (a level test is filed as a GameMode, whatever its kind).
struct Asset {
    std::string path;
    const Type* kind = nullptr;
    Object record;
};

// One record as the asset cache files it: under `path` and asset kind `Kind`.
template <class Kind, class T>
Asset asset(const std::string& path, std::shared_ptr<T> record)
{
    return {path, type_of<Kind>(), box(std::shared_ptr<Kind>(std::move(record)))};
}

// An animation of `frames` frames, each drawing the fighter's body at `scale`;
// the stage's objects draw with it too.
std::shared_ptr<AnimatedSpriteData::Animation> body_animation(const char* name, int32_t frames, Vec2 scale);

// Every record of the stage, the ones others refer to first.
std::vector<Asset> assets();
// The four playable characters of the root configuration.
Array<std::shared_ptr<MetaGameConfigData::PlayableCharacter>> playable_characters();
// The story's tier (tier 0): one stage of the level.
std::shared_ptr<MetaGameConfigData::ChallengeTier> story_tier();
// The story's one difficulty, "DIFFICULTY_NORMAL", at the default settings.
std::shared_ptr<MetaGameConfigData::CampaignDifficultyMode> story_difficulty();

}  // namespace sample_stage
