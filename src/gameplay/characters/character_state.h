#pragma once
// CharacterState: the state a character's state machine is in (standing and
// walking, performing a move, jumping, guarding, taking a hit, lying on the
// ground, disappearing), one object of one kind held by the character. The
// root stores nothing of its own: a state is its kind's part alone.
// GroundHitState is a kind with kinds of its own (the standing and crouching
// hit and guard-hit stuns), so a standing hit is stored two levels down; a
// plain GroundHitState has an empty part. Kinds marked obsolete are still
// stored in full.
//
// Run-time state of the simulation, written only into game dumps; changed
// only by the simulation's step, on the main thread.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/feedback_data.h"

#include <cstdint>

class CharacterState {
public:
    virtual ~CharacterState() = 0;
    // One frame of the state for the acting character; the states' own
    // behaviour comes with the state machine.
    virtual void Update() {}
    // A button mashed or the stick turned while held or struggling.
    virtual void struggle_input() {}
};
inline CharacterState::~CharacterState() = default;
KEX_CLASS(CharacterState, KEX_PROTO_ROOT)

// Neutral: stand, walk, run, turn.
class StandWalk : public CharacterState {
public:
    int32_t moreWalkAnimTimer = 0;
    FixVec2 jumpLevelSpaceSpeed;
    bool runJump = false;
};
KEX_SUBCLASS(StandWalk, CharacterState, 1,
    KEX_FIELD(1, moreWalkAnimTimer),
    KEX_FIELD(2, jumpLevelSpaceSpeed),
    KEX_FIELD(3, runJump))

// A move started standing.
class StandMove : public CharacterState {
public:
    int32_t grabMoveCount = 0;
    Fix additionalDisplacementZ;
    int32_t vaultCount = 0;
    bool interruptMoveIfAnyCollision = false;
    bool firstLinkAfterInterruptMove = false;
    FixVec2 dynamicDisplacement;
};
KEX_SUBCLASS(StandMove, CharacterState, 2,
    KEX_FIELD(1, grabMoveCount),
    KEX_FIELD(2, additionalDisplacementZ),
    KEX_FIELD(3, vaultCount),
    KEX_FIELD(4, interruptMoveIfAnyCollision),
    KEX_FIELD(5, firstLinkAfterInterruptMove),
    KEX_FIELD(6, dynamicDisplacement))

class StandGuard : public CharacterState {};
KEX_SUBCLASS(StandGuard, CharacterState, 5)

// Obsolete.
class StandDie : public CharacterState {};
KEX_SUBCLASS(StandDie, CharacterState, 6)

// Knocked down: bounce, slam, stay on the ground, stand up.
class OnGround : public CharacterState {
public:
    int32_t timer = 0;
    bool isBouncing = false;
    bool isSlamming = false;
    int32_t stayOnGroundTimer = 0;
};
KEX_SUBCLASS(OnGround, CharacterState, 7,
    KEX_FIELD(1, timer),
    KEX_FIELD(2, isBouncing),
    KEX_FIELD(3, isSlamming),
    KEX_FIELD(4, stayOnGroundTimer))

// A jump; also falls, respawns and jump cancels.
class Jump : public CharacterState {
public:
    bool invincible = false;
    AssetRef_s<FeedbackData> feedbackRef;
    bool isNeutralJump = false;
    bool airControlDeactivated = false;
    bool isAllyThrown = false;
};
KEX_SUBCLASS(Jump, CharacterState, 8,
    KEX_FIELD(1, invincible),
    KEX_FIELD(2, feedbackRef),
    KEX_FIELD(3, isNeutralJump),
    KEX_FIELD(4, airControlDeactivated),
    KEX_FIELD(5, isAllyThrown))

// The base of the standing and crouching hit and guard-hit stuns; a state of its own too.
class GroundHitState : public CharacterState {};
KEX_SUBCLASS(GroundHitState, CharacterState, 9)

// Standing hit stun, also while held in a grab by grabSourceUid.
class StandHit : public GroundHitState {
public:
    uint32_t grabSourceUid = 0;
    int32_t accumulatedHitStunTime = 0;
    Fix struggleVibration;
    int32_t struggleInputCount = 0;
};
KEX_SUBCLASS(StandHit, GroundHitState, 3,
    KEX_FIELD(1, grabSourceUid),
    KEX_FIELD(2, accumulatedHitStunTime),
    KEX_FIELD(3, struggleVibration),
    KEX_FIELD(4, struggleInputCount))

class StandGuardHit : public GroundHitState {};
KEX_SUBCLASS(StandGuardHit, GroundHitState, 4)

// Obsolete.
class CrouchHit : public GroundHitState {};
KEX_SUBCLASS(CrouchHit, GroundHitState, 13)

// Obsolete.
class CrouchGuardHit : public GroundHitState {};
KEX_SUBCLASS(CrouchGuardHit, GroundHitState, 14)

// Removes the character when its timer runs out.
class Disapear : public CharacterState {
public:
    int32_t timer = 0;
};
KEX_SUBCLASS(Disapear, CharacterState, 10,
    KEX_FIELD(1, timer))

// Obsolete.
class Dash : public CharacterState {
public:
    Fix zSpeed;
};
KEX_SUBCLASS(Dash, CharacterState, 11,
    KEX_FIELD(1, zSpeed))

// Obsolete.
class CrouchMove : public CharacterState {};
KEX_SUBCLASS(CrouchMove, CharacterState, 12)

// Obsolete.
class CrouchGuard : public CharacterState {};
KEX_SUBCLASS(CrouchGuard, CharacterState, 15)

// Obsolete.
class Crouch : public CharacterState {};
KEX_SUBCLASS(Crouch, CharacterState, 16)

// A move started in the air.
class AirMove : public CharacterState {
public:
    bool airGrabEnabled = false;
    int32_t grabMoveCount = 0;
};
KEX_SUBCLASS(AirMove, CharacterState, 17,
    KEX_FIELD(1, airGrabEnabled),
    KEX_FIELD(2, grabMoveCount))

// A light hit taken in the air under control.
class AirLightHit : public CharacterState {};
KEX_SUBCLASS(AirLightHit, CharacterState, 18)

// Knocked into the air: juggles, bounces, wall bounce, air recover.
class AirHit : public CharacterState {
public:
    bool isSmallBounce = false;
};
KEX_SUBCLASS(AirHit, CharacterState, 19,
    KEX_FIELD(1, isSmallBounce))
