/*
 * Fixes a number for each training move and names the moves again for the record system.
 */
#pragma once
// TrainingMoveEnum: the actions and situations a training objective waits
// for, stored by the tutorial objective command. `count` (41) is a declared
// value and is stored and read like the others.

#include "core/record.h"

#include <cstdint>

// The numbers are written out so that a name inserted in the middle does not shift the values of
// those after it.
enum class TrainingMoveEnum : int32_t {
    hit = 0,
    jumpKick = 1,
    blitz = 2,
    backAttack = 3,
    grab = 4,
    grabThrow = 5,
    releaseGrab = 6,
    vault = 7,
    vaultJump = 8,
    special = 9,
    airSpecial = 10,
    starMove = 11,
    bodyHit = 12,
    combo = 13,
    wallBounce = 14,
    barrelBounce = 15,
    bounce = 16,
    hitGround = 17,
    regainControl = 18,
    jump = 19,
    neutralJump = 20,
    forwardJump = 21,
    runJump = 22,
    pickup = 23,
    throwWeapon = 24,
    dropWeapon = 25,
    catchWeapon = 26,
    airRecover = 27,
    grabRecover = 28,
    noHitNeutralSpecial = 29,
    noHitChargedAttack = 30,
    isFrontGrabbing = 31,
    isBackGrabbing = 32,
    isAnyGrabbing = 33,
    isFullLife = 34,
    isWithWeapon = 35,
    isRunning = 36,
    isDashing = 37,
    isSweeping = 38,
    isTurning = 39,
    isEnemyStunned = 40,
    // Equals the number of moves before it, 0 to 40. A move appended as 41 would push this to 42,
    // and a stored 41 would then mean the new move.
    count = 41,
};
// The macro knows only the names passed here, so an enumerator added above has to be added to this
// list too.
KEX_ENUM(TrainingMoveEnum, hit, jumpKick, blitz, backAttack, grab, grabThrow, releaseGrab, vault, vaultJump, special,
         airSpecial, starMove, bodyHit, combo, wallBounce, barrelBounce, bounce, hitGround, regainControl, jump,
         neutralJump, forwardJump, runJump, pickup, throwWeapon, dropWeapon, catchWeapon, airRecover, grabRecover,
         noHitNeutralSpecial, noHitChargedAttack, isFrontGrabbing, isBackGrabbing, isAnyGrabbing, isFullLife,
         isWithWeapon, isRunning, isDashing, isSweeping, isTurning, isEnemyStunned, count)
