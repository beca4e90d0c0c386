#pragma once
// The move vocabulary: how a move starts (input condition, stick command,
// stance), what armour it has, what it does by itself, which kind of move it
// counts as, and the raw buttons of alternate controls. Stored as numbers by
// character definitions and also by commands, controllers and survival
// bonuses, so every value keeps its number; a value not declared here is
// refused when written and when read.

#include "core/record.h"

#include <cstdint>

enum class MoveConditionEnum : int32_t {
    None = 0,
    pressX = 1,
    pressY = 2,
    pressB = 3,
    furyX = 4,
    furyY = 5,
    furyB = 6,
    furyAny = 7,
    forwardDash = 8,
    backDash = 9,
    parry = 10,
    taunt = 11,
    grabFront = 12,
    grabBack = 13,
    holdOnlyForward = 14,
    always = 15,
    grabContinue = 16,
    pressA = 17,
    holdBack = 18,
    aiTargetInDetector = 19,
    secondVaultOrPressA = 20,
    grabFrontOrBack = 21,
    starMove = 22,
    hitWall = 23,
    hitWallStrict = 24,
    grabAirFront = 25,
    grabAirBack = 26,
    grabAirFrontOrBack = 27,
    holdAndReleaseX = 28,
    touchEnemy = 29,
    depthDashUp = 30,
    depthDashDown = 31,
};
KEX_ENUM(MoveConditionEnum, None, pressX, pressY, pressB, furyX, furyY, furyB, furyAny, forwardDash, backDash, parry,
         taunt, grabFront, grabBack, holdOnlyForward, always, grabContinue, pressA, holdBack, aiTargetInDetector,
         secondVaultOrPressA, grabFrontOrBack, starMove, hitWall, hitWallStrict, grabAirFront, grabAirBack,
         grabAirFrontOrBack, holdAndReleaseX, touchEnemy, depthDashUp, depthDashDown)

enum class MoveCommandEnum : int32_t {
    none = 0,
    HoldForward = 1,
    TapForward = 2,
    ForwardForward = 3,
    HoldDown = 4,
    DownDown = 5,
    Hadoken = 6,
    Up = 7,
    Backward = 8,
    DiagonalUp = 9,
    DiagonalDown = 10,
    BackwardDiagonalUp = 11,
    BackwardDiagonalDown = 12,
    AiSpecialJump = 13,
    AiSpecialJumpForward = 14,
    AiSpecialJumpBackward = 15,
    AllyThrown = 16,
};
KEX_ENUM(MoveCommandEnum, none, HoldForward, TapForward, ForwardForward, HoldDown, DownDown, Hadoken, Up, Backward,
         DiagonalUp, DiagonalDown, BackwardDiagonalUp, BackwardDiagonalDown, AiSpecialJump, AiSpecialJumpForward,
         AiSpecialJumpBackward, AllyThrown)

enum class StanceEnum : int32_t {
    standOrCrouch = 0,
    air = 1,
    stand = 2,
    crouch = 3,
    airVertical = 4,
};
KEX_ENUM(StanceEnum, standOrCrouch, air, stand, crouch, airVertical)

enum class SuperArmorEnum : int32_t {
    none = 0,
    beforeFirstHit = 1,
    wholeMove = 2,
    invincibleBeforeFirstHit = 3,
    invincibleWholeMove = 4,
    ultraInvincibleBeforeFirstHit = 5,
    ultraInvincibleWholeMove = 6,
    wholeMoveDoNotAffectStaminaAndTakeDamage = 7,
};
KEX_ENUM(SuperArmorEnum, none, beforeFirstHit, wholeMove, invincibleBeforeFirstHit, invincibleWholeMove,
         ultraInvincibleBeforeFirstHit, ultraInvincibleWholeMove, wholeMoveDoNotAffectStaminaAndTakeDamage)

enum class CharacterMoveAutoMoveEnum : int32_t {
    none = 0,
    moveTowardLastTouchedEnemy = 1,
    moveAwayFromLastTouchedEnemy = 2,
};
KEX_ENUM(CharacterMoveAutoMoveEnum, none, moveTowardLastTouchedEnemy, moveAwayFromLastTouchedEnemy)

enum class MoveTypeEnum : int32_t {
    all = 0,
    chargedAttack = 1,
    blitz = 2,
    allSpecial = 3,
    weapons = 4,
    starMove = 5,
};
KEX_ENUM(MoveTypeEnum, all, chargedAttack, blitz, allSpecial, weapons, starMove)

enum class RawButtonEnum : int32_t {
    none = 0,
    backAttackSingle = 1,
    backAttackAX = 2,
    starMoveXY = 3,
    starMoveYB = 4,
    specialRB = 5,
};
KEX_ENUM(RawButtonEnum, none, backAttackSingle, backAttackAX, starMoveXY, starMoveYB, specialRB)

// How a hit strikes its target (kept on hit records at run time only).
enum class HitTypeEnum : int32_t {
    Low = 0,
    Middle = 1,
    High = 2,
    Overhead = 3,
    Air = 4,
    Ground = 5,
};
KEX_ENUM(HitTypeEnum, Low, Middle, High, Overhead, Air, Ground)
