#pragma once
// RobotData: the definition of a multi-part robot: its parts (each a sprite
// with its own life), the chains of joint sprites that link them, its
// keyframed animations and the seat of a driver character who can be
// swapped. RobotAnimation is one animation of a robot (never an asset of its
// own): per part, keyframes that move it (PosKey), switch its hit on and off
// (HitKey), shake its joints (Shake) or run a command (Function). A data
// asset, read once through the asset cache and never changed after reading.

#include "core/array.h"
#include "core/easings.h"
#include "core/fix.h"
#include "core/fix_bounding_box3d.h"
#include "core/fix_vec3.h"
#include "core/string.h"
#include "core/utils_checks.h"
#include "core/utils_math_keys.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"
#include "schema/function_data.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>
#include <utility>

class RobotAnimation {
public:
    // One key of a part animation; a plain keyframe only marks a time.
    class Keyframe : public math::IKeyframe {
    public:
        class PosKey;
        class HitKey;
        class Shake;
        class Function;

        int32_t Time() const override { return time; }
        void set_Time(int32_t value) { time = value; }
        // A key that plays once holds its value up to the next key.
        CurveKeyTypeEnum CurveKeyType() const override
        {
            return static_cast<int32_t>(type) <= 0 ? CurveKeyTypeEnum::hold : type;
        }

        int32_t time = 0;
        CurveKeyTypeEnum type = CurveKeyTypeEnum::once;
    };

    // The keyframes of one part.
    class PartAnimation {
    public:
        // The part's place relative to the robot at that frame: eased between
        // the position keys around it and arched by the earlier key's
        // curveHeight; the first key's before it. False, with (0, 0, 0),
        // without any position key.
        bool get_position(int32_t frame, FixVec3& position) const;
        // The hit key in force at that frame, or none before the first one.
        std::shared_ptr<Keyframe::HitKey> get_hit_key(int32_t frame) const;

        String partName;
        Array<std::shared_ptr<Keyframe>> keyframeArray = Array<std::shared_ptr<Keyframe>>(0);
    };

    String Name() const { return name; }
    void set_Name(String value) { name = std::move(value); }

    String name;
    Array<std::shared_ptr<PartAnimation>> partAnimArray;
    int32_t duration = 60;
    utils::ComparisonEnum aiPhaseComparison = utils::ComparisonEnum::none;
    int32_t aiPhaseId = 0;
    int32_t aiWeight = 1;
};

// Moves the part to a position along a curve.
class RobotAnimation::Keyframe::PosKey : public Keyframe {
public:
    FixVec3 position;
    Fix curveHeight;
};

// Switches the part's hit: an index in the robot's hitArray, -1 for none, and the hit box growth.
class RobotAnimation::Keyframe::HitKey : public Keyframe {
public:
    // A hit holds until the next key; a closing key ends there.
    CurveKeyTypeEnum CurveKeyType() const override { return hitId >= 0 ? CurveKeyTypeEnum::hold : CurveKeyTypeEnum::once; }
    // The part's hurt box grown by the key's margins (their sizes, whatever their signs).
    FixBoundingBox3d_s get_hit_box(FixBoundingBox3d_s hurtBox) const;

    int32_t hitId = 0;
    Fix addLeft;
    Fix addRight;
    Fix addDepthBack;
    Fix addDepthFront;
};

// Shakes the part's joints.
class RobotAnimation::Keyframe::Shake : public Keyframe {
public:
    CurveKeyTypeEnum CurveKeyType() const override { return CurveKeyTypeEnum::once; }
};

// Runs a command of the level scripting language.
class RobotAnimation::Keyframe::Function : public Keyframe {
public:
    CurveKeyTypeEnum CurveKeyType() const override { return CurveKeyTypeEnum::once; }

    std::shared_ptr<FunctionData> function;
};

KEX_CLASS(RobotAnimation::Keyframe,
    KEX_PROPERTY(1, Time),
    KEX_FIELD(2, type))
KEX_SUBCLASS(RobotAnimation::Keyframe::PosKey, RobotAnimation::Keyframe, 3,
    KEX_FIELD(1, position),
    KEX_FIELD(2, curveHeight))
