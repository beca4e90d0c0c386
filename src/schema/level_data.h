#pragma once
// LevelData: the data asset of one level: its decor, the command run when it
// starts, its music and sound bank, the level a police attack opens, fades,
// camera limits and the tree of level objects (schema/level_object.h) that
// the level scripting runs. Data, read by the asset cache; the per-kind
// views of the object tree that the level data builds after loading are
// never stored, copied or compared.
//
// The views (on_root_asset_modified): one array per object kind in tree
// order, each object's `_globalTypeSpecificId` being its index there (the
// level state's instance arrays use it), the objects of each scene (the
// root groups of a scene type, in order), the permanent objects, and every
// timeline keyframe's command with its `_globalId`. Loading the same data
// again builds the same indices. The thread that reads the asset.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "persistence/root_asset_events.h"
#include "core/record.h"
#include "schema/decor_data.h"
#include "schema/function_data.h"
#include "schema/level_object.h"

#include <memory>

class LevelData : public IRootAssetEvents {
public:
    template <class T>
    using Objects = Array<std::shared_ptr<T>>;

    // Rebuilds the views below from `groupArray`.
    void on_root_asset_modified(const String& path) override;

    // `policeAttackDirection` normalised, times 10.
    FixVec2 get_PoliceAttackTransitionVector() const;
    // The police-attack position `id` (clamped into the positions); zero
    // without any.
    FixVec2 get_police_attack_position(int32_t id) const;
    // The first AI position named `name`: true with its position, else false
    // with zero.
    bool get_ai_position(const String& name, FixVec2& position) const;
    // Timelines that survival may start as dynamic events.
    int32_t get_SurvivalDynamicEventCount() const;
    // The index in _timelineArray of the n-th such timeline, or -1.
    int32_t get_survival_dynamic_event_timeline_id(int32_t n) const;

    std::shared_ptr<FunctionData> startAction;
    String musicRef;                     // a sound-engine state
    String comeBackFromBonusMusicState;  // a sound-engine state
    String audioBank;                    // a sound bank
    Array<std::shared_ptr<LevelObject::Group>> groupArray = Array<std::shared_ptr<LevelObject::Group>>(0);  // the top groups
    int32_t policeAttackPosistionId = 0;
    float stageStartAnimationTime = -1.0f;
    bool fadeDisabled = false;
    bool isBonus = false;
    bool charactersForceTeamIdEnabled = false;
    bool preventSleepOnGroundInsteadOfDying = false;
    bool disableCameraCollisionForPlayers = false;
    AssetRef_s<DecorData> decorDataRef;
    AssetRef_s<LevelData> policeAttackLevelDataRef;  // not loaded together with the level
    FixVec2 policeAttackDirection{-1, 0};
    Vec2 fadeDirectionOverrideIn;
    Vec2 fadeDirectionOverrideOut;
    Fix overrideCameraOffsetMinX = Fix::MaxValue;
    Fix overrideCameraOffsetMaxX = Fix::MaxValue;
    Fix cameraStartOffsetFactor = 1;

    // Views of the object tree, never stored; empty until built.
    Objects<LevelObject::CharacterSpawner> _characterSpawnerArray = Objects<LevelObject::CharacterSpawner>(0);
    Objects<LevelObject::CameraTrigger> _cameraTriggerArray = Objects<LevelObject::CameraTrigger>(0);
    Objects<LevelObject::PlayerStartGrid> _playerStartGridArray = Objects<LevelObject::PlayerStartGrid>(0);
    Objects<LevelObject::GameplayArena> _gameplayArenaArray = Objects<LevelObject::GameplayArena>(0);
    Objects<LevelObject::CustomTrigger> _customTriggerArray = Objects<LevelObject::CustomTrigger>(0);
    Objects<LevelObject::CharacterTrigger> _characterTriggerArray = Objects<LevelObject::CharacterTrigger>(0);
    Objects<LevelObject::Timeline> _timelineArray = Objects<LevelObject::Timeline>(0);
    Objects<LevelObject::PickupSpawner> _pickupSpawnerArray = Objects<LevelObject::PickupSpawner>(0);
    Objects<LevelObject::PhysicalObjectSpawner> _destroyableSpawnerArray = Objects<LevelObject::PhysicalObjectSpawner>(0);
    Objects<LevelObject::PoliceAttackPosition> _policeAttackPositionArray = Objects<LevelObject::PoliceAttackPosition>(0);
    Objects<LevelObject::HazardSpawner> _hazardSpawnerArray = Objects<LevelObject::HazardSpawner>(0);
    Objects<LevelObject::BallSpawner> _ballSpawnerArray = Objects<LevelObject::BallSpawner>(0);
    Objects<LevelObject::DamageWallSpawner> _damageWallSpawnerArray = Objects<LevelObject::DamageWallSpawner>(0);
    Objects<LevelObject::AiPosition> _aiPositionArray = Objects<LevelObject::AiPosition>(0);
    Objects<LevelObject::ActivableSpawner> _activableSpawnerArray = Objects<LevelObject::ActivableSpawner>(0);
    Objects<LevelObject::Group> _groupArray = Objects<LevelObject::Group>(0);  // nested groups too
    Objects<LevelObject::ChallengeDirector> _challengeDirectorArray = Objects<LevelObject::ChallengeDirector>(0);
    Objects<LevelObject> _permanentObjectArray = Objects<LevelObject>(0);
    Array<Objects<LevelObject>> _objectArrayBySceneId = Array<Objects<LevelObject>>(0);
    Objects<LevelObject::Group> _sceneGroupBySceneId = Objects<LevelObject::Group>(0);
    Objects<FunctionData> _functionDataArray = Objects<FunctionData>(0);
    std::shared_ptr<LevelObject::ChallengeDirector> _challengeDirector;
    Array<FixVec2> _aiPositionVecArray = Array<FixVec2>(0);
};
KEX_CLASS(LevelData,
    KEX_FIELD(2, startAction).label("start action"),
    KEX_FIELD(3, musicRef).label("music state"),
    KEX_FIELD(13, comeBackFromBonusMusicState),
    KEX_FIELD(10, audioBank),
    KEX_FIELD(101, groupArray).label("groups"),
    KEX_FIELD(6, policeAttackPosistionId).label("police attack position index"),
    KEX_FIELD(12, stageStartAnimationTime),
    KEX_FIELD(14, fadeDisabled),
    KEX_FIELD(9, isBonus),
    KEX_FIELD(11, charactersForceTeamIdEnabled),
    KEX_FIELD(17, preventSleepOnGroundInsteadOfDying),
    KEX_FIELD(18, disableCameraCollisionForPlayers),
    KEX_FIELD(1, decorDataRef).label("decor"),
    KEX_FIELD(4, policeAttackLevelDataRef).label("police attack level"),
    KEX_FIELD(5, policeAttackDirection).label("police attack direction"),
    KEX_FIELD(7, fadeDirectionOverrideIn),
    KEX_FIELD(8, fadeDirectionOverrideOut),
    KEX_FIELD(19, overrideCameraOffsetMinX),
    KEX_FIELD(20, overrideCameraOffsetMaxX),
    KEX_FIELD(21, cameraStartOffsetFactor),
    KEX_PROTO_ROOT)
