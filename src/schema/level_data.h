#pragma once
// LevelData: the data asset of one level: its decor, the command run when it
// starts, its music and sound bank, the level a police attack opens, fades,
// camera limits and the tree of level objects (schema/level_object.h) that
// the level scripting runs. Data, read by the asset cache; the per-kind
// views of the object tree that the level data builds after loading are
// never stored, copied or compared.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/decor_data.h"
#include "schema/function_data.h"
#include "schema/level_object.h"

#include <memory>

class LevelData {
public:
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
