#pragma once
// The behaviour-tree kinds without children: leaves that act (wait, walk,
// attack, grab, jump, perform a named move, pick up a weapon) and checks
// that compare a count or a distance. Immutable once read, like every tree.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/string.h"
#include "core/utils_checks.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/bt_node_data.h"
#include "schema/feedback_data.h"

#include <cstdint>

// Waits a duration plus a random part.
class BtWait : public BtNodeData {
public:
    int32_t duration = 60;
    int32_t durationAddedRandom = 60;
};
KEX_SUBCLASS(BtWait, BtNodeData, 2,
    KEX_FIELD(1, duration),
    KEX_FIELD(2, durationAddedRandom).label("duration added random"))

// Walks toward the target.
class BtMoveTowardTarget : public BtNodeData {
public:
    int32_t maxDuration = 120;
    FixVec2 tolerance{Fix(655), Fix(655)};
    bool successAtTimerEnd = false;
    Fix speedFactor = Fix::from_int(1);
    Fix overrideDistanceToTarget = Fix::from_int(-1);  // 0 or more replaces the move's aiDistanceToTarget
    bool continueWhenOnTarget = false;
};
KEX_SUBCLASS(BtMoveTowardTarget, BtNodeData, 4,
    KEX_FIELD(1, maxDuration).label("max duration before failing"),
    KEX_FIELD(3, tolerance).label("distance tolerance for success"),
    KEX_FIELD(4, successAtTimerEnd).label("success at timer end"),
    KEX_FIELD(5, speedFactor),
    KEX_FIELD(6, overrideDistanceToTarget),
    KEX_FIELD(7, continueWhenOnTarget))

// Leaves the target's depth line.
class BtMoveAwayFromTargetLine : public BtNodeData {
public:
    Fix targetDistance = Fix::from_int(1);
};
KEX_SUBCLASS(BtMoveAwayFromTargetLine, BtNodeData, 6,
    KEX_FIELD(1, targetDistance))

// Chooses an attack move, waits a random time near the target and performs it.
class BtAttack : public BtNodeData {};
KEX_SUBCLASS(BtAttack, BtNodeData, 8)

// Keeps within a distance band of the target.
class BtKeepDistanceFromTarget : public BtNodeData {
public:
    Fix minDistance = Fix::from_int(2);
    Fix maxDistance = Fix::from_int(4);
    FixVec2 tolerance{Fix(655), Fix(655)};
    Fix randomY;
    Fix minSpeedCoef = Fix::from_int(1);
    Fix maxSpeedCoef = Fix::from_int(1);
};
KEX_SUBCLASS(BtKeepDistanceFromTarget, BtNodeData, 9,
    KEX_FIELD(1, minDistance),
    KEX_FIELD(2, maxDistance),
    KEX_FIELD(3, tolerance).label("distance tolerance for success"),
    KEX_FIELD(4, randomY),
    KEX_FIELD(5, minSpeedCoef),
    KEX_FIELD(6, maxSpeedCoef))

// Steps away from allies that are too close.
class BtAvoidAllies : public BtNodeData {
public:
    FixVec2 additionalDetectionDistance;
    FixVec2 targetDistance{Fix::from_int(1), Fix::from_int(1)};
};
KEX_SUBCLASS(BtAvoidAllies, BtNodeData, 12,
    KEX_FIELD(1, additionalDetectionDistance),
    KEX_FIELD(2, targetDistance))

// Circles to the other side of the target.
class BtMoveToOtherSideOfTarget : public BtNodeData {
public:
    Fix destinationMinRadius = Fix::from_int(2);  // the destination's distance from the target is
    Fix destinationMaxRadius = Fix(0x38000);      // drawn between these two
    Fix spreadHalfAngle = Fix::from_int(30);      // 0: always on the target's line
    Fix speedFactor = Fix::from_int(1);
    Fix maxDuration = Fix::from_int(200);
};
KEX_SUBCLASS(BtMoveToOtherSideOfTarget, BtNodeData, 13,
    KEX_FIELD(1, destinationMinRadius),
    KEX_FIELD(2, destinationMaxRadius),
    KEX_FIELD(3, spreadHalfAngle),
    KEX_FIELD(4, speedFactor).label("speed factor"),
    KEX_FIELD(5, maxDuration))

