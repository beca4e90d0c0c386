#pragma once
// LevelObject: a node of a level's object tree. Groups (the scenes and the
// permanent parts of a level) hold spawners of characters, pickups,
// destroyables, hazards, balls, damage walls and activables, triggers,
// timelines, start grids, arenas, AI and police-attack positions and the
// challenge director; and the bonus-level entry that a destroyable's spawner
// may hold. An abstract record: a stored level object is its
// kind's sub-message under the kind's number (the tag of each declaration),
// then the base members; a message that names no kind first cannot make an
// object ("No parameterless constructor found for LevelObject").
//
// Immutable data once read, shared by every level that holds the asset; the
// members that the level data sets when it loads (_globalTypeSpecificId,
// the object's index among the level's objects of its kind; a timeline's
// keyframes sorted by time) are never stored, copied or compared.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_bounding_box2d.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/int_vec.h"
#include "core/string.h"
#include "core/utils_checks.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/bt_node_data.h"
#include "schema/character_data.h"
#include "schema/character_enums.h"
#include "schema/damage_wall_data.h"
#include "schema/destroyable_object_data.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/difficulty_settings.h"
#include "schema/hazard_data.h"
#include "schema/level_object_ref.h"
#include "schema/pickup_data.h"
#include "schema/weapon_type_enum.h"

#include <cstdint>
#include <memory>

class LevelData;

class LevelObject {
public:
    enum class SpawnerTypeEnum : int32_t { position = 0, offScreen = 1, sceneStart = 2 };
    enum class SpawnSideEnum : int32_t { random = 0, left = 1, right = 2 };
    enum class ChallengeRuleEnum : int32_t {
        timer = 0,
        noJump = 1,
        noSpecialAttacks = 2,
        noGrabs = 3,
        lifeAt1 = 4,
        gravityDouble = 5,
        gravityHalf = 6,
    };

    class CameraTrigger;
    class CharacterSpawner;
    class PlayerStartGrid;
    class GameplayArena;
    class CustomTrigger;
    class CharacterTrigger;
    class Timeline;
    class PickupSpawner;
    class PhysicalObjectSpawner;
    class PoliceAttackPosition;
    class Group;
    class ChallengeDirector;
    class HazardSpawner;
    class BallSpawner;
    class AiPosition;
    class DamageWallSpawner;
    class ActivableSpawner;

    String name;
    int32_t id = -1;
    int32_t _globalTypeSpecificId = 0;
    FixVec2 position;
    // The group holding the object, set when the level's lists are built;
    // none for a root group. The tree owns its children, so this is a plain
    // back pointer into it.
    Group* _parentGroup = nullptr;

    virtual ~LevelObject() = 0;

    // Called for every object when the level's lists are built: an object
    // without an id (-1) takes the smallest id, from 0, that no sibling of
    // exactly its kind carries. A group does nothing.
    virtual void on_asset_modified();
    // The topmost group above the object; a root group is its own.
    const Group* get_RootGroup() const;
};
inline LevelObject::~LevelObject() = default;
KEX_ENUM(LevelObject::SpawnerTypeEnum, position, offScreen, sceneStart)
KEX_ENUM(LevelObject::SpawnSideEnum, random, left, right)
KEX_ENUM(LevelObject::ChallengeRuleEnum, timer, noJump, noSpecialAttacks, noGrabs, lifeAt1, gravityDouble, gravityHalf)
KEX_CLASS(LevelObject,
    KEX_FIELD(20, name),
    KEX_FIELD(1, id),
    KEX_FIELD(2, position),
    KEX_PROTO_ROOT)

class LevelObject::CameraTrigger final : public LevelObject {
public:
    // Where the camera must be, against the trigger's bounds.
    enum class ConditionEnum : int32_t {
        inside = 0,
        leftOfLeftBound = 1,
        rightOfLeftBound = 2,
        leftOfRightBound = 3,
        rightOfRightBound = 4,
        lowerThanBottomBound = 5,
        higherThanBottomBound = 6,
        lowerThanTopBound = 7,
        higherThanTopBound = 8,
    };

