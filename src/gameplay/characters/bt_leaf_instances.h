/*
 * Declares what each leaf must remember while its action spans several updates. While
 * internal_update returns running, the node is not reset and its members carry over to the next
 * call; on another result update() clears the base counter and calls internal_reset at once. No
 * member points to the data node, so the helpers take it as an argument. The acting character is
 * likewise not held here but reached through the inherited static queries.
 */
#pragma once
// The run-time state of the behaviour-tree leaves and checks, one kind per
// data kind of the same number (schema/bt_leaf_nodes.h). Only the members
// listed in each declaration are stored; an instance kind without members
// stores an empty part.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/list.h"
#include "gameplay/characters/bt_node_instance.h"
#include "core/record.h"
#include "schema/bt_leaf_nodes.h"

#include <cstdint>

class BtWaitInstance : public BtNodeInstanceBase<BtWait, BtWaitInstance> {
public:
    // When a child and its parent finish in the same update, the child is reset by its own
    // update() and again by the parent's walk, which also resets siblings that never ran.
    // internal_reset must therefore give the same outcome when run twice or on a fresh node.
    BT_NODE_OPERATIONS(BtWait)
    int32_t timer = 0;
};
// The 2 is the number shared with BtWait. The 1 counts within this kind's own part, so it does not
// clash with collidingFrames, which is field 1 of the base part.
KEX_SUBCLASS(BtWaitInstance, BtNodeInstance, 2,
    KEX_FIELD(1, timer))

class BtMoveTowardTargetInstance : public BtNodeInstanceBase<BtMoveTowardTarget, BtMoveTowardTargetInstance> {
public:
    BT_NODE_OPERATIONS(BtMoveTowardTarget)
    int32_t timer = 0;
};
KEX_SUBCLASS(BtMoveTowardTargetInstance, BtNodeInstance, 4,
    KEX_FIELD(1, timer))

class BtMoveAwayFromTargetLineInstance
    : public BtNodeInstanceBase<BtMoveAwayFromTargetLine, BtMoveAwayFromTargetLineInstance> {
public:
    BT_NODE_OPERATIONS(BtMoveAwayFromTargetLine)
    Fix chosenDirection;
};
KEX_SUBCLASS(BtMoveAwayFromTargetLineInstance, BtNodeInstance, 6,
    KEX_FIELD(1, chosenDirection))

class BtAttackInstance : public BtNodeInstanceBase<BtAttack, BtAttackInstance> {
public:
    BT_NODE_OPERATIONS(BtAttack)
    int32_t step = 0;
    int32_t timer = 0;
    int32_t selectedMoveId = 0;
    int32_t randomTimer = 0;
};
// A member left out of this list would come back from a dump at its default while the others
// resumed: step could return as 2 with timer at 0.
KEX_SUBCLASS(BtAttackInstance, BtNodeInstance, 8,
    KEX_FIELD(1, step),
    KEX_FIELD(2, timer),
    KEX_FIELD(3, selectedMoveId),
    KEX_FIELD(4, randomTimer))

class BtKeepDistanceFromTargetInstance
    : public BtNodeInstanceBase<BtKeepDistanceFromTarget, BtKeepDistanceFromTargetInstance> {
public:
    BT_NODE_OPERATIONS(BtKeepDistanceFromTarget)
    FixVec2 chosenPos;
    Fix chosenSpeedCoef;
};
KEX_SUBCLASS(BtKeepDistanceFromTargetInstance, BtNodeInstance, 9,
    KEX_FIELD(1, chosenPos),
    KEX_FIELD(2, chosenSpeedCoef))

class BtAvoidAlliesInstance : public BtNodeInstanceBase<BtAvoidAllies, BtAvoidAlliesInstance> {
public:
    BT_NODE_OPERATIONS(BtAvoidAllies)
    uint32_t targetUid = 0;
};
KEX_SUBCLASS(BtAvoidAlliesInstance, BtNodeInstance, 12,
    KEX_FIELD(1, targetUid))

class BtMoveToOtherSideOfTargetInstance
    : public BtNodeInstanceBase<BtMoveToOtherSideOfTarget, BtMoveToOtherSideOfTargetInstance> {
public:
    BT_NODE_OPERATIONS(BtMoveToOtherSideOfTarget)
    FixVec2 targetOffset;
    bool counterClockwise = false;
    FixVec2 dampedTarget;
    FixVec2 originalTarget;
    Fix bestDistanceXToTarget;
    int32_t timer = 0;
    int32_t noProgressTimer = 0;
};
KEX_SUBCLASS(BtMoveToOtherSideOfTargetInstance, BtNodeInstance, 13,
    KEX_FIELD(1, targetOffset),
    KEX_FIELD(2, counterClockwise),
    KEX_FIELD(3, dampedTarget),
    KEX_FIELD(4, originalTarget),
    KEX_FIELD(5, bestDistanceXToTarget),
    KEX_FIELD(6, timer),
    KEX_FIELD(7, noProgressTimer))

class BtCheckAlliesOnTheOtherSideOfTargetInstance
    : public BtNodeInstanceBase<BtCheckAlliesOnTheOtherSideOfTarget, BtCheckAlliesOnTheOtherSideOfTargetInstance> {
public:
    BT_NODE_OPERATIONS(BtCheckAlliesOnTheOtherSideOfTarget)
};
// With no field list, the only state stored for this kind is collidingFrames in the base part.
KEX_SUBCLASS(BtCheckAlliesOnTheOtherSideOfTargetInstance, BtNodeInstance, 14)

