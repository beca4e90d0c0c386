#pragma once
// The run-time robot: RobotInstance (in LevelState.robotList; its uid is its
// index there) with its joint sprites and the effects running along its
// joint chains, and RobotPartInstance, one hittable part, kind 21 of
// PhysicalObjectBase, kept in the level's physical-object list. Parts,
// joints and drivers are tied together by uids and indexes, never by
// pointer. Main thread, with the game state.
//
// Behaviour by concern: robot_driving.cpp (the frame, drivers, the choice of
// the next animation), robot_animation.cpp (the keyframed step, joint
// placement, the seat), robot_joints.cpp (joints and the shocks and shakes
// running along them), robot_part.cpp (a part's frame and its hits).
//
// Indexes that come from data or a game dump (a part's robotId and partId,
// driver uids, a shock's chain, a hit key's hitId) are checked where used:
// one outside its array counts as none. Faults of the data that the robot
// survives (a missing seat or chain start part, a hitId outside the hits, a
// zero shock, shake or swap duration, a chain or AI list too long) are reported
// once per robot as data errors.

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
#include <string>

class Character;
class LevelState;
class RobotInstance;
class RobotPartInstance;

// One joint sprite of a robot's chains.
class RobotJointInstance {
public:
    // The level's robot at robotId, the index clamped into the list; none without robots.
    std::shared_ptr<RobotInstance> ParentRobot() const;
    // Vibration countdown, the sprite's frame (looping its first animation)
    // and the robot's constant feedback.
    void update();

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

    // Joints longer than this are cut (a data error): the chain's sprites are made at once.
    static constexpr int32_t maxJointCount = 64;
    // The AI's list of animations to play is cut at this length (a data error).
    static constexpr int32_t maxMoveListCount = 1024;

    RobotInstance() = default;
    // A robot of the data at `path` with its origin at `position`, the
    // `index`-th of `level`'s robot list: builds its joints and puts its
    // parts, one object per part of the data, into the level's object list.
    RobotInstance(const String& path, FixVec3 position, int32_t index, LevelState& level);

    // The reference's cache is not part of the robot's value.
    std::shared_ptr<RobotData> Data() const { return const_cast<AssetRef_s<RobotData>&>(dataRef).get(); }
    // The current animation, animId clamped into the array; none without animations.
    std::shared_ptr<RobotAnimation> Animation() const;
    bool IsAnimFinished() const;
    bool IsHidden() const;
    // The chain's joint count as the robot builds it: 0 to maxJointCount.
    static int32_t joint_count(const RobotData::RobotJointData& chain);

    // The first existing part of that name, in partUidArray order, or none.
    std::shared_ptr<RobotPartInstance> get_part(const String& name) const;
    void play_animation(int32_t id, bool loop);
    // By name; an unknown name logs an error and changes nothing.
    void play_animation(const String& name, bool loop);
    bool main_driver_is_dead_and_still_here() const;
    // The character in driver slot 0 (main) or 1 (boarding), or none.
    std::shared_ptr<Character> driver(int32_t slot) const;

    // One frame: animation, joint effects, a dead driver's fall, the
    // decisions at the end of an animation, a driver change or healing, the
    // drivers' sprites, the boarding cooldown.
    void update();
    // The keyframed step: joints, frame, part positions and key events,
    // joint placement, the seated driver.
    void update_animation(int32_t step, bool runFunctions);

    // One joint per joint count of every chain, chain after chain.
    void add_joint_array();
    // Starts `fx` on the first chain that starts at that part; dropped when none does.
    void add_joint_fx(const String& partName, const std::shared_ptr<JointFx>& fx);
    void update_joint_fx();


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

    // Never stored: which data faults were reported (DataFault bits).
    uint32_t _reportedDataFaults = 0;

    enum DataFault : uint32_t {
        missingSeat = 1,
        missingChainStart = 2,
        hitIdOutOfRange = 4,
        zeroShockDuration = 8,
        zeroShakeDuration = 16,
        tooManyJoints = 32,
        tooManyMoves = 64,
        zeroSwapTime = 128,
    };
    // Logs the fault once for this robot.
    void report_data_fault(DataFault fault, const std::string& message);

private:
    void update_dead_driver(Character& driver);
    void decide_at_animation_end();
    void try_board();
    void choose_ai_animation();
    void refill_move_list();
    void run_driver_change();
    void place_joints();
    void seat_main_driver();
    void run_shock(JointFx::Shock& shock, int32_t base, int32_t count);
    void run_shake(JointFx& shake, int32_t base, int32_t count);
    // The data's swapTime, at least one frame (a data error below that).
    int32_t swap_time();
    // The part named by the data's seat; none (a data error) when it does not exist.
    std::shared_ptr<RobotPartInstance> seat_part();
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
    // The level's robot at robotId, or none for an index outside the list.
    std::shared_ptr<RobotInstance> ParentRobot() const;
    // The part's record in the robot's data, or none.
    std::shared_ptr<RobotData::RobotPartData> Data() const;
    String PartName() const;
    Fix get_MaxLife() const override;
    // The sprite's main hurt box, the tuning's character half depth around its z.
    FixBoundingBox3d_s get_HurtBox() override { return get_hurt_box(Fix()); }
    bool get_CollidesWithBackground() const override { return false; }
    // The hit key of the robot's current animation in force on this part, or none.
    std::shared_ptr<RobotAnimation::Keyframe::HitKey> HitKey() const;
    // The side vibration while frozen, in world units (0, 1, 2, 1 steps as the timer runs down).
    Vec3 HitFreezeOffset() const;
    void update() override;
    void update_hits() override;
    void setup_wwise_before_post_event() override;
    bool can_be_hit_by(PhysicalObjectBase* attacker, const CharacterData::Hit& hit, int32_t team) override;
    void receive_hit(PhysicalObjectBase* attacker, const std::shared_ptr<CharacterData::Hit>& hit, Vec3 position) override;

    List<uint32_t> hitObjectList = List<uint32_t>::make();  // uids already hit
    int32_t partId = 0;   // index into the definition's parts
    int32_t robotId = 0;  // the robot's uid
};
KEX_SUBCLASS(RobotPartInstance, PhysicalObjectBase, 21,
    KEX_FIELD(1, hitObjectList),
    KEX_FIELD(2, partId),
    KEX_FIELD(3, robotId))