    std::shared_ptr<FunctionData> action;
    ConditionEnum condition = ConditionEnum::inside;
};
KEX_ENUM(LevelObject::CameraTrigger::ConditionEnum, inside, leftOfLeftBound, rightOfLeftBound, leftOfRightBound,
         rightOfRightBound, lowerThanBottomBound, higherThanBottomBound, lowerThanTopBound, higherThanTopBound)
KEX_SUBCLASS(LevelObject::CameraTrigger, LevelObject, 3,
    KEX_FIELD(1, action),
    KEX_FIELD(2, condition))

class LevelObject::CharacterSpawner final : public LevelObject {
public:
    AssetRef_s<CharacterData> characterDataRef;
    std::shared_ptr<FunctionData> spawnAction;  // run on the spawned character
    SpawnerTypeEnum type = SpawnerTypeEnum::position;
    FixVec2 size{3, 3};
    Fix distanceFromCameraBorder = 2;
    SpawnSideEnum side = SpawnSideEnum::random;
    AssetRefOrInline_s<BtNodeData> btStartRootRef;
    bool trainingDummy = false;
    Fix spawnHeight;
    FixVec3 spawnSpeed;
    AssetRef_s<PickupData> weaponRef;
    CharacterSpawnRenderingEnum spawnRendering = CharacterSpawnRenderingEnum::none;
    bool facingRight = false;
    AssetRef_s<HazardData> visualDataRef;
    bool checkMaxEnnemiesForReinforcements = false;
    Fix overrideMaxLife = -1;
    // The box of `size` centred on `position`.
    FixBoundingBox2d_s get_SpawnZone() const;
    int32_t startStance = 0;
    Fix minimumLife = Fix::MinValue;
    int32_t forceTeamId = -1;
    FixVec2 multiplyOffset;
};
KEX_SUBCLASS(LevelObject::CharacterSpawner, LevelObject, 4,
    KEX_FIELD(1, characterDataRef).label("character"),
    KEX_FIELD(2, spawnAction).label("spawn action"),
    KEX_FIELD(3, type).label("type"),
    KEX_FIELD(4, size).label("size"),
    KEX_FIELD(5, distanceFromCameraBorder).label("distance from camera border"),
    KEX_FIELD(6, side).label("spawn side"),
    KEX_FIELD(7, btStartRootRef).label("starting ai"),
    KEX_FIELD(8, trainingDummy).label("training dummy"),
    KEX_FIELD(9, spawnHeight),
    KEX_FIELD(10, spawnSpeed),
    KEX_FIELD(11, weaponRef).label("weapon"),
    KEX_FIELD(12, spawnRendering),
    KEX_FIELD(13, facingRight),
    KEX_FIELD(14, visualDataRef).label("visible object"),
    KEX_FIELD(15, checkMaxEnnemiesForReinforcements),
    KEX_FIELD(16, overrideMaxLife),
    KEX_FIELD(17, startStance),
    KEX_FIELD(18, minimumLife),
    KEX_FIELD(19, forceTeamId),
    KEX_FIELD(20, multiplyOffset))

class LevelObject::PlayerStartGrid final : public LevelObject {
public:
    // Player 0 (and -1) starts at `position`; players 1 to 3 at their offset
    // scaled by `offsetScale`. Another player number raises
    // ArgumentOutOfRangeException.
    FixVec2 get_player_start_position(int32_t playerId) const;

    FixVec2 offsetScale{1, 1};
    Fix height;
};
KEX_SUBCLASS(LevelObject::PlayerStartGrid, LevelObject, 5,
    KEX_FIELD(1, offsetScale),
    KEX_FIELD(2, height))

class LevelObject::GameplayArena final : public LevelObject {
public:
    bool enableVerticalCameraCollisionsForNpcs = false;
    Fix width = 20;
};
KEX_SUBCLASS(LevelObject::GameplayArena, LevelObject, 6,
    KEX_FIELD(2, enableVerticalCameraCollisionsForNpcs),
    KEX_FIELD(1, width))

