#pragma once
// PhysicalObjectBase: everything in a level that moves, collides and can be
// hit: the run-time Character and the level-object instances, its ten kinds
// (kind numbers below, which share the numbering of the base members). It
// owns its animated sprite, whose position is the object's position, and
// refers to other objects only by uid.
//
// Stored form: the kind part first (the kind's own members under the kind
// number; nothing for a plain object), then the base members. A type that is
// no kind cannot be written. Run-time state: written only inside the game
// state of a game dump. Main thread, with the game state.
//
// Kinds: 4 DestroyableObjectInstance, 5 Character, 8 ThrownPickup,
// 10 ProjectileInstance, 11 HazardInstance, 19 DamageAreaInstance,
// 20 DamageWallInstance, 21 RobotPartInstance, 22 BallInstance,
// 23 ActivableInstance.

#include "core/contact_point.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/list.h"
#include "core/record.h"
#include "sprites/animated_sprite.h"
#include "schema/character_enums.h"

#include <cstdint>
#include <memory>

class PhysicalObjectBase {
public:
    virtual ~PhysicalObjectBase() = default;

    std::shared_ptr<AnimatedSprite> sprite;  // set by the kind; its position is the object's
    Fix life;
    FixVec3 speed;  // world units per frame
    Fix hitFreezeTimer;
    uint32_t uid = 0;  // 0 until spawned
    int32_t teamId = -1;  // 0 is the players' team
    int32_t playerId = -1;  // -1: no player's
    FixVec2 lastFrameBackgroundCollisionNormal;
    FixVec3 previousPosition;
    uint32_t lastFrameCollidedPhysicalObjectUid = 0;
    List<ContactPoint_s> lastFrameCollisionList = List<ContactPoint_s>::make();
    CharacterPlane CurrentPlane = CharacterPlane::Middle;
    FixVec3 previousPreviousPosition;
    List<int32_t> dynamicBonusIdList = List<int32_t>::make();  // survival bonuses carried
};
KEX_CLASS(PhysicalObjectBase,
    KEX_FIELD(1, sprite),
    KEX_FIELD(2, life),
    KEX_FIELD(3, speed),
    KEX_FIELD(7, hitFreezeTimer),
    KEX_FIELD(9, uid),
    KEX_FIELD(12, teamId),
    KEX_FIELD(13, playerId),
    KEX_FIELD(14, lastFrameBackgroundCollisionNormal),
    KEX_FIELD(15, previousPosition),
    KEX_FIELD(16, lastFrameCollidedPhysicalObjectUid),
    KEX_FIELD(17, lastFrameCollisionList),
    KEX_FIELD(18, CurrentPlane),
    KEX_FIELD(24, previousPreviousPosition),
    KEX_FIELD(25, dynamicBonusIdList),
    KEX_PROTO_ROOT)
