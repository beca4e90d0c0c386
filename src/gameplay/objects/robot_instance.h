#pragma once
// The run-time robot: RobotInstance (in LevelState.robotList; its uid is its
// index there) with its joint sprites and the effects running along its
// joint chains, and RobotPartInstance, one hittable part, kind 21 of
// PhysicalObjectBase, kept in the level's physical-object list. Parts,
// joints and drivers are tied together by uids and indexes, never by
// pointer. Main thread, with the game state.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "core/string.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/feedback_data.h"
#include "schema/robot_data.h"

#include <cstdint>
#include <memory>

// One joint sprite of a robot's chains.
class RobotJointInstance {
public:
    std::shared_ptr<AnimatedSprite> sprite;
    int32_t hitFreezeTimer = 0;
    int32_t hitDirection = 0;
    int32_t robotId = 0;  // index of the robot in the level's robot list
};
KEX_CLASS(RobotJointInstance,
    KEX_FIELD(1, sprite),
    KEX_FIELD(2, hitFreezeTimer),
    KEX_FIELD(3, hitDirection),
    KEX_FIELD(4, robotId),
    KEX_PROTO_ROOT)

class RobotInstance {
public:
    // An effect running along one joint chain; a plain one only times.
    class JointFx {
    public:
        class Shock;
        class Shake;

        virtual ~JointFx() = default;

        int32_t jointId = 0;
        int32_t timer = 0;
    };

    AssetRef_s<RobotData> dataRef;
    int32_t animId = 0;  // index into the definition's animations
    int32_t frame = 0;
    bool isLooping = false;
    Array<uint32_t> partUidArray;
    Array<std::shared_ptr<RobotJointInstance>> jointArray;
    FixVec3 position;
    List<std::shared_ptr<JointFx>> jointFxList = List<std::shared_ptr<JointFx>>::make();
    Array<uint32_t> driverUids = Array<uint32_t>(2);
    int32_t driverSwapTimer = 0;
    int32_t driverSwapCooldown = 0;
    int32_t uid = 0;  // the robot's index in the level's robot list
    List<String> moveList = List<String>::make();
    int32_t moveListPhase = 0;
    bool isBroken = false;
    AssetRef_s<FeedbackData> constantFeedbackOnParts;
    bool isActive = false;
    bool skipSpawnAnim = false;
    bool isFirstDriver = true;
};

// A shock travelling along the chain from a hit.
class RobotInstance::JointFx::Shock final : public JointFx {
public:
    int32_t hitFreezeDuration = 0;
    int32_t hitDirection = 0;
    uint32_t hitterUid = 0;
    Fix hitDamages;
};

class RobotInstance::JointFx::Shake final : public JointFx {};

KEX_CLASS(RobotInstance::JointFx,
    KEX_FIELD(1, jointId),
    KEX_FIELD(2, timer))
KEX_SUBCLASS(RobotInstance::JointFx::Shock, RobotInstance::JointFx, 3,
    KEX_FIELD(3, hitFreezeDuration),
    KEX_FIELD(4, hitDirection),
    KEX_FIELD(5, hitterUid),
    KEX_FIELD(6, hitDamages))
KEX_SUBCLASS(RobotInstance::JointFx::Shake, RobotInstance::JointFx, 4)
KEX_CLASS(RobotInstance,
    KEX_FIELD(1, dataRef),
    KEX_FIELD(2, animId),
    KEX_FIELD(3, frame),
    KEX_FIELD(4, isLooping),
    KEX_FIELD(5, partUidArray),
    KEX_FIELD(6, jointArray),
    KEX_FIELD(7, position),
    KEX_FIELD(8, jointFxList),
    KEX_FIELD(9, driverUids),
    KEX_FIELD(10, driverSwapTimer),
    KEX_FIELD(11, driverSwapCooldown),
    KEX_FIELD(12, uid).yaml(false),
    KEX_FIELD(13, moveList),
    KEX_FIELD(14, moveListPhase),
    KEX_FIELD(15, isBroken),
    KEX_FIELD(16, constantFeedbackOnParts),
    KEX_FIELD(17, isActive),
    KEX_FIELD(18, skipSpawnAnim),
    KEX_FIELD(19, isFirstDriver),
    KEX_PROTO_ROOT)

// One hittable part of a robot.
class RobotPartInstance final : public PhysicalObjectBase {
public:
    List<uint32_t> hitObjectList = List<uint32_t>::make();  // uids already hit
    int32_t partId = 0;   // index into the definition's parts
    int32_t robotId = 0;  // the robot's uid
};
KEX_SUBCLASS(RobotPartInstance, PhysicalObjectBase, 21,
    KEX_FIELD(1, hitObjectList),
    KEX_FIELD(2, partId),
    KEX_FIELD(3, robotId))
