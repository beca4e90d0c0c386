#pragma once
// The enumerations of the run-time character, declared here because level
// data stores one of them (a character spawner's spawnRendering) and the
// schema cannot name the character itself. Each is stored under its nested
// name ("Character+SpawnRenderingEnum") and the character takes it as its
// own nested type (gameplay/characters/character.h).

#include "core/record.h"

#include <cstdint>

// The depth plane an object stands on; every physical object has one.
enum class CharacterPlane : int32_t { Front = 0, Middle = 1, Back = 2, Back2 = 3, Back3 = 4 };
KEX_ENUM_NAMED(CharacterPlane, "Character::Plane", Front, Middle, Back, Back2, Back3)

enum class CharacterParryStateEnum : int32_t { None = 0, Parry = 1, HasParried = 2 };
KEX_ENUM_NAMED(CharacterParryStateEnum, "Character::ParryStateEnum", None, Parry, HasParried)

// Whether a character spawns drawn behind the level's background.
enum class CharacterSpawnRenderingEnum : int32_t { none = 0, behindBackground = 1 };
KEX_ENUM_NAMED(CharacterSpawnRenderingEnum, "Character::SpawnRenderingEnum", none, behindBackground)

enum class CharacterUndergroundModeEnum : int32_t { none = 0, spawning = 1, falling = 2, scriptedFalling = 3 };
KEX_ENUM_NAMED(CharacterUndergroundModeEnum, "Character::UndergroundModeEnum", none, spawning, falling, scriptedFalling)
