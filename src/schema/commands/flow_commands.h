#pragma once
// The flow kinds, which combine other commands (multiple, and, or, not,
// select_character), and the condition and query kinds, which test the
// level and answer positive or negative. Stored form: the kind part under
// the kind's number (the tag of each declaration); nested commands are
// whole command records, null ones never written.

#include "core/array.h"
#include "core/fix.h"
#include "core/utils_checks.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/decor/decor_condition.h"
#include "schema/function_data.h"
#include "schema/game_mode_enum.h"
#include "schema/level_object.h"
#include "schema/level_object_ref.h"
#include "schema/pickup_data.h"

#include <cstdint>
#include <memory>

// `and`, `or` and `not` are operator words of C++: those three kinds are the
// classes and_, or_ and not_, declared under their stored names.
#define KEX_COMMAND_KIND_NAMED(T, storedName, tag, ...) \
    KEX_RECORD_DECLARATION(Class, (T), storedName, FunctionData, (), tag, true __VA_OPT__(, ) __VA_ARGS__)

// Runs every command in order.
class FunctionData::multiple final : public FunctionData {
public:
    Array<std::shared_ptr<FunctionData>> functionArray;
};
KEX_SUBCLASS(FunctionData::multiple, FunctionData, 3,
    KEX_FIELD(1, functionArray))

class FunctionData::and_ final : public FunctionData {
public:
    Array<std::shared_ptr<FunctionData>> functionArray;
};
KEX_COMMAND_KIND_NAMED(FunctionData::and_, "FunctionData::and", 12,
    KEX_FIELD(1, functionArray).label("functions"))

class FunctionData::or_ final : public FunctionData {
public:
    Array<std::shared_ptr<FunctionData>> functionArray;
};
KEX_COMMAND_KIND_NAMED(FunctionData::or_, "FunctionData::or", 13,
    KEX_FIELD(1, functionArray).label("functions"))

class FunctionData::not_ final : public FunctionData {
public:
    std::shared_ptr<FunctionData> function;  // the command whose result is inverted
};
KEX_COMMAND_KIND_NAMED(FunctionData::not_, "FunctionData::not", 17,
    KEX_FIELD(1, function).label("function"))

// Runs child once for each character it selects, as the acting character.
class FunctionData::select_character final : public FunctionData {
public:
    AssetRef_s<CharacterData> characterDataRef;
    std::shared_ptr<FunctionData> child;
    bool firstPlayerAlive = false;
    bool everyone = false;  // players and non-player characters alike
    bool allPlayers = false;
    LevelObjectRef_s<LevelObject::CharacterSpawner> spawnerRef;
    bool allCharacters = false;  // false: only the first character of each spawner
    bool rightmostPlayer = false;
    bool allButRightmostPlayer = false;
    bool allNPCs = false;  // however they were spawned
};
KEX_SUBCLASS(FunctionData::select_character, FunctionData, 2,
    KEX_FIELD(1, characterDataRef).label("character"),
    KEX_FIELD(2, child),
    KEX_FIELD(3, firstPlayerAlive),
    KEX_FIELD(4, everyone),
    KEX_FIELD(5, allPlayers),
    KEX_FIELD(6, spawnerRef).label("spawners"),
    KEX_FIELD(7, allCharacters).label("all spawners' characters"),
    KEX_FIELD(8, rightmostPlayer),
    KEX_FIELD(9, allButRightmostPlayer),
    KEX_FIELD(10, allNPCs))

// Passes while the count of matching characters is at most reference (at
// least, with greaterOrEqual).
class FunctionData::count_ennemies final : public FunctionData {
public:
    int32_t reference = 0;
    bool countDeadEnnemies = false;
    Array<AssetRef_s<CharacterData>> characterArray;  // null or empty: every kind counts
    bool fromThisTimeline = false;
    bool greaterOrEqual = false;
    LevelObjectRef_s<LevelObject::CharacterSpawner> spawnersRef;
    bool onlyEnemies = true;
    // reference times the difficulty's enemy multiplier, rounded down.
    bool applyEnemyMultiplier = true;
};
KEX_SUBCLASS(FunctionData::count_ennemies, FunctionData, 23,
    KEX_FIELD(2, reference).label("lesser or equal to"),
    KEX_FIELD(3, countDeadEnnemies).label("count dead ennemies"),
    KEX_FIELD(4, characterArray).label("valid characters"),
    KEX_FIELD(5, fromThisTimeline).label("only from this timeline"),
    KEX_FIELD(6, greaterOrEqual).label("greater or equal"),
    KEX_FIELD(8, spawnersRef).label("only from spawners"),
    KEX_FIELD(9, onlyEnemies).label("only enemies"),
    KEX_FIELD(10, applyEnemyMultiplier).label("apply multiplier"))

