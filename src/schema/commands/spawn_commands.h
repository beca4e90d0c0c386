#pragma once
// The spawn kinds: commands that bring characters, pickups, destroyables,
// hazards, damage areas, robots, particles and timelines into the level,
// take them out again, or set the players' start positions. Stored form:
// the kind part under the kind's number (the tag of each declaration).

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/function_data.h"
#include "schema/level_object.h"
#include "schema/level_object_ref.h"
#include "schema/damage_area_data.h"
#include "schema/pickup_data.h"
#include "schema/robot_data.h"
#include "schema/sprite_data.h"

#include <cstdint>

class FunctionData::spawn_character final : public FunctionData {
public:
    // Which of the named spawners spawn.
    enum class ChoiceModeEnum : int32_t {
        all = 0,
        random = 1,               // one, drawn from the game state's generator
        farthestFromPlayers = 2,
    };

    LevelObjectRef_s<LevelObject::CharacterSpawner> spawnerRef;
    ChoiceModeEnum mode = ChoiceModeEnum::all;
    AssetRef_s<CharacterData> characterOverride;  // used unless its path is blank
    AssetRef_s<PickupData> weaponOverride;        // likewise
    // Each spawned character starts with the configured static invincibility.
    bool glitchEffect = false;
};
KEX_ENUM(FunctionData::spawn_character::ChoiceModeEnum, all, random, farthestFromPlayers)
KEX_SUBCLASS(FunctionData::spawn_character, FunctionData, 4,
    KEX_FIELD(1, spawnerRef).label("spawner"),
    KEX_FIELD(2, mode).label("choice mode"),
    KEX_FIELD(3, characterOverride),
    KEX_FIELD(4, weaponOverride),
    KEX_FIELD(5, glitchEffect))

class FunctionData::spawn_reinforcements final : public FunctionData {
public:
    // One flag per spawn location (game+SpawnLocationEnum, 19 below count).
    static constexpr int32_t spawnLocationCount = 19;

    AssetRef_s<CharacterData> characterDataRef;
    AssetRef_s<PickupData> weaponRef;
    AssetRef_s<BtNodeData> btStartRootRef;  // the behaviour tree the character starts with
    FixVec3 spawnSpeed;
    // Kept at the length read: its user bounds every location index.
    Array<bool> spawners = Array<bool>(spawnLocationCount);
    int32_t startStance = 0;
    int32_t overrideMaxLife = -1;
    bool canBeMultiplied = true;
    bool checkMaxEnemiesForReinforcements = true;
};
KEX_SUBCLASS(FunctionData::spawn_reinforcements, FunctionData, 44,
    KEX_FIELD(1, characterDataRef).label("character"),
    KEX_FIELD(2, weaponRef).label("weapon"),
    KEX_FIELD(3, btStartRootRef).label("starting ai"),
    KEX_FIELD(4, spawnSpeed),
    KEX_FIELD(15, spawners),
    KEX_FIELD(16, startStance),
    KEX_FIELD(17, overrideMaxLife),
    KEX_FIELD(18, canBeMultiplied),
    KEX_FIELD(19, checkMaxEnemiesForReinforcements))

class FunctionData::spawn_training_character final : public FunctionData {
public:
    bool affectPlayers = false;
    bool affectEverythingElse = false;
};
KEX_SUBCLASS(FunctionData::spawn_training_character, FunctionData, 103,
    KEX_FIELD(1, affectPlayers),
    KEX_FIELD(2, affectEverythingElse))

class FunctionData::kill_all_enemies final : public FunctionData {
public:
    bool destroyImmediatly = false;
    Array<AssetRef_s<CharacterData>> characterArray;  // the kinds of character concerned
    bool onlyLeftOfCamera = false;
};
KEX_SUBCLASS(FunctionData::kill_all_enemies, FunctionData, 49,
    KEX_FIELD(1, destroyImmediatly),
    KEX_FIELD(2, characterArray),
    KEX_FIELD(3, onlyLeftOfCamera))