KEX_SUBCLASS(RobotAnimation::Keyframe::HitKey, RobotAnimation::Keyframe, 4,
    KEX_FIELD(1, hitId),
    KEX_FIELD(2, addLeft),
    KEX_FIELD(3, addRight),
    KEX_FIELD(4, addDepthBack),
    KEX_FIELD(5, addDepthFront))
KEX_SUBCLASS(RobotAnimation::Keyframe::Shake, RobotAnimation::Keyframe, 5)
KEX_SUBCLASS(RobotAnimation::Keyframe::Function, RobotAnimation::Keyframe, 6,
    KEX_FIELD(1, function))
KEX_CLASS(RobotAnimation::PartAnimation,
    KEX_FIELD(1, partName),
    KEX_FIELD(2, keyframeArray))
KEX_CLASS(RobotAnimation,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(2, partAnimArray),
    KEX_FIELD(3, duration),
    KEX_FIELD(4, aiPhaseComparison),
    KEX_FIELD(5, aiPhaseId),
    KEX_FIELD(6, aiWeight))

class RobotData {
public:
    // One part: the body, a leg.
    class RobotPartData {
    public:
        String Name() const { return name; }
        void set_Name(String value) { name = std::move(value); }

        String name;
        AssetRef_s<AnimatedSpriteData> spriteData;
        int32_t life = 0;
        bool flipX = false;
    };

    // One chain of joint sprites between two parts; the curvature gives it an S shape.
    class RobotJointData {
    public:
        FixVec3 startOffset;
        String startPartName;
        FixVec3 endOffset;
        String endPartName;
        AssetRef_s<AnimatedSpriteData> joint;
        int32_t jointCount = 8;
        Fix curvature;
        bool flipX = false;
    };

    Array<std::shared_ptr<RobotPartData>> partArray = Array<std::shared_ptr<RobotPartData>>(0);
    Array<std::shared_ptr<RobotJointData>> jointArray = Array<std::shared_ptr<RobotJointData>>(0);
    Array<std::shared_ptr<RobotAnimation>> animationArray;
    int32_t shockDuration = 15;  // frames for a shock to run along a joint
    Array<AssetRef_s<CharacterData>> potentialDriverCharacterArray;
    FixVec3 driverDropOff;  // where the driver lands in the level
    String seatPartName;
    FixVec3 seatPosition;
    int32_t swapTime = 30;  // frames of the jump between ground and seat
    Fix healLife;           // healing of the driver per frame
    Array<std::shared_ptr<CharacterData::Hit>> hitArray;
    int32_t shakeDuration = 30;
    Fix swapCooldown = Fix::from_int(5);  // seconds; below 0, no swap until the driver is dead
    Fix hitDamageFactor = Fix::from_int(1);
};
KEX_CLASS(RobotData::RobotPartData,
    KEX_PROPERTY(1, Name),
    KEX_FIELD(2, spriteData),
    KEX_FIELD(3, life),
    KEX_FIELD(4, flipX))
KEX_CLASS(RobotData::RobotJointData,
    KEX_FIELD(1, startOffset),
    KEX_FIELD(2, startPartName),
    KEX_FIELD(3, endOffset),
    KEX_FIELD(4, endPartName),
    KEX_FIELD(5, joint),
    KEX_FIELD(6, jointCount),
    KEX_FIELD(7, curvature),
    KEX_FIELD(8, flipX))
KEX_CLASS(RobotData,
    KEX_FIELD(1, partArray),
    KEX_FIELD(2, jointArray),
    KEX_FIELD(3, animationArray),
    KEX_FIELD(4, shockDuration),
    KEX_FIELD(5, potentialDriverCharacterArray),
    KEX_FIELD(6, driverDropOff),
    KEX_FIELD(8, seatPartName),
    KEX_FIELD(9, seatPosition),
    KEX_FIELD(10, swapTime),
    KEX_FIELD(11, healLife),
    KEX_FIELD(12, hitArray),
    KEX_FIELD(13, shakeDuration),
    KEX_FIELD(15, swapCooldown),
    KEX_FIELD(16, hitDamageFactor),
    KEX_PROTO_ROOT)