class BtSmallMoveInstance : public BtNodeInstanceBase<BtSmallMove, BtSmallMoveInstance> {
public:
    BT_NODE_OPERATIONS(BtSmallMove)
    void choose_random_destination(const BtSmallMove& data);
    bool try_directions(const BtSmallMove& data, List<FixVec2>& list);
    bool is_direction_valid(const BtSmallMove& data);
    int32_t timer = 0;
    FixVec2 direction;
    // Separate from the inherited collidingFrames: the base reset zeroes that one, but this one
    // changes on a reset only if internal_reset does it.
    int32_t collisionFrames = 0;
};
KEX_SUBCLASS(BtSmallMoveInstance, BtNodeInstance, 16,
    KEX_FIELD(1, timer),
    KEX_FIELD(2, direction),
    KEX_FIELD(3, collisionFrames))

class BtDoMoveInstance : public BtNodeInstanceBase<BtDoMove, BtDoMoveInstance> {
public:
    // A result of inactive also ends the run: update() compares with running alone, so whatever
    // else internal_update returns resets the node.
    BT_NODE_OPERATIONS(BtDoMove)
    ResultEnum do_move(const BtDoMove& data);
    int32_t step = 0;
};
KEX_SUBCLASS(BtDoMoveInstance, BtNodeInstance, 18,
    KEX_FIELD(1, step))

class BtGrabInstance : public BtNodeInstanceBase<BtGrab, BtGrabInstance> {
public:
    BT_NODE_OPERATIONS(BtGrab)
    int32_t step = 0;
    int32_t timer = 0;
};
KEX_SUBCLASS(BtGrabInstance, BtNodeInstance, 19,
    KEX_FIELD(1, step),
    KEX_FIELD(2, timer))

class BtCheckForOtherCharactersDistanceInstance
    : public BtNodeInstanceBase<BtCheckForOtherCharactersDistance, BtCheckForOtherCharactersDistanceInstance> {
public:
    BT_NODE_OPERATIONS(BtCheckForOtherCharactersDistance)
};
KEX_SUBCLASS(BtCheckForOtherCharactersDistanceInstance, BtNodeInstance, 20)

class BtAvoidTargetDiagonallyInstance
    : public BtNodeInstanceBase<BtAvoidTargetDiagonally, BtAvoidTargetDiagonallyInstance> {
public:
    BT_NODE_OPERATIONS(BtAvoidTargetDiagonally)
    FixVec2 targetPos;
    FixVec2 midTarget;
    FixVec2 startPos;
};
// startPos is field 4, not 3. The numbers identify the stored values, so closing the gap would
// keep existing dumps from matching it.
KEX_SUBCLASS(BtAvoidTargetDiagonallyInstance, BtNodeInstance, 21,
    KEX_FIELD(1, targetPos),
    KEX_FIELD(2, midTarget),
    KEX_FIELD(4, startPos))

class BtWaitForInstance : public BtNodeInstanceBase<BtWaitFor, BtWaitForInstance> {
public:
    BT_NODE_OPERATIONS(BtWaitFor)
};
KEX_SUBCLASS(BtWaitForInstance, BtNodeInstance, 22)

class BtMoveInsideCameraInstance : public BtNodeInstanceBase<BtMoveInsideCamera, BtMoveInsideCameraInstance> {
public:
    BT_NODE_OPERATIONS(BtMoveInsideCamera)
    FixVec2 destination;
    int32_t timer = 0;
};
KEX_SUBCLASS(BtMoveInsideCameraInstance, BtNodeInstance, 23,
    KEX_FIELD(1, destination),
    KEX_FIELD(2, timer))

class BtGoPickupWeaponInstance : public BtNodeInstanceBase<BtGoPickupWeapon, BtGoPickupWeaponInstance> {
public:
    BT_NODE_OPERATIONS(BtGoPickupWeapon)
    int32_t timer = 0;
    int32_t step = 0;
};
// Here timer is field 1 and step field 2, the reverse of BtAttackInstance and BtGrabInstance, so
// numbers cannot be copied from one kind to another.
KEX_SUBCLASS(BtGoPickupWeaponInstance, BtNodeInstance, 26,
    KEX_FIELD(1, timer),
    KEX_FIELD(2, step))

class BtJumpToInstance : public BtNodeInstanceBase<BtJumpTo, BtJumpToInstance> {
public:
    BT_NODE_OPERATIONS(BtJumpTo)
    // The chosen destination, on the target's depth line when asked to align.
    FixVec2 get_target_position(const BtJumpTo& data);
    // Within the distance band of the AI and outside the zone kept clear around the target.
    bool position_is_valid(FixVec2 position, const BtJumpTo& data);
    int32_t step = 0;
    FixVec2 targetPosition;
    int32_t targetIndex = 0;
};
// Leaves and composites share one range of kind numbers: 27 is used here, 28 and 29 by decorators.
// A new kind needs a number free in both headers and equal to that of its data kind.
KEX_SUBCLASS(BtJumpToInstance, BtNodeInstance, 27,
    KEX_FIELD(1, step),
    KEX_FIELD(2, targetPosition),
    KEX_FIELD(3, targetIndex))