class FunctionData::check_enemy_life final : public FunctionData {
public:
    // The share of its maximum life that each filtered enemy's life must not exceed.
    Fix referenceFactor;
    AssetRef_s<CharacterData> characterFilter;
    bool oneIsEnough = false;        // one enemy at or below the factor passes
    bool succeedsIfNoEnemy = false;  // passes when no enemy meets the filter
};
KEX_SUBCLASS(FunctionData::check_enemy_life, FunctionData, 48,
    KEX_FIELD(1, referenceFactor).label("lesser to factor"),
    KEX_FIELD(2, characterFilter).label("character filter"),
    KEX_FIELD(3, oneIsEnough),
    KEX_FIELD(4, succeedsIfNoEnemy))

class FunctionData::check_game_mode final : public FunctionData {
public:
    GameModeEnum gameMode = GameModeEnum::none;
    bool checkNot = false;  // inverts the test
};
KEX_SUBCLASS(FunctionData::check_game_mode, FunctionData, 113,
    KEX_FIELD(1, gameMode),
    KEX_FIELD(2, checkNot))

class FunctionData::has_double_as_player final : public FunctionData {
public:
    AssetRef_s<CharacterData> chrData;
};
KEX_SUBCLASS(FunctionData::has_double_as_player, FunctionData, 114,
    KEX_FIELD(1, chrData))

// The three trigger tests differ only in the kind of trigger they name.
class FunctionData::check_camera_trigger final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::CameraTrigger> triggersRef;
    bool orMultiple = false;  // false: every trigger must be set
};
KEX_SUBCLASS(FunctionData::check_camera_trigger, FunctionData, 14,
    KEX_FIELD(1, triggersRef).label("triggers"),
    KEX_FIELD(2, orMultiple).label("OR multiple triggers"))

class FunctionData::check_custom_trigger final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::CustomTrigger> triggersRef;
    bool orMultiple = false;
};
KEX_SUBCLASS(FunctionData::check_custom_trigger, FunctionData, 15,
    KEX_FIELD(1, triggersRef).label("triggers"),
    KEX_FIELD(2, orMultiple).label("OR multiple triggers"))

class FunctionData::check_character_trigger final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::CharacterTrigger> triggersRef;
    bool orMultiple = false;
};
KEX_SUBCLASS(FunctionData::check_character_trigger, FunctionData, 16,
    KEX_FIELD(1, triggersRef).label("triggers"),
    KEX_FIELD(2, orMultiple).label("OR multiple triggers"))

class FunctionData::timeline_is_active final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::Timeline> timelinesRef;
};
KEX_SUBCLASS(FunctionData::timeline_is_active, FunctionData, 18,
    KEX_FIELD(1, timelinesRef).label("timelines"))

class FunctionData::timeline_is_finished final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::Timeline> timelinesRef;
};
KEX_SUBCLASS(FunctionData::timeline_is_finished, FunctionData, 25,
    KEX_FIELD(1, timelinesRef).label("timelines"))

// Passes while the time of each timeline lies in [timeMin, timeMax].
class FunctionData::wait_for_timeline_time final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::Timeline> timelinesRef;
    int32_t timeMin = -1;
    int32_t timeMax = 1000000;
};
KEX_SUBCLASS(FunctionData::wait_for_timeline_time, FunctionData, 87,
    KEX_FIELD(1, timelinesRef).label("timelines"),
    KEX_FIELD(2, timeMin),
    KEX_FIELD(3, timeMax))

class FunctionData::check_destroyables_destroyed final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::PhysicalObjectSpawner> targets;
};
KEX_SUBCLASS(FunctionData::check_destroyables_destroyed, FunctionData, 43,
    KEX_FIELD(1, targets))

class FunctionData::count_pickups final : public FunctionData {
public:
    utils::ComparisonEnum comparison = utils::ComparisonEnum::lesserOrEqual;  // of the count against reference
    int32_t reference = 0;
    Array<AssetRef_s<PickupData>> pickupArray;
    bool checkPickupsInCharactersHands = true;
    bool checkThrownWeapons = true;
    bool checkWeaponInArena = false;
    bool checkInCamera = false;
};
KEX_SUBCLASS(FunctionData::count_pickups, FunctionData, 75,
    KEX_FIELD(1, comparison),
    KEX_FIELD(2, reference),
    KEX_FIELD(4, pickupArray).label("valid pickups"),
    KEX_FIELD(5, checkPickupsInCharactersHands),
    KEX_FIELD(6, checkThrownWeapons),
    KEX_FIELD(7, checkWeaponInArena).label("check pickup in arena"),
    KEX_FIELD(8, checkInCamera))

class FunctionData::check_decor_condition final : public FunctionData {
public:
    std::shared_ptr<DecorCondition> condition;
};
KEX_SUBCLASS(FunctionData::check_decor_condition, FunctionData, 111,
    KEX_FIELD(1, condition))

class FunctionData::all_characters_spawned_and_killed final : public FunctionData {
public:
    LevelObjectRef_s<LevelObject::CharacterSpawner> spawnersRef;
};
KEX_SUBCLASS(FunctionData::all_characters_spawned_and_killed, FunctionData, 8,
    KEX_FIELD(1, spawnersRef).label("spawners"))

#undef KEX_COMMAND_KIND_NAMED