class LevelObject::CustomTrigger final : public LevelObject {
public:
    std::shared_ptr<FunctionData> condition;
    std::shared_ptr<FunctionData> action;
};
KEX_SUBCLASS(LevelObject::CustomTrigger, LevelObject, 7,
    KEX_FIELD(1, condition),
    KEX_FIELD(2, action))

class LevelObject::CharacterTrigger final : public LevelObject {
public:
    enum class TypeEnum : int32_t { players = 0, all = 1 };

    // The box from `position` to `position` + `size`.
    FixBoundingBox2d_s get_Bounds() const;

    std::shared_ptr<FunctionData> action;
    TypeEnum type = TypeEnum::players;
    bool startActive = true;
    bool allPlayersMustBeStandOrJump = false;
    bool characterMustBeStandWalk = false;
    FixVec2 size{3, 3};
    IntVec2 dirTimeRequired;
};
KEX_ENUM(LevelObject::CharacterTrigger::TypeEnum, players, all)
KEX_SUBCLASS(LevelObject::CharacterTrigger, LevelObject, 8,
    KEX_FIELD(3, action),
    KEX_FIELD(2, type),
    KEX_FIELD(4, startActive),
    KEX_FIELD(6, allPlayersMustBeStandOrJump),
    KEX_FIELD(7, characterMustBeStandWalk),
    KEX_FIELD(1, size),
    KEX_FIELD(5, dirTimeRequired))

class LevelObject::Timeline final : public LevelObject {
public:
    // A command at a time of the timeline.
    class Keyframe {
    public:
        std::shared_ptr<FunctionData> function;
        int32_t Time() const { return _time; }
        void set_Time(int32_t value) { _time = value; }

    private:
        int32_t _time = 0;
    };

    // How a survival level runs the timeline as one of its events.
    class SurvivalEvent {
    public:
        int32_t probability = 10;
        int32_t startTime = 120;
        int32_t startTimeVar = 60;
        int32_t intervalTime = 240;
        int32_t intervalTimeVar = 120;
        utils::ComparisonEnum decorStateStepComparison = utils::ComparisonEnum::notEqual;
        int32_t decorStateStepRef = -1;
        bool deactivateAtWaveEnd = false;
        bool forceIfBoss = false;
    };

    // Sorts the keyframes by time (stable) and joins each run of keyframes
    // at one time into one running a `multiple` of their commands in order.
    void on_asset_modified() override;
    // The keyframe to run at game frame `time`: none unless `frameDuration`
    // is positive and divides `time`.
    std::shared_ptr<Keyframe> get_keyframe(int32_t time) const;
    // The time of the last sorted keyframe, 0 without any.
    int32_t FrameCount() const;
    // FrameCount in game frames, held within Int32 so that a long timeline
    // never wraps.
    int32_t Duration() const
    {
        const int64_t frames = int64_t{FrameCount()} * frameDuration;
        return frames > INT32_MAX ? INT32_MAX : frames < INT32_MIN ? INT32_MIN : static_cast<int32_t>(frames);
    }

    Array<std::shared_ptr<Keyframe>> keyframeArray = Array<std::shared_ptr<Keyframe>>(0);
    int32_t editorFrameCount = 120;
    bool defaultActive = false;
    int32_t frameDuration = 10;
    int32_t loopCount = 0;
    int32_t minimumPlayerCount = 0;
    int32_t minimumDifficultyId = -1;
    std::shared_ptr<SurvivalEvent> survivalEvent;
    Array<std::shared_ptr<Keyframe>> _sortedKeyframeArray;
};
KEX_CLASS(LevelObject::Timeline::Keyframe,
    KEX_FIELD(2, function),
    KEX_PROPERTY(1, Time))
KEX_CLASS(LevelObject::Timeline::SurvivalEvent,
    KEX_FIELD(1, probability),
    KEX_FIELD(2, startTime),
    KEX_FIELD(3, startTimeVar),
    KEX_FIELD(4, intervalTime),
    KEX_FIELD(5, intervalTimeVar),
    KEX_FIELD(6, decorStateStepComparison),
    KEX_FIELD(7, decorStateStepRef),
    KEX_FIELD(8, deactivateAtWaveEnd),
    KEX_FIELD(9, forceIfBoss))