// Compares the number of allies on the other side of the target with a reference.
class BtCheckAlliesOnTheOtherSideOfTarget : public BtNodeData {
public:
    utils::ComparisonEnum comparison = utils::ComparisonEnum::none;
    int32_t reference = 0;
};
KEX_SUBCLASS(BtCheckAlliesOnTheOtherSideOfTarget, BtNodeData, 14,
    KEX_FIELD(1, comparison),
    KEX_FIELD(2, reference).label("to"))

// A short move in a chosen direction.
class BtSmallMove : public BtNodeData {
public:
    enum class MoveDirEnum : int32_t {
        random = 0,
        left = 1,
        right = 2,
        down = 3,
        up = 4,
        towardTarget = 5,
        awayFromTarget = 6,
        randomAwayFromTargetLine = 7,
        towardTargetLine = 8,
    };
    Fix speedFactor = Fix::from_int(1);
    int32_t duration = 50;
    // With a random direction: farther than this from the target, always toward it (0: always).
    Fix maxDistanceFromTarget = Fix::from_int(7);
    MoveDirEnum direction = MoveDirEnum::random;
    // With a random direction: nearer than this to the target, always away from it.
    Fix minDistanceFromTarget;
    bool canAttack = true;
};
KEX_ENUM(BtSmallMove::MoveDirEnum, random, left, right, down, up, towardTarget, awayFromTarget, randomAwayFromTargetLine,
         towardTargetLine)
KEX_SUBCLASS(BtSmallMove, BtNodeData, 16,
    KEX_FIELD(1, speedFactor).label("speed factor"),
    KEX_FIELD(2, duration),
    KEX_FIELD(3, maxDistanceFromTarget).label("max distance"),
    KEX_FIELD(4, direction),
    KEX_FIELD(5, minDistanceFromTarget),
    KEX_FIELD(6, canAttack))

// Performs a named move.
class BtDoMove : public BtNodeData {
public:
    String moveName;
    bool loop = false;
    bool checkDetector = false;
    bool jumpIsConsideredMove = true;
    bool checkBasicAiAgressivityRules = false;  // no infinite combos, no attacks on a knocked-out player
    bool waitForStandWalk = false;

    // The editor's label: "do " and the move's name, or "null do move".
    String Name() const;
};
KEX_SUBCLASS(BtDoMove, BtNodeData, 18,
    KEX_FIELD(1, moveName).label("move name"),
    KEX_FIELD(2, loop),
    KEX_FIELD(3, checkDetector),
    KEX_FIELD(4, jumpIsConsideredMove),
    KEX_FIELD(5, checkBasicAiAgressivityRules),
    KEX_FIELD(6, waitForStandWalk))

// Walks into the target to grab it.
class BtGrab : public BtNodeData {
public:
    int32_t duration = 300;
    Fix speedFactor = Fix::from_int(1);
};
KEX_SUBCLASS(BtGrab, BtNodeData, 19,
    KEX_FIELD(1, duration),
    KEX_FIELD(4, speedFactor))

// Whether other characters stand within a horizontal distance.
class BtCheckForOtherCharactersDistance : public BtNodeData {
public:
    enum class CharacterFilterEnum : int32_t {
        enemies = 0,
    };
    CharacterFilterEnum filter = CharacterFilterEnum::enemies;
    Fix distanceX = Fix::from_int(4);
};
KEX_ENUM(BtCheckForOtherCharactersDistance::CharacterFilterEnum, enemies)
KEX_SUBCLASS(BtCheckForOtherCharactersDistance, BtNodeData, 20,
    KEX_FIELD(1, filter),
    KEX_FIELD(2, distanceX))