// Takes each player's start position from the start grid.
class FunctionData::on_hole_spawned final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::PlayerStartGrid> positionsRef;
};
KEX_SUBCLASS(FunctionData::on_hole_spawned, FunctionData, 81,
    KEX_FIELD(1, positionsRef))

class FunctionData::spawn_pickup final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::PickupSpawner> spawnerRef;
    Fix height = 5;
    FixVec3 speed;
};
KEX_SUBCLASS(FunctionData::spawn_pickup, FunctionData, 73,
    KEX_FIELD(1, spawnerRef).label("spawners"),
    KEX_FIELD(2, height),
    KEX_FIELD(3, speed))

class FunctionData::spawn_destroyable final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::PhysicalObjectSpawner> spawnerRef;
    Fix height = 5;
    FixVec3 speed;
    bool skipExisting = false;  // while one spawned by the same spawner exists
    AssetRef_s<DestroyableObjectData> destroyableData;
    FixVec3 offset;
    bool setWillBlow = false;
};
KEX_SUBCLASS(FunctionData::spawn_destroyable, FunctionData, 74,
    KEX_FIELD(1, spawnerRef).label("spawners"),
    KEX_FIELD(2, height),
    KEX_FIELD(3, speed),
    KEX_FIELD(4, skipExisting),
    KEX_FIELD(5, destroyableData),
    KEX_FIELD(6, offset),
    KEX_FIELD(7, setWillBlow))

class FunctionData::despawn_destroyable final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::PhysicalObjectSpawner> destroyableRef;
};
KEX_SUBCLASS(FunctionData::despawn_destroyable, FunctionData, 116,
    KEX_FIELD(1, destroyableRef))

class FunctionData::spawn_hazard final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::HazardSpawner> spawnerRef;
};
KEX_SUBCLASS(FunctionData::spawn_hazard, FunctionData, 47,
    KEX_FIELD(1, spawnerRef).label("spawner"))

class FunctionData::spawn_damage final : public FunctionData {
public:
    AssetRef_s<DamageAreaData> dataRef;
    FixVec2 position;
};
KEX_SUBCLASS(FunctionData::spawn_damage, FunctionData, 62,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, position))

class FunctionData::spawn_robot final : public FunctionData {
public:
    AssetRef_s<RobotData> dataRef;
    FixVec2 position;  // (x, y) is placed at (x, 0, -y)
    bool skipSpawnAnim = false;
};
KEX_SUBCLASS(FunctionData::spawn_robot, FunctionData, 63,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, position),
    KEX_FIELD(3, skipSpawnAnim))

class FunctionData::spawn_particle final : public FunctionData {
public:
    AssetRef_s<AnimatedSpriteData> animatedSprite;
    Vec3 offset;    // from the context's sprite, x mirrored with it
    Vec3 velocity;  // x mirrored like offset
    int32_t duration = 0;  // frames; -1 plays forever
};
KEX_SUBCLASS(FunctionData::spawn_particle, FunctionData, 34,
    KEX_FIELD(1, animatedSprite),
    KEX_FIELD(2, offset),
    KEX_FIELD(3, velocity),
    KEX_FIELD(4, duration))

class FunctionData::spawn_timeline final : public FunctionData {
public:
    AssetRef_s<LevelObject> timelineRef;  // a level object stored as an asset of its own
};
KEX_SUBCLASS(FunctionData::spawn_timeline, FunctionData, 41,
    KEX_FIELD(1, timelineRef))

class FunctionData::reset_destroyables final : public FunctionData {};
KEX_SUBCLASS(FunctionData::reset_destroyables, FunctionData, 94)

class FunctionData::finish_spawned_timeline final : public FunctionData {};
KEX_SUBCLASS(FunctionData::finish_spawned_timeline, FunctionData, 42)

class FunctionData::remove_weapons final : public FunctionData {};
KEX_SUBCLASS(FunctionData::remove_weapons, FunctionData, 109)