KEX_SUBCLASS(LevelObject::Timeline, LevelObject, 9,
    KEX_FIELD(1, keyframeArray),
    KEX_FIELD(2, editorFrameCount),
    KEX_FIELD(3, defaultActive).label("start active"),
    KEX_FIELD(4, frameDuration).label("frame duration"),
    KEX_FIELD(5, loopCount),
    KEX_FIELD(6, minimumPlayerCount),
    KEX_FIELD(8, minimumDifficultyId),
    KEX_FIELD(7, survivalEvent))

class LevelObject::PickupSpawner final : public LevelObject {
public:
    Array<AssetRef_s<PickupData>> randomPickupArray;
    bool spawnAtMapStart = true;
    bool flipX = false;
    AssetRef_s<PickupData> pickupDataRef;
};
KEX_SUBCLASS(LevelObject::PickupSpawner, LevelObject, 10,
    KEX_FIELD(3, randomPickupArray),
    KEX_FIELD(2, spawnAtMapStart),
    KEX_FIELD(4, flipX),
    KEX_FIELD(1, pickupDataRef).label("pickup"))

// The bonus level that a destroyable opens when it is destroyed under the
// right conditions, and where the players come back. Every member is always
// written; the constructor sets nothing.
class BonusOnDestroyable {
public:
    AssetRef_s<LevelData> levelDataRef;  // the bonus level
    // The start grid of the spawner's level where the players come back.
    LevelObjectRef_s<LevelObject::PlayerStartGrid> returnSpawnPosRef;
    // The type of weapon the destroying character must hold.
    WeaponTypeEnum weaponType = WeaponTypeEnum::none;
    AssetRef_s<FeedbackData> feedback;  // played on the object when the bonus opens
};
KEX_CLASS(BonusOnDestroyable,
    KEX_FIELD(1, levelDataRef).label("level"),
    KEX_FIELD(2, returnSpawnPosRef).label("return spawn point"),
    KEX_FIELD(3, weaponType).label("weapon"),
    KEX_FIELD(4, feedback))

class LevelObject::PhysicalObjectSpawner final : public LevelObject {
public:
    String zoneToActivate;
    std::shared_ptr<BonusOnDestroyable> bonusOnDestroyable;
    std::shared_ptr<FunctionData> destroyedFunction;
    bool flipX = false;
    bool spawnAtMapStart = true;
    bool activeOutsideOfTheScreen = false;
    AssetRef_s<DestroyableObjectData> objectDataRef;
    AssetRef_s<PickupData> pickupDataRef;
};
KEX_SUBCLASS(LevelObject::PhysicalObjectSpawner, LevelObject, 11,
    KEX_FIELD(3, zoneToActivate).label("zone to activate once destroyed"),
    KEX_FIELD(6, bonusOnDestroyable),
    KEX_FIELD(8, destroyedFunction),
    KEX_FIELD(4, flipX),
    KEX_FIELD(5, spawnAtMapStart),
    KEX_FIELD(7, activeOutsideOfTheScreen),
    KEX_FIELD(1, objectDataRef).label("object"),
    KEX_FIELD(2, pickupDataRef).label("pickup"))

class LevelObject::PoliceAttackPosition final : public LevelObject {};
KEX_SUBCLASS(LevelObject::PoliceAttackPosition, LevelObject, 12)

class LevelObject::Group final : public LevelObject {
public:
    enum class GroupTypeEnum : int32_t { scene = 0, permanent = 1, sceneNoAutoEnd = 2 };

    String Name() const { return _name; }
    void set_Name(String value) { _name = std::move(value); }
    void on_asset_modified() override {}
    bool IsScene() const { return groupType != GroupTypeEnum::permanent; }