// Moves around the target diagonally at a safe distance.
class BtAvoidTargetDiagonally : public BtNodeData {
public:
    FixVec2 minDistance{Fix::from_int(2), Fix::from_int(4)};  // farther than this, nothing to avoid
    Fix safeDistanceX = Fix::from_int(3);
    Fix getAround = Fix(0x8000);  // how often it goes around: 0 never, 1 always
    Fix targetFacingOffset;       // shifts the position by where the target faces
    Fix speedFactor = Fix::from_int(1);
};
KEX_SUBCLASS(BtAvoidTargetDiagonally, BtNodeData, 21,
    KEX_FIELD(1, minDistance),
    KEX_FIELD(2, safeDistanceX),
    KEX_FIELD(3, getAround).label("Distance to get around"),
    KEX_FIELD(4, targetFacingOffset),
    KEX_FIELD(5, speedFactor))

// Waits for an exit condition.
class BtWaitFor : public BtNodeData {
public:
    enum class ConditionEnum : int32_t {
        enemyInRange = 0,
        phaseEquals = 1,
    };
    String moveName;
    Fix distanceX = Fix::from_int(4);
    Fix distanceZ = Fix::from_int(99);
    ConditionEnum exitCondition = ConditionEnum::enemyInRange;
    int32_t phase = 0;
};
KEX_ENUM(BtWaitFor::ConditionEnum, enemyInRange, phaseEquals)
KEX_SUBCLASS(BtWaitFor, BtNodeData, 22,
    KEX_FIELD(1, moveName).label("move name"),
    KEX_FIELD(2, distanceX),
    KEX_FIELD(3, distanceZ),
    KEX_FIELD(4, exitCondition),
    KEX_FIELD(5, phase))

// Walks back inside the camera view.
class BtMoveInsideCamera : public BtNodeData {
public:
    Fix distanceX = Fix::from_int(2);
    Fix distanceZTop = Fix::from_int(3);
    Fix distanceZBottom = Fix::from_int(3);
    bool canAttack = true;
};
KEX_SUBCLASS(BtMoveInsideCamera, BtNodeData, 23,
    KEX_FIELD(1, distanceX),
    KEX_FIELD(2, distanceZTop),
    KEX_FIELD(3, distanceZBottom),
    KEX_FIELD(4, canAttack))

// Walks to a weapon on the ground and picks it up.
class BtGoPickupWeapon : public BtNodeData {
public:
    int32_t timeForGivingUp = 210;
};
KEX_SUBCLASS(BtGoPickupWeapon, BtNodeData, 26,
    KEX_FIELD(1, timeForGivingUp))

// Jumps (or walks) to a chosen position: a screen corner or an AI position.
class BtJumpTo : public BtNodeData {
public:
    enum class MethodEnum : int32_t {
        random = 0,
        clothestX = 1,
        farthestX = 2,
        clothestY = 3,
        farthestY = 4,
    };
    Fix maxHorizontalSpeed = Fix::from_int(1);
    FixVec2 minDistance;
    FixVec2 maxDistance{Fix::from_int(100), Fix::from_int(100)};
    bool invincible = false;
    AssetRef_s<FeedbackData> feedbackRef;
    Fix walkSpeedFactor;  // above 0: walks instead of jumping
    bool alignDepthWithTarget = false;
    Array<int32_t> validIndexArray;
    FixVec2 forbidenZoneAroundTarget;
    bool useScreensCornersInsteadOfAiPositions = false;
    int32_t invalidateTargetForOtherAiDuration = 0;
    MethodEnum sortingMethod = MethodEnum::random;
    Fix minXDistanceFromScreenSide;
};
KEX_ENUM(BtJumpTo::MethodEnum, random, clothestX, farthestX, clothestY, farthestY)
KEX_SUBCLASS(BtJumpTo, BtNodeData, 27,
    KEX_FIELD(1, maxHorizontalSpeed),
    KEX_FIELD(2, minDistance),
    KEX_FIELD(3, maxDistance),
    KEX_FIELD(4, invincible),
    KEX_FIELD(5, feedbackRef),
    KEX_FIELD(6, walkSpeedFactor),
    KEX_FIELD(7, alignDepthWithTarget),
    KEX_FIELD(8, validIndexArray),
    KEX_FIELD(9, forbidenZoneAroundTarget),
    KEX_FIELD(10, useScreensCornersInsteadOfAiPositions),
    KEX_FIELD(11, invalidateTargetForOtherAiDuration),
    KEX_FIELD(12, sortingMethod),
    KEX_FIELD(13, minXDistanceFromScreenSide))