    Array<std::shared_ptr<LevelObject>> childArray = Array<std::shared_ptr<LevelObject>>(0);
    GroupTypeEnum groupType = GroupTypeEnum::scene;
    int32_t overrideMaxEnnemiesForReinforcements = -1;
    String endOfSceneEvent;  // a sound-engine event
    String endOfSceneState;  // a sound-engine state
    int32_t survivalProbability = -1;

private:
    String _name;  // the group's own name, apart from the object's name
};
KEX_ENUM(LevelObject::Group::GroupTypeEnum, scene, permanent, sceneNoAutoEnd)
KEX_SUBCLASS(LevelObject::Group, LevelObject, 13,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(6, childArray).label("objects"),
    KEX_FIELD(7, groupType),
    KEX_FIELD(17, overrideMaxEnnemiesForReinforcements),
    KEX_FIELD(18, endOfSceneEvent),
    KEX_FIELD(19, endOfSceneState),
    KEX_FIELD(20, survivalProbability))

class LevelObject::ChallengeDirector final : public LevelObject {
public:
    Array<float> challengeStarThreshold = Array<float>{0.25f, 0.5f, 0.75f};
    Array<ChallengeRuleEnum> challengeRuleArray;
    std::shared_ptr<DifficultySettings> overrideDifficultySettings;
    int32_t startScore = 0;
    int32_t maxScore = 0;
};
KEX_SUBCLASS(LevelObject::ChallengeDirector, LevelObject, 14,
    KEX_FIELD(2, challengeStarThreshold),
    KEX_FIELD(5, challengeRuleArray),
    KEX_FIELD(6, overrideDifficultySettings),
    KEX_FIELD(3, startScore),
    KEX_FIELD(4, maxScore))

class LevelObject::HazardSpawner final : public LevelObject {
public:
    std::shared_ptr<FunctionData> spawnFunction;  // run on the spawned hazard
    String spawnAnimationName;
    int32_t cycleDuration = 120;
    int32_t cyclePhase = 0;
    bool useTrigger = false;
    bool flipX = false;
    AssetRef_s<HazardData> objectDataRef;
    AssetRef_s<PickupData> pickupDataRef;
};
KEX_SUBCLASS(LevelObject::HazardSpawner, LevelObject, 16,
    KEX_FIELD(7, spawnFunction),
    KEX_FIELD(8, spawnAnimationName),
    KEX_FIELD(3, cycleDuration).label("Cycle duration"),
    KEX_FIELD(4, cyclePhase).label("Cycle phase"),
    KEX_FIELD(2, useTrigger).label("Script spawn"),
    KEX_FIELD(6, flipX),
    KEX_FIELD(1, objectDataRef).label("Object"),
    KEX_FIELD(5, pickupDataRef).label("pickup in spawned destroyable"))

class LevelObject::BallSpawner final : public LevelObject {
public:
    AssetRef_s<BallData> ballDataRef;
    Fix velocityAtStart;
};
KEX_SUBCLASS(LevelObject::BallSpawner, LevelObject, 17,
    KEX_FIELD(1, ballDataRef).label("ball"),
    KEX_FIELD(2, velocityAtStart).label("velocity at start"))

class LevelObject::AiPosition final : public LevelObject {};
KEX_SUBCLASS(LevelObject::AiPosition, LevelObject, 18)

class LevelObject::DamageWallSpawner final : public LevelObject {
public:
    AssetRef_s<DamageWallData> wallDataRef;
    FixVec2 size{2, 4};
    Fix angle{0x8000};  // 0.5
};
KEX_SUBCLASS(LevelObject::DamageWallSpawner, LevelObject, 19,
    KEX_FIELD(1, wallDataRef).label("wall"),
    KEX_FIELD(2, size),
    KEX_FIELD(3, angle).label("skew angle"))

class LevelObject::ActivableSpawner final : public LevelObject {
public:
    std::shared_ptr<FunctionData> onJustActivated;
    bool flipX = false;
    AssetRef_s<ActivableData> dataRef;
};
KEX_SUBCLASS(LevelObject::ActivableSpawner, LevelObject, 21,
    KEX_FIELD(2, onJustActivated),
    KEX_FIELD(3, flipX),
    KEX_FIELD(1, dataRef).label("data"))
